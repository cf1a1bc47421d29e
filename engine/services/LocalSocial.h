#pragma once

#include "engine/services/SocialService.h"

#include <memory>

namespace eng {

/// Desktop social SDK: initialises on the next frame, reports app activation as a line
/// {"time": ..., "social": "activate_app", "appId": <setting socialAppId>} in analytics.jsonl,
/// and covers the game when told so (the automation action "socialCover" with true or false).
class LocalSocial : public SocialService {
public:
    LocalSocial();

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInit, std::function<void(bool isGameShown)> onCover) override;
    void ActivateApp() override;

    /// Covers (true) or uncovers the game; nothing before initialisation.
    void Cover(bool covered);

private:
    bool initialized_ = false;
    std::function<void(bool)> onCover_;
    /// Posted work and the automation action hold this weakly: nothing happens once it is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace eng
