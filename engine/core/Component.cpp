/*
 * Answers state questions about a component and passes changes of its enabled flag on to the
 * world.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace eng {

Transform& Component::transform() const {
    // Needs an attached component: gameObject is null until Attach sets it.
    return gameObject->transform;
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject && gameObject->ActiveInHierarchy();
}

std::string Component::TypeName() const {
    return type_ ? type_->name : std::string("Component");
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on)
        return;
    // Stored before the world is told, so callbacks already see the new state.
    enabled_ = on;
    if (!gameObject || destroyed_)
        return;
    if (on)
        World::Get().EnableComponent(this);
    else
        World::Get().DisableComponent(this);
}

} // namespace eng
