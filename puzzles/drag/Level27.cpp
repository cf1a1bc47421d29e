/*
 * Lets the player lay pieces on targets and judges them all together once the last has landed. A
 * drop in EndDrag books the target in the entry's checkPoint and in resultList, then starts a
 * flight; the end of that flight calls CheckLevelCondition, which hands each piece to Judge.
 * resultList and arriving_ are indexed like dragObjs and must stay in step with it. StartDrag
 * undoes a booking, and a wrong piece gives up its target after its mark, so play goes on until
 * all are right.
 */
#include "puzzles/drag/Level27.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/MatchDrop.h"

ML_REGISTER_COMPONENT(Level27, LevelMapBase);

void Level27::Reflect(eng::Fields<Level27>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObjs", &Level27::dragObjs);
    f.Add("checkPoints", &Level27::checkPoints);
    f.Add("winEff", &Level27::winEff);
    f.Add("moveOriginIfFalse", &Level27::moveOriginIfFalse);
}

void Level27::Start() {
    currentDragIndex = -1;
    currentCollision.clear();
    resultList.clear();
    // Sized before the callbacks are set, because StartDrag and EndDrag write to it by piece
    // index.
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

// Only leaving the name held now clears it: touch A, touch B, leave A, and B stays. EndDrag passes
// the name on to TargetUnder.
void Level27::OnCollision(const std::string& name, bool enter) {
    if (enter)
        currentCollision = name;
    else if (name == currentCollision)
        currentCollision.clear();
}

void Level27::StartDrag(int index) {
    if (index < 0 || index >= static_cast<int>(dragObjs.size()))
        return;
    currentDragIndex = index;
    Q27DragEntry& e = dragObjs[index];
    // Caught on its way to a target or back home: the finger has it now, not the flight.
    if (Q9DragController* d = e.drag.Get())
        eng::Tweener::Kill(d->gameObject);
    arriving_[index] = false;
    // Undoes what EndDrag booked: the target's collider is on again for another drop, and the
    // empty entry holds back the judgement until this piece is placed anew.
    if (eng::Collider2D* placed = e.checkPoint.Get()) {
        resultList[index] = false;
        placed->SetEnabled(true);
        e.checkPoint = nullptr;
        // Its right mark no longer holds; hidden, it cannot lock the piece in the player's hand.
        DragLevelKit::Show(e.vObj ? e.vObj->gameObject : nullptr, false);
    }
}

void Level27::EndDrag(int index) {
    if (gameState != GameState::Playing || index < 0 || index >= static_cast<int>(dragObjs.size()))
        return;
    Q27DragEntry& e = dragObjs[index];
    Q9DragController* d = e.drag.Get();
    if (!d)
        return;
    std::vector<eng::Collider2D*> targets;
    // An unset target goes in as null instead of being left out: positions must match checkPoints,
    // since the result is compared with the piece index.
    for (auto& c : checkPoints)
        targets.push_back(c.Get());
    int i = MatchDrop::TargetUnder(DragLevelKit::ColliderOf(d), targets, currentCollision);
    if (i < 0) {
        if (moveOriginIfFalse)
            d->MoveToOriginal(true, nullptr);
        return;
    }
    eng::Collider2D* target = targets[i];
    DragLevelKit::Sound(AudioType::Connect);
    target->SetEnabled(false);
    eng::Vec3 to = target->transform().Position();
    // The flight time grows with the distance: a piece 3 units away gets a duration of 0.3.
    float duration = eng::Vec3::Distance(d->transform().Position(), to) * 0.1f;
    // Booked before the piece arrives; arriving_ keeps the judgement waiting until it is there.
    e.checkPoint = target;
    resultList[index] = index == i;
    currentCollision.clear();
    arriving_[index] = true;
    eng::Tweener::Move(d->gameObject, to, duration)->OnComplete([this, index] {
        arriving_[index] = false;
        CheckLevelCondition();
    });
}

void Level27::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    if (gameState != GameState::Playing)
        return;
    for (const Q27DragEntry& e : dragObjs)
        if (!e.checkPoint)
            return;
    // Judged once, when the last piece on its way has arrived.
    for (bool flying : arriving_)
        if (flying)
            return;
    // Judge runs for each piece even after a wrong one: right, wrong, right gives three marks and
    // no win.
    bool all = true;
    for (size_t k = 0; k < dragObjs.size(); ++k) {
        bool right = resultList[static_cast<int32_t>(k)];
        all = all && right;
        Judge(static_cast<int>(k), right);
    }
    if (!all)
        return;
    // Nothing moves once it is won, marks still showing or not.
    for (Q27DragEntry& e : dragObjs)
        if (Q9DragController* d = e.drag.Get())
            d->EnableDrag(false);
    DragLevelKit::Play(winEff);
    LevelComplete(false, AudioType::Win);
}

void Level27::Judge(int k, bool right) {
    Q27DragEntry& e = dragObjs[k];
    // The target at the moment of judging. The mark plays first, and by the time its action runs
    // the entry may hold another target or none.
    eng::Ref<eng::Collider2D> target = e.checkPoint;
    if (right) {
        auto lock = [this, k, target] {
            Q27DragEntry& placed = dragObjs[k];
            // Taken up again while its mark played: it is not where it was judged any more.
            if (!(placed.checkPoint == target.Get()) || !target)
                return;
            if (Q9DragController* d = placed.drag.Get())
                d->EnableDrag(false);
            target->SetEnabled(false);
        };
        if (AnimSP* v = e.vObj.Get()) {
            v->SetAction(lock);
            v->gameObject->SetActive(true);
        } else {
            lock();
        }
        // Queued behind whatever track 0 is playing, so the current animation is not cut off.
        if (eng::SkeletonAnimation* a = e.anim.Get(); a && !e.animWinName.empty())
            a->AnimationState().AddAnimation(0, e.animWinName, true, 0);
        return;
    }
    // The wrong piece waits out its mark where it lies; a finger on it now would fight the flight.
    if (Q9DragController* d = e.drag.Get())
        d->EnableDrag(false);
    auto sendBack = [this, k, target] {
        Q27DragEntry& wrong = dragObjs[k];
        // The target is freed before the flight home, so another piece can take it meanwhile.
        if (eng::Collider2D* t = target.Get())
            t->SetEnabled(true);
        wrong.checkPoint = nullptr;
        if (Q9DragController* d = wrong.drag.Get()) {
            // The flight's end may come after the piece is destroyed; the Ref then yields null.
            // Dragging comes back only at that end.
            eng::Ref<Q9DragController> piece(d);
            d->MoveToOriginal(true, [piece] {
                if (Q9DragController* p = piece.Get())
                    p->EnableDrag(true);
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
