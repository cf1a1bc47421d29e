/*
 * Passes the collisions of its object on to a callback, with an explosion sound, when the other
 * object is on the bullet layer.
 */
#include "puzzles/play/Q46PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision2D.h"
#include "puzzles/drag/DragLevelKit.h"

ML_REGISTER_COMPONENT(Q46PlayerController);

void Q46PlayerController::Reflect(eng::Fields<Q46PlayerController>&) {}

void Q46PlayerController::OnCollisionEnter2D(const eng::Collision2D& c) {
    int bullets = eng::Layers::Find("StampObj");
    // A negative index means the layer was not found; then no collision counts.
    if (!c.gameObject || bullets < 0 || c.gameObject->layer != bullets)
        return;
    DragLevelKit::Sound(AudioType::Explode);
    if (!collisionCallback)
        return;
    CollisionCallback cb = collisionCallback;
    cb(c.gameObject);
}
