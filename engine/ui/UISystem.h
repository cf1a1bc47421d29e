#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Raycaster.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace eng {

class Canvas;
class GameObject;
class RenderDevice;

/// Draws the root canvases over the world (one render overlay, lowest sortingOrder first) and is
/// the UI raycaster (priority 0, asked before the world): it reports every enabled raycastTarget
/// graphic under the pointer with the canvas's sortingOrder and its drawing index as depth, so
/// the event system picks what is drawn on top. Inactive objects, CanvasGroups with
/// blocksRaycasts off and RectMask clipping hide graphics from the pointer.
/// It also tells automation the text of UI objects and where they are on screen.
class UISystem : public Raycaster {
public:
    static UISystem& Get();

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    /// Enabled root canvases in drawing order (bottom first).
    std::vector<Canvas*> RootCanvases() const;

    /// Draws every root canvas now (the render overlay calls this).
    void Draw(RenderDevice& device);

    int Priority() const override { return 0; }
    void Raycast(Vec2 screen, std::vector<RaycastResult>& out) override;

    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

private:
    UISystem();
    void DrawNode(RenderDevice& device, GameObject* obj, const UIRect& layout, float alpha);
    void RaycastNode(GameObject* obj, const UIRect& layout, Vec2 screen, int order, int& depth,
                     std::vector<RaycastResult>& out);

    std::vector<Ref<Canvas>> canvases_; ///< enabled, in enable order
};

} // namespace eng
