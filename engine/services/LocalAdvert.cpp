/*
 * Simulates one advert's life: Load starts a countdown, Tick ends it in a loaded or failed event,
 * Show opens a view, and the view's end comes back through OnViewClosed. State is updated before
 * the matching event fires, so handlers may call back into the advert.
 */
#include "engine/services/LocalAdvert.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/AdvertView.h"
#include "engine/services/Settings.h"

namespace eng {

LocalAdvert::~LocalAdvert() {
    if (GameObject* v = view_.Get())
        Destroy(v);
}

void LocalAdvert::Load() {
    // A hidden banner still has its view, so it counts as showing and is not reloaded.
    if (loading_ || IsShowing())
        return;
    loading_ = true;
    loaded_ = false;
    loadLeft_ = std::max(0.0f, Settings::GetFloat("adLoadSeconds", 1.0f));
}

void LocalAdvert::Tick(float seconds) {
    if (!loading_)
        return;
    // With 1 s left and frames of 0.25 s, the fourth tick reaches 0 and ends the load.
    loadLeft_ -= seconds;
    if (loadLeft_ > 0)
        return;
    // Cleared before the events, so a failure handler can call Load again at once.
    loading_ = false;
    if (unitId_.empty()) {
        if (onAdFailedToLoad)
            onAdFailedToLoad("invalid request: no ad unit id");
    } else if (!Application::IsNetworkReachable()) {
        if (onAdFailedToLoad)
            onAdFailedToLoad("no fill: the network is unreachable");
    } else {
        loaded_ = true;
        if (onAdLoaded)
            onAdLoaded();
    }
}

bool LocalAdvert::IsShowing() const {
    return static_cast<bool>(view_);
}

void LocalAdvert::Show() {
    if (!loaded_) {
        Log::Warning("advert ", unitId_, " shown before it loaded");
        return;
    }
    // A banner stays loaded, and showing it again after Hide reuses its view.
    if (format_ == AdFormat::Banner) {
        if (GameObject* v = view_.Get()) {
            v->SetActive(true);
            return;
        }
    } else {
        if (IsShowing())
            return;
        loaded_ = false; // a full-screen advert shows once
    }
    // The view holds the advert weakly, so an open view does not keep a dropped advert alive.
    std::weak_ptr<LocalAdvert> self = weak_from_this();
    float seconds = std::max(0.0f, Settings::GetFloat("adSeconds", 5.0f));
    AdvertView* view = AdvertView::Create(format_, unitId_, seconds, [self](bool earned) {
        if (auto ad = self.lock())
            ad->OnViewClosed(earned);
    });
    view_.Reset(view->gameObject);
    if (onAdOpening)
        onAdOpening();
}

void LocalAdvert::Hide() {
    if (format_ == AdFormat::Banner)
        if (GameObject* v = view_.Get())
            v->SetActive(false);
}

void LocalAdvert::OnViewClosed(bool earned) {
    // Cleared first, because Load and a full-screen Show do nothing while a view is set.
    view_.Reset();
    if (earned && format_ == AdFormat::Rewarded && onUserEarnedReward)
        onUserEarnedReward("Reward", 1);
    if (onAdClosed)
        onAdClosed();
}

} // namespace eng
