/*
 * Tests the button and the time scale first, then climbs from the pressed object through its
 * parents until it meets the level.
 */
#include "puzzles/play/LevelPointer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"

bool LevelPointer::HeldOn(const eng::GameObject* level) {
    if (!eng::Input::GetMouseButton(0) || !(eng::Time::timeScale > 0))
        return false;
    for (const eng::GameObject* o = eng::EventSystem::Get().Pressed(); o; o = o->Parent())
        if (o == level)
            return true;
    // The climb also ends here when no object was pressed at all; that counts as a press on the
    // level.
    return eng::EventSystem::Get().Pressed() == nullptr;
}
