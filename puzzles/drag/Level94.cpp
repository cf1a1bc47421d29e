/*
 * Lets pieces settle on targets in any order and judges them together once each has a target and
 * none is in flight. An entry's checkPoint names the target it holds, resultList tells whether
 * that is the right one, and arriving_ marks a flight; StartDrag and EndDrag keep the three in
 * step. A held target has its collider disabled until its piece is picked up or sent back. Wrong
 * pieces return after their mark, and the next completed set is judged anew.
 */
#include "puzzles/drag/Level94.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/MatchDrop.h"

ML_REGISTER_COMPONENT(Level94, LevelMapBase);

void Level94::Reflect(eng::Fields<Level94>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObjs", &Level94::dragObjs);
    f.Add("checkPoints", &Level94::checkPoints);
    f.Add("movePos", &Level94::movePos);
    f.Add("winEff", &Level94::winEff);
}

void Level94::Start() {
    currentDragIndex = -1;
    currentCollision.clear();
    resultList.clear();
    // Sized here to match dragObjs, because the drag methods index it by piece without a further
    // check.
    arriving_.assign(dragObjs.size(), false);
    for (size_t i = 0; i < dragObjs.size(); ++i) {
        resultList[static_cast<int32_t>(i)] = false;
        if (Q9DragController* d = dragObjs[i].drag.Get()) {
            d->index = static_cast<int>(i);
            d->SetDragCallback([this](int index) { StartDrag(index); }, [this](int index) { EndDrag(index); },
                               [this](const std::string& name, bool enter) { OnCollision(name, enter); });
        }
    }
}

// Remembers only the latest contact. Enter A, enter B, leave A keeps B, since only leaving the
// remembered one clears it.
void Level94::OnCollision(const std::string& name, bool enter) {
    if (enter)
        currentCollision = name;
    else if (name == currentCollision)
        currentCollision.clear();
}

void Level94::StartDrag(int index) {
    if (index < 0 || index >= static_cast<int>(dragObjs.size()))
        return;
    currentDragIndex = index;
    Q94DragEntry& e = dragObjs[index];
    // Caught on its way to a target: the finger has it now, not the flight.
    if (Q9DragController* d = e.drag.Get())
        eng::Tweener::Kill(d->gameObject);
    arriving_[index] = false;
    // Lifting a placed piece undoes its drop: the target opens again and the entry counts as
    // unplaced, which holds back the judgement.
    if (eng::Collider2D* placed = e.checkPoint.Get()) {
        resultList[index] = false;
        placed->SetEnabled(true);
        e.checkPoint = nullptr;
    }
}

void Level94::EndDrag(int index) {
    if (gameState != GameState::Playing || index < 0 || index >= static_cast<int>(dragObjs.size()))
        return;
    Q94DragEntry& e = dragObjs[index];
    Q9DragController* d = e.drag.Get();
    if (!d)
        return;
    // Null targets keep their place in the list, so the index found still fits checkPoints,
    // movePos and the piece numbers.
    std::vector<eng::Collider2D*> targets;
    for (auto& c : checkPoints)
        targets.push_back(c.Get());
    int i = MatchDrop::TargetUnder(DragLevelKit::ColliderOf(d), targets, currentCollision);
    if (i < 0) {
        // It stays where it was let go, unless that is over a placed piece: there one of the two
        // would hide the other, so it goes home instead.
        for (const Q94DragEntry& other : dragObjs)
            if (other.checkPoint && &other != &e &&
                BoxCheck::Overlap(DragLevelKit::ColliderOf(d), DragLevelKit::ColliderOf(other.drag.Get()))) {
                d->MoveToOriginal(false, nullptr);
                return;
            }
        return;
    }
    eng::Collider2D* target = targets[i];
    DragLevelKit::Sound(AudioType::Connect);
    // A taken target is switched off until its piece leaves it.
    target->SetEnabled(false);
    eng::Vec3 to = target->transform().Position();
    // A missing or null resting place falls back to the target's own position.
    if (i < static_cast<int>(movePos.size()))
        if (eng::GameObject* m = movePos[i].Get())
            to = m->transform.Position();
    float duration = eng::Vec3::Distance(d->transform().Position(), to) * 0.1f;
    // Recorded before the flight starts, so a piece caught on its way is released from its target
    // by StartDrag.
    e.checkPoint = target;
    // Piece 2 on target 2 gives true, piece 2 on target 0 gives false.
    resultList[index] = index == i;
    currentCollision.clear();
    arriving_[index] = true;
    // Each landing asks for a judgement, but only the one that finds no other piece missing or in
    // flight gets it.
    eng::Tweener::Move(d->gameObject, to, duration)->OnComplete([this, index] {
        arriving_[index] = false;
        CheckLevelCondition();
    });
}

void Level94::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    if (gameState != GameState::Playing)
        return;
    for (const Q94DragEntry& e : dragObjs)
        if (!e.checkPoint)
            return;
    // Judged once, when the last piece on its way has arrived.
    for (bool flying : arriving_)
        if (flying)
            return;
    // The loop does not stop at the first wrong piece, so each piece gets its mark in the same
    // round.
    bool all = true;
    for (size_t k = 0; k < dragObjs.size(); ++k) {
        bool right = resultList[static_cast<int32_t>(k)];
        all = all && right;
        Judge(static_cast<int>(k), right);
    }
    // With a wrong piece among them the level goes on; right ones stay locked and are marked again
    // in the next round.
    if (!all)
        return;
    for (Q94DragEntry& e : dragObjs)
        if (Q9DragController* d = e.drag.Get())
            d->EnableDrag(false);
    DragLevelKit::Play(winEff);
    LevelComplete(false, AudioType::Win);
}

void Level94::Judge(int k, bool right) {
    Q94DragEntry& e = dragObjs[k];
    Q9DragController* d = e.drag.Get();
    // Locked from the judgement on: a right piece turns into its figure at once, and picked up
    // again it would be an invisible piece over a hidden target.
    if (d)
        d->EnableDrag(false);
    // A copy for the callbacks below, which run after this method has returned.
    eng::Ref<eng::Collider2D> target = e.checkPoint;
    if (right) {
        if (eng::Collider2D* t = target.Get())
            t->gameObject->SetActive(false);
        eng::Ref<Q9DragController> piece(d);
        auto lock = [piece] {
            if (Q9DragController* p = piece.Get())
                p->EnableDrag(false);
        };
        if (AnimSP* v = e.vObj.Get()) {
            // Set before the mark is activated, so the action is there when the animation ends.
            v->SetAction(lock);
            v->gameObject->SetActive(true);
        } else {
            lock();
        }
        // The sprite and the figure change places at once, without waiting for the mark to finish.
        if (eng::SpriteRenderer* r = e.renderer.Get())
            r->SetEnabled(false);
        if (eng::SkeletonAnimation* a = e.anim.Get())
            a->gameObject->SetActive(true);
        return;
    }
    // Opens the target and clears the entry first, so no judgement can pass until this piece is
    // placed again.
    auto sendBack = [this, k, target] {
        Q94DragEntry& wrong = dragObjs[k];
        if (eng::Collider2D* t = target.Get())
            t->SetEnabled(true);
        wrong.checkPoint = nullptr;
        if (Q9DragController* p = wrong.drag.Get()) {
            eng::Ref<Q9DragController> piece(p);
            // Dragging is allowed again only on landing, so the piece cannot be caught on its way
            // home.
            p->MoveToOriginal(false, [piece] {
                if (Q9DragController* q = piece.Get())
                    q->EnableDrag(true);
            });
        }
    };
    if (AnimSP* x = e.xObj.Get()) {
        x->SetAction(sendBack);
        x->gameObject->SetActive(true);
    } else {
        sendBack();
    }
}
