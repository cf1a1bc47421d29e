/*
 * Ends the level in one of two ways, decided by what the released piece is touching. The drag
 * callbacks collect contact names for the piece being dragged, and the release compares the newest
 * one still held with the target's name and with those of pieces 0 and 2. Each ending sets ending_
 * and then runs as a chain of callbacks: flight, animation, shrinking, result. Matching goes by
 * object name, so those names must differ from one another.
 */
#include "puzzles/drag/Level56.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/Q9DragController.h"
#include "puzzles/drag/WinFace.h"
#include "services/AnimSP.h"

#include <algorithm>

ML_REGISTER_COMPONENT(Level56, LevelMapBase);

void Level56::Reflect(eng::Fields<Level56>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObjs", &Level56::dragObjs);
    f.Add("leftPoint", &Level56::leftPoint);
    f.Add("rightPoint", &Level56::rightPoint);
    f.Add("combineObj", &Level56::combineObj);
    f.Add("combineEff", &Level56::combineEff);
    f.Add("checkPoint", &Level56::checkPoint);
    f.Add("anim", &Level56::anim);
}

void Level56::Start() {
    currentCollision.clear();
    for (size_t i = 0; i < dragObjs.size(); ++i) {
        if (Q9DragController* d = dragObjs[i].Get()) {
            d->index = static_cast<int>(i);
            int own = static_cast<int>(i);
            // Only the piece in the finger tells what it touches: a piece lying on another keeps
            // reporting that contact long after its own drag ended.
            d->SetDragCallback([this](int index) { StartDrag(index); }, [this](int index) { EndDrag(index); },
                               [this, own](const std::string& name, bool enter) {
                                   // Between drags currentDragIndex is -1, which equals no piece's
                                   // own index, so contacts reported then are dropped.
                                   if (own == currentDragIndex)
                                       OnTrigger(name, enter);
                               });
        }
    }
}

std::string Level56::PieceName(int index) const {
    // The index is -1 when nothing is dragged; the empty name returned then matches no real
    // contact.
    if (index < 0 || index >= static_cast<int>(dragObjs.size()))
        return {};
    return DragLevelKit::NameOf(dragObjs[index].Get());
}

void Level56::StartDrag(int index) {
    currentDragIndex = index;
    // A new drag starts clean: its own stays report what it already touches.
    currentCollision.clear();
    touching_.clear();
}

void Level56::OnTrigger(const std::string& name, bool enter) {
    if (name == PieceName(currentDragIndex))
        return;
    auto it = std::find(touching_.begin(), touching_.end(), name);
    // A repeated enter neither adds a name twice nor moves it to the back. Enter A, enter B, leave
    // B gives A again.
    if (enter) {
        if (it == touching_.end())
            touching_.push_back(name);
    } else if (it != touching_.end()) {
        touching_.erase(it);
    }
    // What the piece touches now: the latest contact still held, so leaving one of two keeps the other.
    currentCollision = touching_.empty() ? std::string() : touching_.back();
}

void Level56::EndDrag(int index) {
    if (index != currentDragIndex)
        return;
    // Reset before the checks below, so a release that counts for nothing still closes the drag.
    currentDragIndex = -1;
    // A release with index -1 while nothing is dragged passes the first test, so the range is
    // tested here too.
    if (ending_ || currentCollision.empty() || gameState != GameState::Playing || index < 0 ||
        index >= static_cast<int>(dragObjs.size()))
        return;
    // The target goes first. Joining works both ways, 0 dropped on 2 or 2 on 0; piece 1 joins with
    // nothing.
    if (checkPoint && currentCollision == checkPoint->name)
        DropOnTarget(index);
    else if ((currentCollision == PieceName(0) && index == 2) ||
             (currentCollision == PieceName(2) && index == 0))
        Join(index);
}

void Level56::DropOnTarget(int index) {
    Q9DragController* d = dragObjs[index].Get();
    eng::GameObject* rest = index <= 1 ? leftPoint.Get() : rightPoint.Get();
    if (!d || !rest)
        return;
    // Set only once both objects are known to exist: returning earlier leaves the level playable.
    ending_ = true;
    DragLevelKit::Sound(AudioType::Connect);
    float distance = eng::Vec2::Distance(d->transform().Position().xy(), rest->transform.Position().xy());
    ScaleAll(index, {0, 0, 0});
    // The flight takes 0.1 s per unit of distance, so 5 units take 0.5 s. The other pieces shrink
    // meanwhile.
    eng::Tweener::Move(d->gameObject, rest->transform.Position(), distance * 0.1f)->OnComplete([this, index] {
        Q9DragController* piece = dragObjs[index].Get();
        if (!piece)
            return;
        eng::Ref<eng::GameObject> obj(piece->gameObject);
        // Shrinks the piece, then plays the losing animation; without an animation entry the loss
        // is declared at once, so the level cannot hang here.
        auto vanish = [this, obj] {
            if (!obj)
                return;
            eng::Tweener::Scale(obj.Get(), eng::Vec2{0, 0}, 0.25f)->OnComplete([this, obj] {
                DragLevelKit::Show(obj, false);
                auto entry = anim ? anim->AnimationState().SetAnimation(0, "lose", false) : nullptr;
                auto lose = [this] {
                    DragLevelKit::Sound(AudioType::FalseAnswer);
                    LevelLose();
                };
                if (entry)
                    entry->Complete = [lose](eng::TrackEntry&) { lose(); };
                else
                    lose();
            });
        };
        if (AnimSP* sp = piece->gameObject->GetComponent<AnimSP>()) {
            // The action is in place before the animator starts, so the report of the animation's
            // end finds it.
            sp->SetAction(vanish);
            piece->EnableAnimator(true);
        } else {
            vanish();
        }
    });
}

void Level56::Join(int index) {
    Q9DragController* d = dragObjs[index].Get();
    eng::GameObject* joined = combineObj.Get();
    if (!d || !joined || !leftPoint)
        return;
    ending_ = true;
    DragLevelKit::Sound(AudioType::Connect);
    // Both places exist: either index 2 passed the range test in EndDrag, or PieceName(2) gave a
    // name that matched a contact.
    for (int i : {0, 2})
        if (Q9DragController* p = dragObjs[i].Get())
            p->gameObject->SetActive(false);
    eng::Vec3 at = d->transform().Position();
    DragLevelKit::PlayAt(combineEff, at);
    // The joined piece appears where the drop happened but starts at its own depth.
    at.z = joined->transform.Position().z;
    joined->transform.SetPosition(at);
    joined->SetActive(true);
    float distance = eng::Vec2::Distance(at.xy(), leftPoint->transform.Position().xy());
    // At 0.3 s per unit, 5 units take 1.5 s, three times as long as the losing flight.
    eng::Tweener::Move(joined, leftPoint->transform.Position(), distance * 0.3f)->OnComplete([this, index] {
        // -1 spares no piece; 0 and 2 are already inactive, so what visibly shrinks is the rest.
        ScaleAll(-1, {0, 0, 0});
        eng::GameObject* j = combineObj.Get();
        if (!j)
            return;
        // Reads combineObj again because it may run much later, when the animation reports its
        // end.
        auto finish = [this, index] {
            eng::GameObject* obj = combineObj.Get();
            if (!obj)
                return;
            eng::Tweener::Scale(obj, eng::Vec2{0, 0}, 0.25f)->OnComplete([this, index] {
                if (Q9DragController* p = dragObjs[index].Get())
                    p->gameObject->SetActive(false);
                if (anim) {
                    anim->AnimationState().SetAnimation(1, "win_loop", true);
                    WinFace::ShowOn(anim->gameObject);
                }
                LevelComplete(false, AudioType::Win);
            });
        };
        if (AnimSP* sp = j->GetComponent<AnimSP>())
            sp->SetAction(finish);
        else
            finish();
        if (eng::Animator* a = j->GetComponent<eng::Animator>())
            a->SetEnabled(true);
    });
}

void Level56::ScaleAll(int index, eng::Vec3 scaleTo) {
    for (int i = 0; i < static_cast<int>(dragObjs.size()); ++i) {
        if (i == index)
            continue;
        Q9DragController* d = dragObjs[i].Get();
        if (!d)
            continue;
        // The callback runs 0.25 s later, so it holds a Ref to the object rather than the loop's
        // pointer.
        eng::Ref<eng::GameObject> obj(d->gameObject);
        eng::Tweener::Scale(d->gameObject, scaleTo.xy(), 0.25f)->OnComplete([obj] {
            DragLevelKit::Show(obj, false);
        });
    }
}
