/*
 * Draws a placeholder advert over the game, runs its countdown and reports how it was closed.
 * Create builds the object inactive, fills in its fields and activates it; OnEnable then hooks the
 * view into overlay drawing and tap raycasts and, by format, either covers the banner's strip or
 * stops game time. Update counts down and activates closeBtn, whose active state decides in
 * CloseShown whether the button is drawn, can be hit and may close. Close restores game time,
 * destroys the object and calls onClose last, while OnDisable takes back the hooks.
 */
#include "engine/services/AdvertView.h"

#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/RenderDevice.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr int kOverlayOrder = 1 << 20; // over the UI canvases
constexpr int kTopOrder = 1 << 20;

// Accepts null, so the callbacks below can pass an object or its Parent() unchecked.
AdvertView* ViewOf(GameObject* o) {
    if (!o)
        return nullptr;
    if (auto* v = o->GetComponent<AdvertView>())
        return v;
    return nullptr;
}

// Registered when the library loads, so it answers before the world-object locator.
const bool kLocator = [] {
    Automation::AddScreenLocator([](GameObject* o) -> std::optional<Vec2> {
        if (AdvertView* v = ViewOf(o))
            return v->Area().Center();
        // closeBtn carries no view of its own and is drawn by its parent's view, so its place on
        // screen comes from the parent's CloseRect.
        if (o && o->name == "closeBtn")
            if (AdvertView* v = ViewOf(o->Parent()))
                return v->CloseRect().Center();
        return std::nullopt;
    });
    Automation::AddTextReader([](GameObject* o) -> std::optional<std::string> {
        if (AdvertView* v = ViewOf(o))
            return v->CountdownText();
        return std::nullopt;
    });
    return true;
}();
} // namespace

AdvertView* AdvertView::Create(AdFormat format, const std::string& unitId, float seconds,
                               std::function<void(bool)> onClose) {
    (void)kLocator;
    GameObject* root = GameObject::New(format == AdFormat::Banner ? "AdvertBanner" : "Advert");
    root->DontDestroyOnLoad();
    // Inactive while the fields are set: OnEnable reads the format.
    root->SetActive(false);
    // Only full-screen formats get a closeBtn, active from the start when there is nothing to
    // count down. A banner has none, so CloseShown stays false and Close does nothing for it.
    if (format != AdFormat::Banner)
        GameObject::New("closeBtn", root)->SetActive(seconds <= 0);
    auto* view = root->AddComponent<AdvertView>();
    view->format = format;
    view->unitId = unitId;
    view->secondsLeft = seconds;
    view->onClose = std::move(onClose);
    root->SetActive(true);
    return view;
}

Rect AdvertView::Area() const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // A sixteenth of the screen height, but at least 50 pixels: a height of 1280 gives 80, while
    // 720 would give 45 and is raised to 50.
    if (format == AdFormat::Banner)
        return {0, 0, w, std::max(50.0f, h * 0.0625f)};
    return {0, 0, w, h};
}

Rect AdvertView::CloseRect() const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    float side = std::max(44.0f, w * 0.13f);
    // Stepping back 1.25 sides from the top right corner leaves a gap of a quarter side. At a
    // width of 1000 the side is 130, x is 837.5 and the gap is 32.5.
    return {w - side * 1.25f, h - side * 1.25f, side, side};
}

bool AdvertView::CloseShown() const {
    GameObject* btn = gameObject ? gameObject->FindChild("closeBtn") : nullptr;
    return btn && btn->ActiveSelf();
}

std::string AdvertView::CountdownText() const {
    if (format == AdFormat::Banner)
        return "Test advert";
    // Rounding up shows 3 for 2.1 seconds left and reaches 0 only when the time has run out; the
    // max absorbs the small negative value Update can leave.
    int left = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    if (format == AdFormat::Rewarded)
        return left > 0 ? "Reward in " + std::to_string(left) : "Close to collect your reward";
    return left > 0 ? "Close in " + std::to_string(left) : "";
}

void AdvertView::Close() {
    if (closed_ || !CloseShown())
        return;
    closed_ = true;
    bool ranToEnd = secondsLeft <= 0;
    // Moved to a local, so the callback can run after Destroy without reading this object again.
    // Together with closed_ this makes onClose run at most once.
    auto done = std::move(onClose);
    // Game time runs again before the reward is paid.
    Unfreeze();
    Destroy(gameObject);
    if (done)
        done(ranToEnd);
}

void AdvertView::OnEnable() {
    overlay_ = RenderSystem::Get().AddOverlay([this](RenderDevice& d) { Draw(d); },
                                              kOverlayOrder + (format == AdFormat::Banner ? 0 : 1));
    // Banners too: the strip takes its own taps, and pieces are kept out from under it.
    EventSystem::Get().AddRaycaster(this);
    // The cover is registered once while cover_ is set, and its callback works out Area afresh at
    // each call, so it follows a change of screen height.
    if (format == AdFormat::Banner && !cover_)
        cover_ = Screen::AddCover([this] { return ScreenCover{0, Area().h}; });
    if (format != AdFormat::Banner) {
        // A full-screen advert takes the finger from the game.
        EventSystem::Get().CancelGesture();
        // Without this check a second pass through here would save the stopped scale of 0 as the
        // one to restore.
        if (!frozen_) {
            savedTimeScale_ = Time::timeScale;
            Time::timeScale = 0;
            frozen_ = true;
        }
    }
}

// Both Close and OnDisable come here. The flag makes the second call do nothing, so a time scale
// set by onClose is not overwritten when the object is disabled afterwards.
void AdvertView::Unfreeze() {
    if (!frozen_)
        return;
    frozen_ = false;
    Time::timeScale = savedTimeScale_;
}

void AdvertView::OnDisable() {
    RenderSystem::Get().RemoveOverlay(overlay_);
    overlay_ = 0;
    EventSystem::Get().RemoveRaycaster(this);
    Screen::RemoveCover(cover_);
    // Back to 0 so that the next OnEnable registers a new cover for a banner.
    cover_ = 0;
    Unfreeze();
}

void AdvertView::OnDestroy() {
    EventSystem::Get().RemoveRaycaster(this);
    Screen::RemoveCover(cover_);
    cover_ = 0;
}

void AdvertView::Update() {
    if (format == AdFormat::Banner || secondsLeft <= 0)
        return;
    // Real time: an advert runs its length even while the game is paused.
    secondsLeft -= Time::unscaledDeltaTime;
    // Reached once, in the frame that crosses zero: 0.01 left minus a 0.016 frame gives -0.006,
    // and the next Update returns at the top.
    if (secondsLeft <= 0)
        if (GameObject* btn = gameObject->FindChild("closeBtn"))
            btn->SetActive(true);
}

void AdvertView::Raycast(Vec2 screen, std::vector<RaycastResult>& out) {
    if (!IsActiveAndEnabled() || closed_)
        return;
    if (format == AdFormat::Banner) {
        if (Area().Contains(screen))
            out.push_back({gameObject, kTopOrder, 0, screen});
        return;
    }
    // Over the button both objects are reported, closeBtn with 1 against the advert's 0 to set it
    // apart from the area around it.
    if (CloseShown() && CloseRect().Contains(screen))
        out.push_back({gameObject->FindChild("closeBtn"), kTopOrder, 1, screen});
    // The rest of the advert swallows taps meant for the game below.
    out.push_back({gameObject, kTopOrder, 0, screen});
}

void AdvertView::OnPointerClick(PointerEventData& e) {
    // Clicks from anywhere on the advert arrive here, so the position is tested again before
    // closing.
    if (CloseShown() && CloseRect().Contains(e.position))
        Close();
}

void AdvertView::DrawText(RenderDevice& device, const std::string& text, float size, Vec2 center, Color color,
                          bool bold) {
    if (text.empty())
        return;
    // The cached textures were made by one device, so they are dropped when a different one draws.
    if (textDevice_ != &device) {
        texts_.clear();
        textDevice_ = &device;
    }
    // The key holds what changes the texture's look, such as "TEST AD|120b" for bold text at size
    // 120. Colour is left out because it is applied when drawing, so one texture serves every
    // colour.
    std::string key = text + "|" + std::to_string(static_cast<int>(size)) + (bold ? "b" : "");
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextStyle style;
        style.size = size;
        style.bold = bold;
        style.align = TextAlign::Center;
        style.wrapWidth = static_cast<float>(Screen::Width()) * 0.85f;
        it = texts_.emplace(key, device.MakeText(text, style)).first;
    }
    const Texture& t = it->second;
    // An empty result stays in the cache, so the same text is not made again on each frame.
    if (!t)
        return;
    float w = static_cast<float>(t.Width()), h = static_cast<float>(t.Height());
    device.DrawTexture(t, {center.x - w / 2, center.y - h / 2, w, h}, color);
}

void AdvertView::Draw(RenderDevice& device) {
    if (!IsActiveAndEnabled() || closed_)
        return;
    Rect a = Area();
    float w = a.w;
    if (format == AdFormat::Banner) {
        device.FillRect(a, Color(0.96f, 0.93f, 0.62f));
        // With the origin at the bottom left, this is a 3 pixel line along the strip's top edge.
        device.FillRect({a.x, a.y + a.h - 3, a.w, 3}, Color(0.55f, 0.45f, 0.1f));
        DrawText(device, "TEST AD  \xC2\xB7  banner placeholder", a.h * 0.38f, a.Center(),
                 Color(0.25f, 0.2f, 0.05f), true);
        return;
    }
    device.FillRect(a, Color(0.07f, 0.08f, 0.12f));
    // The card spans 28% to 72% of the height. Text heights are fractions of the card measured
    // upwards: on a screen 1000 high the title's centre is at 280 + 440 * 0.75 = 610.
    Rect card{a.w * 0.08f, a.h * 0.28f, a.w * 0.84f, a.h * 0.44f};
    device.FillRoundedRect(card, w * 0.04f, Color(0.18f, 0.2f, 0.3f));
    bool rewarded = format == AdFormat::Rewarded;
    DrawText(device, "TEST AD", w * 0.12f, {a.w / 2, card.y + card.h * 0.75f}, Color(1, 0.85f, 0.3f), true);
    DrawText(device, rewarded ? "Rewarded video placeholder" : "Interstitial placeholder", w * 0.05f,
             {a.w / 2, card.y + card.h * 0.52f}, Color::White());
    DrawText(device,
             rewarded ? "Watch to the end, then close it, to get your reward" : "Close it to go on playing",
             w * 0.035f, {a.w / 2, card.y + card.h * 0.36f}, Color(0.8f, 0.82f, 0.9f));
    DrawText(device, unitId, w * 0.025f, {a.w / 2, card.y + card.h * 0.12f}, Color(0.55f, 0.58f, 0.68f));
    std::string countdown = CountdownText();
    if (CloseShown()) {
        Rect c = CloseRect();
        device.FillCircle(c.Center(), c.w / 2, Color(0.95f, 0.95f, 0.97f));
        DrawText(device, "X", c.h * 0.55f, c.Center(), Color(0.1f, 0.1f, 0.15f), true);
        // By now an interstitial's text is empty, while a rewarded advert still asks the player to
        // close it.
        if (!countdown.empty())
            DrawText(device, countdown, w * 0.04f, {a.w / 2, a.h * 0.2f}, Color(0.6f, 0.95f, 0.6f), true);
    } else {
        Rect c = CloseRect();
        // Until the button appears, the countdown stands near its place, shifted left by 12% of
        // the width.
        DrawText(device, countdown, w * 0.045f, {c.x + c.w / 2 - w * 0.12f, c.Center().y}, Color::White(),
                 true);
    }
}

} // namespace eng
