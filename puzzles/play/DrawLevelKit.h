#pragma once

namespace eng {
class GameObject;
}

/// Steps the drawing levels share.
struct DrawLevelKit {
    /// Switches off every line drawer under `levelRoot`: once a level is decided, a stroke adds
    /// nothing. Lines already drawn stay where they are (a stroke in progress keeps its points).
    static void StopDrawing(eng::GameObject* levelRoot);
};
