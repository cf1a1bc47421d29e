#pragma once

#include "engine/core/Ref.h"

namespace eng {
class EdgeCollider2D;
class GameObject;
} // namespace eng
class LinesDrawer;
class Q34TriggerCollision;

/// Steps the drawing levels share.
struct DrawLevelKit {
    /// Switches off every line drawer under `levelRoot`: once a level is decided, a stroke adds
    /// nothing. Lines already drawn stay where they are (a stroke in progress keeps its points).
    static void StopDrawing(eng::GameObject* levelRoot);
    /// After a stroke: the new line's edge becomes `watched` and what `trigger` checks from now
    /// on. Nothing changes when the drawer made no line.
    static void WatchNewLine(LinesDrawer* drawer, Q34TriggerCollision* trigger,
                             eng::Ref<eng::EdgeCollider2D>& watched);
};
