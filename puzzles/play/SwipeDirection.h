/*
 * Fixes the numeric values of the swipe directions and pairs each with its text name, in a table
 * that code can search either way.
 */
#pragma once

#include <cstdint>
#include <utility>

/// The four swipe directions, screen y up.
enum class SwipeDirection : std::int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

namespace eng {
template <class E> struct EnumNames;
}

template <> struct eng::EnumNames<SwipeDirection> {
    static constexpr std::pair<const char*, SwipeDirection> names[] = {
        {"Left", SwipeDirection::Left},
        {"Right", SwipeDirection::Right},
        {"Up", SwipeDirection::Up},
        {"Down", SwipeDirection::Down},
    };
};
