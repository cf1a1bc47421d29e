#pragma once

#include <functional>
#include <memory>

namespace eng {

/// The social SDK: initialised once, reports app activation, and may cover the game with its own
/// screens (the game is told so it can stand still). The desktop build uses LocalSocial; a mobile
/// build installs its own with Set.
class SocialService {
public:
    virtual ~SocialService() = default;
    static SocialService& Get();
    static void Set(std::unique_ptr<SocialService> service);

    virtual bool IsInitialized() const = 0;
    /// `onInit` runs on the main thread once initialisation has ended (check IsInitialized);
    /// `onCover(isGameShown)` whenever the SDK covers (false) or uncovers (true) the game.
    virtual void Init(std::function<void()> onInit, std::function<void(bool isGameShown)> onCover) = 0;
    virtual void ActivateApp() = 0;
};

} // namespace eng
