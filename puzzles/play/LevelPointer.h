#pragma once

namespace eng {
class GameObject;
}

/// The polled pointer as a level may take it: held this frame, the game running, and not pressed on
/// something outside the level (a button of the top bar, a panel lying over the level).
struct LevelPointer {
    static bool HeldOn(const eng::GameObject* level);
};
