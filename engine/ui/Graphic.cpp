/*
 * Lists the fields shared by all graphics; stateTint is left out as runtime state.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/TypeRegistry.h"

namespace eng {

ML_REGISTER_COMPONENT(Graphic);

void Graphic::Reflect(Fields<Graphic>& f) {
    f.Add("color", &Graphic::color);
    f.Add("raycastTarget", &Graphic::raycastTarget);
}

} // namespace eng
