#pragma once

#include "engine/core/Component.h"

namespace eng {

/// Clips everything below its object to the object's rectangle (its screen bounds), for drawing
/// and for the pointer: a button scrolled out of a viewport can be neither seen nor pressed.
class RectMask : public Component {};

} // namespace eng
