/*
 * Two helpers for levels with line drawing: one disables the drawers below a root object, the
 * other hands the collider of the drawer's current line to the level and its trigger.
 */
#include "puzzles/play/DrawLevelKit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/EdgeCollider2D.h"
#include "puzzles/play/Line.h"
#include "puzzles/play/LinesDrawer.h"
#include "puzzles/play/Q34TriggerCollision.h"

void DrawLevelKit::StopDrawing(eng::GameObject* levelRoot) {
    if (!levelRoot)
        return;
    for (LinesDrawer* drawer : levelRoot->GetComponentsInChildren<LinesDrawer>(true))
        drawer->SetEnabled(false);
}

void DrawLevelKit::WatchNewLine(LinesDrawer* drawer, Q34TriggerCollision* trigger,
                                eng::Ref<eng::EdgeCollider2D>& watched) {
    Line* line = drawer ? drawer->CurrentLine() : nullptr;
    if (!line)
        return;
    // Set before the trigger is looked at, so the caller's reference follows the new line even
    // when there is no trigger.
    watched = line->edgeCollider.Get();
    if (trigger)
        trigger->SetCheckCollider(watched.Get());
}
