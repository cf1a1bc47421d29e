/*
 * Lets pieces be placed in any order, each on its own target. StartDrag notes which piece is held,
 * contact reports use that to recognise its target, and EndDrag accepts the drop if the contact is
 * still on. The count rises only when a glide ends, and CheckLevelCondition is called after it, so
 * the win waits for the last piece to land.
 */
#include "puzzles/drag/Level26.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/drag/DragLevelKit.h"

ML_REGISTER_COMPONENT(Level26, LevelMapBase);

void Level26::Reflect(eng::Fields<Level26>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObjs", &Level26::dragObjs);
}

void Level26::Start() {
    currentDragIndex = -1;
    correctCount = 0;
    currentCollision.clear();
    for (size_t i = 0; i < dragObjs.size(); ++i) {
        if (Q9DragController* d = dragObjs[i].drag.Get()) {
            d->index = static_cast<int>(i);
            d->SetDragCallback(
                [this](int index) { StartDrag(index); }, [this](int index) { EndDrag(index); },
                [this](const std::string& name, bool enter) { OnTriggerCollision(name, enter); });
        }
    }
}

void Level26::StartDrag(int index) {
    currentDragIndex = index;
}

void Level26::OnTriggerCollision(const std::string& name, bool enter) {
    if (currentDragIndex < 0 || currentDragIndex >= static_cast<int>(dragObjs.size()))
        return;
    // Contacts with other pieces' targets are ignored, both entering and leaving, so brushing past
    // one does not wipe out a contact with the right one.
    if (name != DragLevelKit::NameOf(dragObjs[currentDragIndex].checkPoint.Get()))
        return;
    if (enter)
        currentCollision = name;
    else
        currentCollision.clear();
}

void Level26::EndDrag(int index) {
    if (currentCollision.empty() || index < 0 || index >= static_cast<int>(dragObjs.size()))
        return;
    Q26DragEntry& e = dragObjs[index];
    Q9DragController* d = e.drag.Get();
    if (!d)
        return;
    // Piece and target are both retired at once, before the glide, so neither takes part in
    // another match.
    d->EnableDrag(false);
    if (eng::Collider2D* c = e.checkPoint.Get())
        c->SetEnabled(false);
    currentCollision.clear();
    DragLevelKit::Sound(AudioType::Connect);
    // Without a movePos the piece settles where it was dropped; with one it takes x and y from
    // there and keeps its depth.
    eng::Vec3 to = d->transform().Position();
    if (eng::GameObject* m = e.movePos.Get()) {
        eng::Vec3 p = m->transform.Position();
        to.x = p.x;
        to.y = p.y;
    }
    DragLevelKit::MakeRoom(d, to);
    // Captures the index, not the local reference, and looks the entry up again on landing.
    eng::Tweener::Move(d->gameObject, to, 0.2f)->OnComplete([this, index] {
        Q26DragEntry& placed = dragObjs[index];
        ++correctCount;
        if (eng::Collider2D* c = placed.checkPoint.Get())
            if (auto* r = c->gameObject->GetComponent<eng::SpriteRenderer>())
                r->color = kLitColor;
        DragLevelKit::Show(placed.trueObj);
        CheckLevelCondition();
    });
}

void Level26::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    // With three entries the first two landings leave the count at 1 and 2, and the third wins.
    // The state test keeps the win from repeating.
    if (gameState == GameState::Playing && correctCount >= static_cast<int>(dragObjs.size()))
        LevelComplete(false, AudioType::Win);
}
