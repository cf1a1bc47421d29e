#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

#include <functional>

namespace eng {
class GameObject;
class LineRenderer;
} // namespace eng

/// One dot of a connect-the-dots board. It owns its line (drawn from its anchor to the pointer or
/// to its partner's anchor), its highlight frame and its link to the partner; the level decides
/// which dots may be joined and reports through the callbacks it sets. Links are kept symmetric:
/// when this dot's partner is B, B's partner is this dot.
class ConnectPoint : public eng::Component,
                     public eng::IBeginDragHandler,
                     public eng::IDragHandler,
                     public eng::IEndDragHandler,
                     public eng::IPointerClickHandler {
public:
    using IndexAction = std::function<void(int)>;
    using PositionAction = std::function<void(eng::Vec3)>;
    using Action = std::function<void()>;

    static constexpr eng::Color kGreen{0.18f, 0.78f, 0.3f, 1};
    static constexpr eng::Color kRed{0.92f, 0.2f, 0.2f, 1};
    /// World units, both ends.
    static constexpr float kLineWidth = 0.1f;

    /// The dot this one must be joined to.
    eng::Ref<ConnectPoint> trueConnect;
    /// Where lines start and end.
    eng::Ref<eng::GameObject> connectPoint;
    /// Highlight frame with a sprite renderer: shown tinted, or hidden.
    eng::Ref<eng::GameObject> connectFrame;
    /// The partner's object; null while not joined.
    eng::Ref<eng::GameObject> connectedObject;
    /// Position in the level's list, given by the level.
    int index = 0;

    IndexAction startDrag;
    /// World position of the pointer (z 0).
    PositionAction onDraging;
    PositionAction endDrag;
    IndexAction clickCallback;
    Action checkFinish;

    bool IsDragging() const { return isDragging_; }
    void SetIsDragging(bool dragging) { isDragging_ = dragging; }

    void SetCallback(int index, IndexAction startDrag, PositionAction onDraging, PositionAction endDrag,
                     IndexAction clickCallback, Action checkFinish);
    /// Shows the frame tinted `color`, or hides it with a white tint.
    void ActiveFrameConnect(bool active, eng::Color color);
    /// Line position 1 back on the own anchor: no line to see.
    void ResetLine();
    /// Line (both ends) and frame red.
    void WrongConnect();
    /// Joins to `other` (freeing both old partners first, then checking the board); with null,
    /// drops the drag line and the current link.
    void ConnectToOther(ConnectPoint* other);
    /// Frees the partner (frame hidden, line reset), clears both links and resets the own line.
    void Disconnect();
    /// The partner's dot; null while not joined.
    ConnectPoint* Partner() const;
    /// World position of the anchor (the object's own position without one).
    eng::Vec3 AnchorPosition() const;
    /// The line's second point, for checks: on the anchor, the pointer or the partner's anchor.
    eng::Vec3 LineEnd() const;
    eng::Color LineColor() const;

    void Start() override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
    void OnPointerClick(eng::PointerEventData& e) override;

    static void Reflect(eng::Fields<ConnectPoint>& f);

private:
    eng::LineRenderer* Line() const;
    void SetLineColor(eng::Color color);
    void SetLineEnd(eng::Vec3 world);
    /// The pointer's screen position through the main camera; false without a camera.
    static bool ToWorld(eng::Vec2 screen, eng::Vec3& world);

    eng::Ref<eng::LineRenderer> line_;
    bool isDragging_ = false;
};
