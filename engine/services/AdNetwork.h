#pragma once

#include "engine/services/Advert.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// The advertising SDK as the game uses it. The desktop build serves the local advert network;
/// a mobile build installs its own with Set.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    /// The network in use (the local one unless another was set).
    static AdNetwork& Get();
    static void Set(std::unique_ptr<AdNetwork> network);

    /// Devices that receive test adverts only.
    virtual void SetRequestConfiguration(const std::vector<std::string>& testDeviceIds) = 0;
    /// Starts the SDK; `done` hears a status text on the main thread.
    virtual void Initialize(std::function<void(const std::string& status)> done) = 0;
    virtual bool IsInitialized() const = 0;
    /// A new advert of `format` for `unitId`, not yet loaded.
    virtual std::shared_ptr<Advert> Create(AdFormat format, const std::string& unitId) = 0;
};

} // namespace eng
