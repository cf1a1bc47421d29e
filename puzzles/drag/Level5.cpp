/*
 * Fixes pieces on their check points one drop at a time until none is left. Each end of a drag
 * makes CheckLevelCondition search the remaining entries, and a placed one is erased. Indices
 * therefore hold only within one call, and an empty list is the win.
 */
#include "puzzles/drag/Level5.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/BoxCheck.h"
#include "puzzles/drag/DragLevelKit.h"

ML_REGISTER_COMPONENT(Level5, LevelMapBase);

void Level5::Reflect(eng::Fields<Level5>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("dragObjs", &Level5::dragObjs);
    f.Add("likeEff", &Level5::likeEff);
    f.Add("pubbleEff", &Level5::pubbleEff);
    f.Add("lstText", &Level5::lstText);
}

void Level5::Start() {
    correctIndex = -1;
    for (auto& e : dragObjs)
        if (DragObject* d = e.dragObject.Get())
            d->SetDragCallback(
                nullptr, [this] { CheckLevelCondition(); }, nullptr);
}

void Level5::CheckLevelCondition() {
    LevelMapBase::CheckLevelCondition();
    if (gameState != GameState::Playing || dragObjs.empty())
        return;
    // The callback does not say which piece was dropped, so all remaining entries are tested.
    for (size_t i = 0; i < dragObjs.size(); ++i) {
        DragObject* d = dragObjs[i].dragObject.Get();
        eng::Collider2D* target = dragObjs[i].checkPoint.Get();
        if (!d || !target || !BoxCheck::Overlap(DragLevelKit::ColliderOf(d), target))
            continue;
        DragLevelKit::MakeRoom(d, target->transform().Position());
        eng::Tweener::Move(d->gameObject, target->transform().Position(), 0.2f);
        // Its entry is about to be erased and will not be judged again, so the piece must not be
        // dragged off.
        d->SetEnabled(false);
        correctIndex = static_cast<int>(i);
        break;
    }
    if (correctIndex < 0)
        return;
    DragLevelKit::Sound(AudioType::PopupOpen);
    dragObjs.erase(dragObjs.begin() + correctIndex);
    // Reset so that a later miss erases nothing. Erasing index 1 of three also moves the old entry
    // 2 to 1.
    correctIndex = -1;
    if (!dragObjs.empty())
        return;
    DragLevelKit::Play(likeEff);
    DragLevelKit::Play(pubbleEff);
    DragLevelKit::Sound(AudioType::Pubble);
    for (auto& t : lstText)
        DragLevelKit::Show(t);
    LevelComplete(false, AudioType::Win);
}
