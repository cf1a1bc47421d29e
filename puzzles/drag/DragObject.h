#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

#include <functional>
#include <string>

/// Makes its object follow the finger and reports the start and end of a drag and its contact
/// with check areas named exactly "PointCheckOverlap". Disabling the component stops the drag
/// handling only: contact reports still pass while it is disabled (the physics layer reports to
/// disabled components too), so a locked piece still tells its level where it lies.
class DragObject : public eng::Component,
                   public eng::IBeginDragHandler,
                   public eng::IDragHandler,
                   public eng::IEndDragHandler {
public:
    using Callback = std::function<void()>;
    using CollisionCallback = std::function<void(const std::string& name, bool inside)>;

    bool isDragging = false;
    /// Pointer (world, where it pressed) minus the object's position when the drag began.
    eng::Vec3 diffPos;
    Callback startDragCallback;
    Callback finishDragCallback;
    /// (this object's own name, inside) for every enter, stay (each physics step) and leave.
    CollisionCallback checkCollisionCallback;
    /// Whether contacts are reported at all; set in the template.
    bool isCheckCollision = false;

    /// Replaces all three callbacks (each may be empty).
    void SetDragCallback(Callback start, Callback finish, CollisionCallback checkCollision);

    void Start() override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

    /// Contact reports; the physics layer delivers them whether or not the component is enabled.
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnTriggerStay2D(eng::Collider2D* other) override;
    void OnTriggerExit2D(eng::Collider2D* other) override;

    static void Reflect(eng::Fields<DragObject>& f);

private:
    /// Where the piece lay when the drag began: a called-off drag puts it back there.
    eng::Vec3 dragStart_;
    enum class Contact { Enter, Stay, Exit };
    void Report(eng::Collider2D* other, Contact contact);
};
