/*
 * Registers the LanguageSource component type; its methods are inline in the header.
 */
#include "engine/locale/LanguageSource.h"

#include "engine/core/TypeRegistry.h"

namespace eng {

ML_REGISTER_COMPONENT(LanguageSource);

} // namespace eng
