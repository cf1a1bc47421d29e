/*
 * Registers RectMask, a component with no fields or code of its own.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/TypeRegistry.h"

namespace eng {

ML_REGISTER_COMPONENT(RectMask);

} // namespace eng
