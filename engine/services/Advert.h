#pragma once

#include <functional>
#include <string>

namespace eng {

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };

/// One advert of one ad unit, as the advertising SDK hands it out: load it, show it, and hear its
/// events. Events arrive on the main thread, never inside the call that caused them.
class Advert {
public:
    virtual ~Advert() = default;

    virtual AdFormat Format() const = 0;
    virtual const std::string& UnitId() const = 0;

    /// Loads with an empty ad request; ends in onAdLoaded or onAdFailedToLoad.
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    /// Banners: shows (or shows again) the loaded banner. Full-screen adverts: shows the loaded
    /// advert once; it must be loaded again before the next showing.
    virtual void Show() = 0;
    /// Banners only: hides without unloading.
    virtual void Hide() = 0;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& error)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    /// Rewarded adverts: the player has earned the reward. Raised before onAdClosed.
    std::function<void(const std::string& type, double amount)> onUserEarnedReward;
};

} // namespace eng
