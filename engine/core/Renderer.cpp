#include "engine/core/Renderer.h"

#include "engine/core/TypeRegistry.h"

namespace eng {
// Registered so template references to "any renderer" are checked; never made from a template.
ML_REGISTER_ABSTRACT_COMPONENT(Renderer);
} // namespace eng
