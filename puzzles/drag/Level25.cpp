/*
 * Wins when the piece is let go while it fully covers the target. Contact reports keep
 * containCheckPoint up to date, and the drop reads that flag instead of measuring again. A good
 * drop locks the piece, then starts the glide, both laughs and the win together, so the level
 * completes while the piece is still moving.
 */
#include "puzzles/drag/Level25.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/DragObject.h"
#include "puzzles/drag/WinFace.h"

ML_REGISTER_COMPONENT(Level25, LevelMapBase);

namespace {
// Plays the win animation once, and its completion switches the same track to the endless loop.
// The callback holds a Ref and looks the skeleton up again, because it runs later, when the
// skeleton may be gone.
void Laugh(eng::SkeletonAnimation* a) {
    if (!a)
        return;
    WinFace::ShowOn(a->gameObject);
    eng::Ref<eng::SkeletonAnimation> skeleton(a);
    if (auto entry = a->AnimationState().SetAnimation(0, "Q80/win", false))
        entry->Complete = [skeleton](eng::TrackEntry&) {
            if (eng::SkeletonAnimation* s = skeleton.Get())
                s->AnimationState().SetAnimation(0, "Q80/win_loop", true);
        };
}
} // namespace

void Level25::Reflect(eng::Fields<Level25>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObj", &Level25::dragObj);
    f.Add("checkPoint", &Level25::checkPoint);
    f.Add("devilAnim", &Level25::devilAnim);
    f.Add("girlAnim", &Level25::girlAnim);
}

void Level25::Start() {
    containCheckPoint = false;
    if (DragObject* d = dragObj.Get())
        d->SetDragCallback(
            nullptr, [this] { OnEndDrag(); },
            [this](const std::string& name, bool enter) { OnTrigger(name, enter); });
    else
        eng::Log::Error("Level25: dragObj is not set");
}

bool Level25::FullyContainsCheckPoint() const {
    return BoxCheck::FullyContains(DragLevelKit::ColliderOf(dragObj.Get()), checkPoint.Get());
}

// The area's name is ignored: a leave report clears the flag, and an enter report sets it only if
// the cover is complete at that moment.
void Level25::OnTrigger(const std::string&, bool enter) {
    containCheckPoint = enter && FullyContainsCheckPoint();
}

void Level25::OnEndDrag() {
    DragObject* d = dragObj.Get();
    // The enabled test keeps a piece that is already placed from winning again.
    if (!containCheckPoint || !d || !d->enabled() || gameState != GameState::Playing)
        return;
    d->SetEnabled(false);
    DragLevelKit::Sound(AudioType::Connect);
    if (eng::Collider2D* target = checkPoint.Get()) {
        eng::Vec3 to = target->transform().Position();
        // Only x and y come from the target; the piece stays at its own depth.
        to.z = d->transform().Position().z;
        eng::Ref<DragObject> piece(d);
        eng::Ref<eng::Collider2D> face(target);
        // The mask then rides on the face, so it stays on while the devil laughs.
        eng::Tweener::Move(d->gameObject, to, 0.2f)->OnComplete([piece, face] {
            if (piece && face)
                piece->gameObject->SetParent(face->gameObject, true);
        });
    }
    Laugh(devilAnim.Get());
    Laugh(girlAnim.Get());
    LevelComplete(false, AudioType::GirlLaugh);
}
