#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/Raycaster.h"
#include "engine/platform/Texture.h"
#include "engine/services/Advert.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace eng {

class RenderDevice;

/// A placeholder advert on screen. Banners are a strip along the bottom that leaves the game
/// playable: the strip takes the taps that land on it and is left out of the screen's play area.
/// Opening a full-screen advert calls off the gesture in progress. Interstitial and rewarded adverts cover
/// the whole view (root object "Advert"), swallow every tap and count down `adSeconds` (setting, default 5)
/// of real time before their close button (child "closeBtn") appears. Closing reports whether the countdown
/// ran out. Like a phone that pauses the game under a full-screen advert, game time stands still (time scale
/// 0) while one is shown, and the scale it had comes back when it closes.
class AdvertView : public Component, public Raycaster, public IPointerClickHandler {
public:
    /// A view object for `format` at the top of the scene; it survives scene loads.
    static AdvertView* Create(AdFormat format, const std::string& unitId, float seconds,
                              std::function<void(bool ranToEnd)> onClose);

    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    float secondsLeft = 0;
    std::function<void(bool)> onClose;

    /// Game-view pixel rectangles (origin bottom-left).
    Rect Area() const;
    Rect CloseRect() const;
    bool CloseShown() const;
    /// Closes now when the close button is shown; otherwise nothing.
    void Close();
    /// "Close in 3", "Reward in 3", "Close to collect your reward", "Test advert".
    std::string CountdownText() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    int Priority() const override { return -100; }
    void Raycast(Vec2 screen, std::vector<RaycastResult>& out) override;
    /// Taps reach the root (they bubble up from closeBtn); only one on the shown button closes.
    void OnPointerClick(PointerEventData& e) override;

private:
    void Draw(RenderDevice& device);
    void DrawText(RenderDevice& device, const std::string& text, float size, Vec2 center, Color color,
                  bool bold = false);

    void Unfreeze();

    int overlay_ = 0;
    int cover_ = 0; ///< a banner's strip, kept out of the play area
    bool closed_ = false;
    bool frozen_ = false;
    float savedTimeScale_ = 1;
    std::map<std::string, Texture> texts_;
    const RenderDevice* textDevice_ = nullptr;
};

} // namespace eng
