#pragma once

#include "engine/core/Math.h"

#include <array>
#include <string>
#include <vector>

namespace eng {

/// What a part of an emoji character is, so a motion knows how to move it.
enum class PartRole { Body, Head, ArmL, ArmR, LegL, LegR, Eyes, Mouth, Tail, Prop, Other, Count };

/// Offset of one part from its rest pose: position in character heights, degrees, scale factor.
struct PartPose {
    Vec2 offset{0, 0};
    float rotation = 0;
    Vec2 scale{1, 1};
};

/// A whole character's pose: `whole` moves every part about the character's pivot (its feet), then
/// each part adds its own role's pose.
struct CharacterPose {
    PartPose whole;
    std::array<PartPose, static_cast<size_t>(PartRole::Count)> parts{};
    PartPose& Part(PartRole r) { return parts[static_cast<size_t>(r)]; }
    const PartPose& Part(PartRole r) const { return parts[static_cast<size_t>(r)]; }
    /// Component-wise blend (offsets and angles lerped, scales lerped).
    static CharacterPose Lerp(const CharacterPose& a, const CharacterPose& b, float t);
};

/// The built-in motions of emoji characters, by name. `u` is progress through one cycle (0..1),
/// `once` is true when the animation plays without looping (a one-shot such as a jump settles back,
/// a fall holds its end), `amplitude` scales the motion (1 normal).
///
/// Motions: idle, breathe, bob, look, peck, sit, sleep, jump, cheer, dance, flap, laugh, talk, wave,
/// nod, eat, walk, run, flail, lunge, throw, recoil, flinch, slump, shake, cry, die, fall, spin,
/// pop, hold.
class ProceduralMotion {
public:
    static bool Exists(const std::string& motion);
    /// False (pose untouched) for an unknown motion.
    static bool Evaluate(const std::string& motion, float u, bool once, float amplitude, CharacterPose& out);
    static std::vector<std::string> Names();
    /// "body", "head", "armL", "armR", "legL", "legR", "eyes", "mouth", "tail", "prop", "other".
    static bool ParseRole(const std::string& text, PartRole& out);
};

} // namespace eng
