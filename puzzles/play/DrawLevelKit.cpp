#include "puzzles/play/DrawLevelKit.h"

#include "engine/core/GameObject.h"
#include "puzzles/play/LinesDrawer.h"

void DrawLevelKit::StopDrawing(eng::GameObject* levelRoot) {
    if (!levelRoot)
        return;
    for (LinesDrawer* drawer : levelRoot->GetComponentsInChildren<LinesDrawer>(true))
        drawer->SetEnabled(false);
}
