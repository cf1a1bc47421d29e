#pragma once

#include "engine/services/AdNetwork.h"

#include <memory>
#include <vector>

namespace eng {

class LocalAdvert;

/// The desktop's advert network. Adverts load `adLoadSeconds` (setting, default 1) of real time
/// after they are asked for: loaded when the network is reachable, failed when it is not. Shown
/// adverts are clearly marked placeholders drawn over the game (see AdvertView).
class LocalAdNetwork : public AdNetwork {
public:
    LocalAdNetwork();
    ~LocalAdNetwork() override;

    void SetRequestConfiguration(const std::vector<std::string>& testDeviceIds) override;
    void Initialize(std::function<void(const std::string& status)> done) override;
    bool IsInitialized() const override { return initialized_; }
    std::shared_ptr<Advert> Create(AdFormat format, const std::string& unitId) override;

    const std::vector<std::string>& TestDevices() const { return testDevices_; }

    /// Advances pending loads by `seconds` of real time (the frame hook calls it).
    void Tick(float seconds);

private:
    std::vector<std::string> testDevices_;
    std::vector<std::weak_ptr<LocalAdvert>> adverts_;
    bool initialized_ = false;
    int hook_ = 0;
    /// Work posted for later holds this weakly: it does nothing once the network is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace eng
