#include "puzzles/drag/DragPointer.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

bool DragPointer::ToWorld(eng::Vec2 screen, eng::Vec3& world) {
    eng::Camera* cam = eng::Camera::Main();
    if (!cam) {
        static bool warned = false;
        if (!warned)
            eng::Log::Warning("drag: no main camera, pointer ignored");
        warned = true;
        return false;
    }
    world = cam->ScreenToWorldPoint(eng::Vec3(screen, 0));
    return true;
}
