#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

#include <functional>
#include <string>

namespace eng {
class Animator;
}

/// The indexed drag piece: follows the finger, reports its drags with its index and the name of
/// whatever it touches, and can fly back to where the template placed it. Disabling it (EnableDrag)
/// stops drags only; contact reports still pass.
class Q9DragController : public eng::Component,
                         public eng::IBeginDragHandler,
                         public eng::IDragHandler,
                         public eng::IEndDragHandler {
public:
    using IndexCallback = std::function<void(int index)>;
    using CollisionCallback = std::function<void(const std::string& name, bool inside)>;
    using Action = std::function<void()>;

    /// Position of the piece in its level's list; passed to every callback.
    int index = 0;
    /// The piece's own animation, may be unset; set in the template.
    eng::Ref<eng::Animator> anim;
    /// Whether contacts are reported; set in the template.
    bool checkCollision = false;
    /// Pointer (world, where it pressed) minus the position when the drag began.
    eng::Vec3 diffPos;
    bool isDragging = false;
    /// The one stays-inside report of this drag is still to be sent.
    bool firstCollision = true;
    /// World position and local scale when the component started.
    eng::Vec3 originalPos;
    eng::Vec3 originalScale{1, 1, 1};
    IndexCallback startCallback;
    IndexCallback finishDragCallback;
    /// (the other object's name, inside): enters and leaves always, stays once per drag.
    CollisionCallback collisionCallback;

    void SetDragCallback(IndexCallback start, IndexCallback finish, CollisionCallback collision);
    /// Flies back to originalPos (and originalScale when `scale`) in 0.1 s per world unit of
    /// distance; then switches the animator on and runs `moveFinish`. A piece already at its start
    /// completes at once.
    void MoveToOriginal(bool scale, Action moveFinish);
    /// Enables or disables the component (a disabled controller receives no drags).
    void EnableDrag(bool enable);
    /// Enables or disables `anim` when it is set.
    void EnableAnimator(bool enable);

    void Start() override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

    /// Contact reports; the physics layer delivers them whether or not the component is enabled.
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void OnTriggerStay2D(eng::Collider2D* other) override;
    void OnTriggerExit2D(eng::Collider2D* other) override;

    static void Reflect(eng::Fields<Q9DragController>& f);

private:
    /// Where the piece lay when the drag began: a called-off drag puts it back there.
    eng::Vec3 dragStart_;
    enum class Contact { Enter, Stay, Exit };
    void Report(eng::Collider2D* other, Contact contact);
};
