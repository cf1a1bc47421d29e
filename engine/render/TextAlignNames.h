#pragma once

#include "engine/core/Reflection.h"
#include "engine/platform/TextStyle.h"

namespace eng {

/// Template names of text alignments, shared by world text and UI text.
template <> struct EnumNames<TextAlign> {
    static constexpr std::pair<const char*, TextAlign> names[] = {
        {"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}};
};

} // namespace eng
