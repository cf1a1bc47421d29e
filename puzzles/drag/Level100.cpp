/*
 * Matches true and false answer pieces to slots. Contact reports keep `currentCollider` up to
 * date, and the end of a drag uses it with the piece's collider to pick a slot. A matching piece
 * is locked and tweened in, then the slot shows its result and Filled counts it. The level is won
 * when `leftCount` runs out, so each accepted piece must reach Filled exactly once.
 */
#include "puzzles/drag/Level100.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/MatchDrop.h"
#include "services/AnimSP.h"

ML_REGISTER_COMPONENT(Level100, LevelMapBase);

void Level100::Reflect(eng::Fields<Level100>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("answerResultIcon", &Level100::answerResultIcon);
    f.Add("answerResultBg", &Level100::answerResultBg);
    f.Add("drags", &Level100::drags);
    f.Add("checkPoints", &Level100::checkPoints);
}

void Level100::Start() {
    leftCount = static_cast<int32_t>(checkPoints.size());
    currentCollider.clear();
    for (size_t i = 0; i < drags.size(); ++i) {
        if (Q9DragController* d = drags[i].drag.Get()) {
            // The controller hands this index back when its drag ends, and OnEndDrag uses it to
            // find the entry in `drags`.
            d->index = static_cast<int>(i);
            d->SetDragCallback(
                nullptr, [this](int index) { OnEndDrag(index); },
                [this](const std::string& name, bool enter) { OnTriggerAction(name, enter); });
        }
    }
}

void Level100::OnTriggerAction(const std::string& name, bool enter) {
    if (enter)
        currentCollider = name;
    else
        currentCollider.clear();
}

void Level100::OnEndDrag(int index) {
    if (gameState != GameState::Playing || index < 0 || index >= static_cast<int>(drags.size()))
        return;
    Q100DragEntry& piece = drags[index];
    Q9DragController* d = piece.drag.Get();
    if (!d)
        return;
    // Built in the order of `checkPoints`, unset ones included, so the index found below fits both
    // lists.
    std::vector<eng::Collider2D*> slots;
    for (auto& s : checkPoints)
        slots.push_back(s.checkPoint.Get());
    int k = MatchDrop::TargetUnder(DragLevelKit::ColliderOf(d), slots, currentCollider);
    if (k < 0)
        return;
    Q100CheckPointEntry& slot = checkPoints[k];
    if (slot.trueAnswer != piece.trueAnswer)
        return; // refused: the piece stays on the slot, unaccepted
    // Slot and piece are both closed before the tween starts, so the piece cannot be dragged off
    // while it is still on its way.
    slots[k]->SetEnabled(false);
    d->EnableDrag(false);
    DragLevelKit::Sound(AudioType::Connect);
    eng::Vec3 to = slots[k]->transform().Position();
    // A tenth of a second per world unit, so every piece travels at the same speed: 5 units take
    // 0.5 seconds.
    float duration = eng::Vec3::Distance(d->transform().Position(), to) * 0.1f;
    // A refused mark left on this box would end up under the accepted one and its icon.
    DragLevelKit::MakeRoom(d, to);
    // Captures the index and looks the slot up again when the move is over, as the local `slot`
    // reference belongs to this call.
    eng::Tweener::Move(d->gameObject, to, duration)->OnComplete([this, k] {
        Q100CheckPointEntry& filled = checkPoints[k];
        // Picks the element of both result lists: 1 for a true answer, 0 for a false one. If a
        // list is too short, the renderer keeps the sprite it has.
        size_t a = filled.trueAnswer ? 1 : 0;
        if (eng::SpriteRenderer* icon = filled.answerIcon.Get()) {
            if (a < answerResultIcon.size())
                icon->sprite = answerResultIcon[a];
        }
        if (eng::SpriteRenderer* bg = filled.background.Get())
            if (a < answerResultBg.size())
                bg->sprite = answerResultBg[a];
        eng::SpriteRenderer* icon = filled.answerIcon.Get();
        AnimSP* anim = icon ? icon->gameObject->GetComponent<AnimSP>() : nullptr;
        // With no animation to wait for, the slot counts as filled right away; otherwise the count
        // waits for the animation's action.
        if (!anim) {
            if (icon)
                icon->gameObject->SetActive(true);
            Filled();
            return;
        }
        // The action is set before the object is switched on, so it is in place before activation
        // can start the animation.
        anim->SetAction([this] { Filled(); });
        icon->gameObject->SetActive(true);
    });
}

void Level100::Filled() {
    // The count drops only while the level is being played. With three slots it goes 2, 1, 0, and
    // only the third call gets past this line.
    if (gameState != GameState::Playing || --leftCount > 0)
        return;
    // Spare answers stay put once it is won.
    for (Q100DragEntry& e : drags)
        if (Q9DragController* d = e.drag.Get())
            d->EnableDrag(false);
    LevelComplete(false, AudioType::Win);
}
