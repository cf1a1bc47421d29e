/*
 * Draws the registered canvases and finds the graphics under the pointer, in two recursive walks
 * of the same shape. Both begin at RootCanvases(), place each child's rectangle from its parent's
 * and skip inactive or destroyed children, so hit depth grows in drawing order. DrawNode carries
 * alpha down the tree, RaycastNode a running depth. The constructor hooks the system into
 * rendering, input, automation and property animation, partly through the free functions at the
 * top.
 */
#include "engine/ui/UISystem.h"

#include "engine/anim/PropertyBindings.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/RenderDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace eng {

namespace {
// Overlays below this order are free for world-space effects drawn under the UI.
constexpr int kOverlayOrder = 1000;

// The text a player reads on a UI object: its own Text, else the first shown Text below it.
std::optional<std::string> UIText(GameObject* obj) {
    // nullopt means the object is not on a canvas or has no Text; an empty string is a real answer
    // from a Text with nothing in it.
    if (!obj || !RectTransform::RootCanvasOf(obj))
        return std::nullopt;
    if (auto* t = obj->GetComponent<Text>())
        return t->text;
    for (Text* t : obj->GetComponentsInChildren<Text>(true))
        if (t->gameObject->ActiveInHierarchy())
            return t->text;
    if (auto* t = obj->GetComponentInChildren<Text>(true))
        return t->text;
    return std::nullopt;
}

std::optional<Vec2> UIPoint(GameObject* obj) {
    if (auto r = RectTransform::Resolve(obj))
        return r->ScreenCenter();
    return std::nullopt;
}

// Tweens and clips reach a UI object's colour: its graphic's, else its group's alpha.
std::optional<PropertyBindings::ColorAccess> UIColor(GameObject* obj) {
    if (auto* g = obj->GetComponent<Graphic>()) {
        // The accessors can outlive the graphic, so they hold a Ref and test it on each call: once
        // it is null, reads give white and writes are dropped.
        Ref<Graphic> ref(g);
        return PropertyBindings::ColorAccess{[ref] { return ref ? ref->color : Color::White(); },
                                             [ref](Color c) {
                                                 if (ref)
                                                     ref->color = c;
                                             }};
    }
    if (auto* cg = obj->GetComponent<CanvasGroup>()) {
        Ref<CanvasGroup> ref(cg);
        return PropertyBindings::ColorAccess{[ref] {
                                                 // A group has no tint, so only alpha passes through:
                                                 // writing {0.2, 0.5, 1, 0.4} stores 0.4 and reads
                                                 // back as {1, 1, 1, 0.4}.
                                                 return Color{1, 1, 1, ref ? ref->alpha : 1};
                                             },
                                             [ref](Color c) {
                                                 if (ref)
                                                     ref->alpha = c.a;
                                             }};
    }
    return std::nullopt;
}

bool UISprite(GameObject* obj, const std::string& text) {
    auto* img = obj->GetComponent<Image>();
    if (!img)
        return false;
    auto sprite = Sprite::Load(text);
    if (!sprite)
        return false;
    img->sprite = sprite;
    return true;
}

// Calling Get() to initialise this variable runs the constructor, so the hooks are set up without
// a canvas or level asking for the system.
[[maybe_unused]] const bool gInstalled = (UISystem::Get(), true);
} // namespace

UISystem& UISystem::Get() {
    static UISystem system;
    return system;
}

UISystem::UISystem() {
    RenderSystem::Get().AddOverlay([this](RenderDevice& d) { Draw(d); }, kOverlayOrder);
    EventSystem::Get().AddRaycaster(this);
    Automation::AddTextReader(UIText);
    Automation::AddScreenLocator(UIPoint);
    PropertyBindings::AddColorFinder(UIColor);
    PropertyBindings::AddSpriteSetter(UISprite);
}

void UISystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.emplace_back(canvas);
}

void UISystem::Unregister(Canvas* canvas) {
    // Also sweeps out references whose canvas is already gone, so the list does not collect dead
    // entries.
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

std::vector<Canvas*> UISystem::RootCanvases() const {
    std::vector<Canvas*> out;
    // Nested canvases are left out because the walk from their root reaches them as ordinary
    // children.
    for (const Ref<Canvas>& ref : canvases_)
        if (Canvas* c = ref.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas())
            out.push_back(c);
    // Stable, so canvases of equal order keep their registration order: A(0), B(5), C(0) gives A,
    // C, B.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UISystem::Draw(RenderDevice& device) {
    for (Canvas* c : RootCanvases())
        DrawNode(device, c->gameObject, c->RootRect(), 1);
}

void UISystem::DrawNode(RenderDevice& device, GameObject* obj, const UIRect& layout, float alpha) {
    bool masked = false;
    for (auto& comp : obj->Components()) {
        if (!comp->enabled() || comp->IsDestroyed())
            continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(comp.get()))
            alpha *= Clamp01(g->alpha);
        else if (auto* b = dynamic_cast<Button*>(comp.get()); b && !b->IsInteractable())
            alpha *= b->disabledAlpha;
        else if (dynamic_cast<RectMask*>(comp.get()))
            masked = true;
    }
    if (alpha <= 0)
        return;
    // Draw calls may run game code only indirectly (texture builds), but copy to stay safe.
    auto comps = obj->Components();
    for (auto& comp : comps)
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled() && !g->IsDestroyed())
            g->DrawUI(device, layout, alpha);
    // Pushed after the object's own graphics, so the mask clips only its children. No return may
    // come between here and PopClip, or the clip would stay on for later objects.
    if (masked)
        device.PushClip(layout.ScreenBounds());
    auto children = obj->Children();
    for (auto& ch : children)
        if (ch->ActiveSelf() && !ch->IsDestroyed())
            DrawNode(device, ch.get(), RectTransform::Place(layout, ch.get()), alpha);
    if (masked)
        device.PopClip();
}

void UISystem::Raycast(Vec2 screen, std::vector<RaycastResult>& out) {
    // One counter runs through all canvases, so of two canvases with the same sortingOrder the one
    // drawn later has the greater depth.
    int depth = 0;
    // The list may already hold other raycasters' hits; only entries from here on get a world
    // position.
    size_t from = out.size();
    for (Canvas* c : RootCanvases())
        RaycastNode(c->gameObject, c->RootRect(), screen, c->sortingOrder, depth, out);
    // Hits report the world point under the finger, as world hits do.
    if (Camera* cam = Camera::Main())
        for (size_t i = from; i < out.size(); ++i)
            out[i].worldPosition = cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
}

void UISystem::RaycastNode(GameObject* obj, const UIRect& layout, Vec2 screen, int order, int& depth,
                           std::vector<RaycastResult>& out) {
    bool masked = false;
    for (auto& comp : obj->Components()) {
        if (!comp->enabled() || comp->IsDestroyed())
            continue;
        // Leaves out the children too, even those with a CanvasGroup of their own that blocks
        // raycasts.
        if (auto* g = dynamic_cast<CanvasGroup*>(comp.get()); g && !g->blocksRaycasts)
            return;
        if (dynamic_cast<RectMask*>(comp.get()))
            masked = true;
    }
    for (auto& comp : obj->Components()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || !g->enabled() || g->IsDestroyed() || !g->raycastTarget)
            continue;
        // Counted before the hit test, so depth is a place in the order and not a count of hits:
        // with three targets, of which the first and third are hit, the depths are 1 and 3.
        ++depth;
        if (g->Hit(layout, screen))
            out.push_back({obj, order, float(depth), {}, 0});
    }
    // Nothing below a mask can be hit outside it.
    if (masked && !layout.ContainsScreenPoint(screen))
        return;
    for (auto& ch : obj->Children())
        if (ch->ActiveSelf() && !ch->IsDestroyed())
            RaycastNode(ch.get(), RectTransform::Place(layout, ch.get()), screen, order, depth, out);
}

} // namespace eng
