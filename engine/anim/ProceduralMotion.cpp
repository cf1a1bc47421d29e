/*
 * Computes character poses from formulas: each motion is a stateless function of cycle progress,
 * the one-shot flag and the amplitude. Evaluate finds the function by name, resets the pose to
 * rest and lets the function write only the parts it moves. No state survives a call, so poses can
 * be asked for in any order and the same arguments give the same pose. The small shaping helpers
 * at the top supply the timing that the motions combine.
 */
#include "engine/anim/ProceduralMotion.h"

#include <cmath>

namespace eng {

namespace {

constexpr float kTau = 2 * kPi;

using R = PartRole;
using Motion = void (*)(float u, bool once, float a, CharacterPose& p);

// Whole numbers of `cycles` make the value at u = 1 equal the one at u = 0, so a loop repeats
// without a jump.
float Wave(float u, float cycles = 1) {
    return std::sin(kTau * u * cycles);
}
float Bump(float u) { // 0 → 1 → 0 over the cycle
    return std::sin(kPi * Clamp01(u));
}
// Holds 1 once its range is over: Settle(u / 0.6) is 0.75 at u = 0.3 and 1 from u = 0.6 on.
float Settle(float u) { // eased 0 → 1
    float t = Clamp01(u);
    return 1 - (1 - t) * (1 - t);
}
/// Eyes shut briefly near the end of each cycle, so idle characters blink.
void Blink(float u, CharacterPose& p) {
    if (u > 0.9f && u < 0.96f)
        p.Part(R::Eyes).scale.y = 0.15f;
}
/// Raises the arms by these angles (degrees; negative lowers them towards the body). The left arm
/// turns clockwise to go up, the right one counter-clockwise.
void Arms(CharacterPose& p, float left, float right) {
    // Adds to the current rotation instead of replacing it, so the result depends on what was
    // written to the arms before.
    p.Part(R::ArmL).rotation -= left;
    p.Part(R::ArmR).rotation += right;
}

void Breathe(float u, bool, float a, CharacterPose& p) {
    float s = Wave(u);
    // Width shrinks while height grows, which reads as a change of shape rather than size: 0.985
    // by 1.035 at the peak with amplitude 1.
    p.whole.scale = {1 - 0.015f * a * s, 1 + 0.035f * a * s};
    p.Part(R::Head).offset.y = 0.012f * a * s;
    Arms(p, 4 * a * s, 4 * a * s);
    p.Part(R::Tail).rotation = 10 * a * Wave(u, 2);
    Blink(u, p);
}
void Bob(float u, bool, float a, CharacterPose& p) {
    float s = Wave(u);
    // The absolute value turns one sway into two rises per cycle, one for each side.
    p.whole.offset.y = 0.04f * a * std::fabs(s);
    p.whole.rotation = 3 * a * s;
    // Turns against the body's tilt, 4 degrees against 3, so the head stays nearly level.
    p.Part(R::Head).rotation = -4 * a * s;
    Arms(p, 8 * a * s, -8 * a * s);
    Blink(u, p);
}
void Look(float u, bool, float a, CharacterPose& p) {
    float s = Wave(u);
    p.Part(R::Head).rotation = 10 * a * s;
    p.Part(R::Eyes).offset.x = 0.03f * a * s;
    // Eyes are a part of their own and do not inherit the head's pose, so they repeat its
    // rotation.
    p.Part(R::Eyes).rotation = 10 * a * s;
    p.whole.scale.y = 1 + 0.02f * a * Wave(u, 2);
    Blink(u, p);
}
void Peck(float u, bool, float a, CharacterPose& p) {
    // Cubing narrows the peaks, so the head rests between quick pecks: a wave value of 0.5 gives
    // only 0.125. Two folded waves make four pecks per cycle.
    float d = std::pow(std::fabs(Wave(u, 2)), 3.0f);
    p.Part(R::Head).rotation = -30 * a * d;
    p.Part(R::Head).offset = {0.06f * a * d, -0.06f * a * d};
    p.whole.rotation = -5 * a * d;
    p.Part(R::Tail).rotation = 15 * a * d;
}
void Sit(float u, bool, float a, CharacterPose& p) {
    p.whole.scale = {1.05f, 1 - 0.12f * a};
    p.whole.offset.y = -0.02f * a;
    p.Part(R::Head).rotation = 6 * a * Wave(u);
    // The legs are shortened by a fixed factor, so the amplitude does not change them.
    p.Part(R::LegL).scale.y = p.Part(R::LegR).scale.y = 0.6f;
    Blink(u, p);
}
void Sleep(float u, bool, float a, CharacterPose& p) {
    float s = Wave(u);
    p.whole.rotation = -8 * a;
    p.whole.scale = {1, 1 + 0.04f * a * s};
    p.Part(R::Head).rotation = -22 * a;
    p.Part(R::Head).offset.y = -0.05f * a;
    p.Part(R::Eyes).scale.y = 0.1f;
    // (s + 1) / 2 maps the wave to 0..1, so the mouth's height runs from 0.8 to 1.1 with the
    // breath.
    p.Part(R::Mouth).scale = {0.8f, 0.8f + 0.3f * (s + 1) / 2};
    Arms(p, -8 * a, -8 * a);
}
void Jump(float u, bool once, float a, CharacterPose& p) {
    // Crouch, leap, land: squash before take-off and after landing.
    float h = u < 0.15f ? 0 : (u > 0.85f ? 0 : Bump((u - 0.15f) / 0.7f));
    // Squash and height are never above zero together, and both are zero where the phases meet at
    // 0.15 and 0.85, so the pieces join smoothly. At u = 0.5 the height is 1 and the squash 0.
    float squash = u < 0.15f ? Bump(u / 0.15f) : (u > 0.85f ? Bump((u - 0.85f) / 0.15f) : 0);
    p.whole.offset.y = 0.3f * a * h;
    p.whole.scale = {1 + 0.12f * squash - 0.04f * h, 1 - 0.15f * squash + 0.08f * h};
    Arms(p, 120 * a * h, 120 * a * h);
    p.Part(R::LegL).rotation = 15 * h;
    p.Part(R::LegR).rotation = -15 * h;
    p.Part(R::Head).rotation = 6 * h;
    p.Part(R::Mouth).scale = {1 + 0.2f * h, 1 + 0.4f * h};
    (void)once;
}
void Cheer(float u, bool, float a, CharacterPose& p) {
    float s = Wave(u, 2);
    p.whole.offset.y = 0.12f * a * std::fabs(Wave(u, 2));
    p.whole.scale.y = 1 + 0.04f * std::fabs(s);
    // The opposite signs make one arm rise while the other drops, between 105 and 155 degrees at
    // amplitude 1.
    Arms(p, (130 + 25 * s) * a, (130 - 25 * s) * a);
    p.Part(R::Head).rotation = 8 * a * Wave(u);
    p.Part(R::Mouth).scale = {1.2f, 1.3f};
    p.Part(R::Tail).rotation = 25 * a * Wave(u, 4);
    p.Part(R::Prop).offset.y = 0.1f * a * std::fabs(s);
}
void Dance(float u, bool, float a, CharacterPose& p) {
    float s = Wave(u);
    p.whole.rotation = 10 * a * s;
    p.whole.offset = {0.08f * a * s, 0.06f * a * std::fabs(Wave(u, 2))};
    Arms(p, (60 + 40 * s) * a, (60 - 40 * s) * a);
    p.Part(R::Head).rotation = -12 * a * s;
    // Splitting the wave by sign moves one leg at a time: the left in the first half of the cycle,
    // the right in the second.
    p.Part(R::LegL).rotation = 20 * a * std::max(0.0f, s);
    p.Part(R::LegR).rotation = 20 * a * std::min(0.0f, s);
    p.Part(R::Mouth).scale = {1.15f, 1.15f};
}
void Flap(float u, bool, float a, CharacterPose& p) {
    // Three folded waves give six wing beats during the single rise of the body.
    float f = std::fabs(Wave(u, 3));
    p.whole.offset.y = 0.15f * a * Bump(u);
    Arms(p, 45 * a * f, 45 * a * f);
    p.Part(R::Head).rotation = 10 * a * Wave(u, 2);
    p.Part(R::Tail).rotation = 20 * a * f;
    p.whole.scale = {1 + 0.05f * f, 1 - 0.03f * f};
}
void Laugh(float u, bool, float a, CharacterPose& p) {
    float f = Wave(u, 4);
    p.whole.rotation = 4 * a * f;
    p.whole.offset.y = 0.03f * a * std::fabs(f);
    // The tilt scales with the amplitude, but the shake of 4 degrees around it does not.
    p.Part(R::Head).rotation = 12 * a + 4 * f;
    p.Part(R::Mouth).scale = {1.2f, 1.2f + 0.35f * std::fabs(f)};
    p.Part(R::Eyes).scale.y = 0.45f;
    Arms(p, 25 * a + 10 * f, 25 * a - 10 * f);
}
void Talk(float u, bool, float a, CharacterPose& p) {
    p.Part(R::Mouth).scale = {1, 1 + 0.5f * a * std::fabs(Wave(u, 3))};
    p.Part(R::Head).rotation = 4 * a * Wave(u, 2);
    // Shifted to 0..1 so the arm gestures between rest and 35 degrees and never swings below rest.
    p.Part(R::ArmR).rotation = 35 * a * (Wave(u) + 1) / 2;
    p.whole.scale.y = 1 + 0.01f * Wave(u, 3);
    Blink(u, p);
}
void WaveHand(float u, bool, float a, CharacterPose& p) {
    p.Part(R::ArmR).rotation = (120 + 25 * Wave(u, 2)) * a;
    p.Part(R::Head).rotation = 6 * a * Wave(u);
    p.whole.rotation = -3 * a;
    Blink(u, p);
}
void Nod(float u, bool, float a, CharacterPose& p) {
    // Folding and negating the wave lets the head only dip from rest, four times per cycle.
    p.Part(R::Head).rotation = -12 * a * std::fabs(Wave(u, 2));
    p.Part(R::Head).offset.y = -0.02f * a * std::fabs(Wave(u, 2));
}
void Eat(float u, bool, float a, CharacterPose& p) {
    float c = std::fabs(Wave(u, 2));
    p.Part(R::Head).rotation = -15 * a * c;
    // The mouth opens to 1.5 when c is 0 and the arms are up, and closes to 0.6 when c is 1 and
    // they are down.
    p.Part(R::Mouth).scale = {1 + 0.2f * c, 1 - 0.4f * c + 0.5f * (1 - c)};
    Arms(p, 70 * a * (1 - c), 70 * a * (1 - c));
    p.whole.scale.y = 1 + 0.02f * c;
    p.Part(R::Prop).offset.y = 0.1f * a * (1 - c);
}
void Walk(float u, bool, float a, CharacterPose& p) {
    float s = Wave(u);
    p.Part(R::LegL).rotation = 22 * a * s;
    p.Part(R::LegR).rotation = -22 * a * s;
    // Arms mirrors the left side, so equal values swing the arms in opposite senses: at s = 1 the
    // left turns +18 and the right -18.
    Arms(p, -18 * a * s, -18 * a * s);
    p.whole.offset.y = 0.03f * a * std::fabs(s);
    p.whole.rotation = 2 * a * Wave(u, 2);
    p.Part(R::Tail).rotation = 12 * a * s;
}
void Run(float u, bool, float a, CharacterPose& p) {
    float s = Wave(u);
    p.Part(R::LegL).rotation = 40 * a * s;
    p.Part(R::LegR).rotation = -40 * a * s;
    Arms(p, -35 * a * s, -35 * a * s);
    p.whole.offset.y = 0.07f * a * std::fabs(s);
    p.whole.rotation = -8 * a;
    // Takes back half of the body's steady 8 degree lean.
    p.Part(R::Head).rotation = 4 * a;
    p.Part(R::Tail).rotation = 20 * a * s;
}
void Flail(float u, bool, float a, CharacterPose& p) {
    float s = Wave(u, 2);
    Arms(p, (110 + 40 * s) * a, (110 - 40 * s) * a);
    p.Part(R::LegL).rotation = 25 * a * s;
    p.Part(R::LegR).rotation = -25 * a * s;
    p.whole.rotation = 5 * a * Wave(u);
    p.Part(R::Mouth).scale = {1.1f, 1.4f};
    p.Part(R::Eyes).scale = {1.2f, 1.2f};
}
void Lunge(float u, bool, float a, CharacterPose& p) {
    // Wind back a little, strike forward, recover.
    float k = u < 0.3f ? -0.4f * Bump(u / 0.6f) : Bump((u - 0.3f) / 0.7f);
    p.whole.offset.x = 0.3f * a * k;
    p.whole.rotation = -12 * a * k;
    // k is negative during the wind-back, so the clamp keeps this arm and the prop at rest until
    // the strike.
    p.Part(R::ArmR).rotation = 70 * a * std::max(0.0f, k);
    p.Part(R::ArmL).rotation = -20 * a * k;
    p.Part(R::Head).rotation = -5 * a * k;
    p.Part(R::Prop).rotation = -60 * a * std::max(0.0f, k);
}
void Throw(float u, bool, float a, CharacterPose& p) {
    // Wind up over the shoulder, swing through past the hip, come back.
    float arm = u < 0.4f ? 130 * Settle(u / 0.4f) : 130 - 160 * Settle((u - 0.4f) / 0.3f);
    // The swing ends at 130 - 160 = -30 degrees, and this return starts from the same angle, so
    // the arm does not jump at 0.7.
    if (u > 0.7f)
        arm = -30 * (1 - Settle((u - 0.7f) / 0.3f));
    p.Part(R::ArmR).rotation = arm * a;
    p.whole.rotation = (u < 0.4f ? 8 * Settle(u / 0.4f) : -8 * Bump((u - 0.4f) / 0.6f)) * a;
    p.whole.offset.x = 0.05f * a * Bump((u - 0.3f) / 0.5f);
    // Uses the arm's angle so that the prop turns along with the hand.
    p.Part(R::Prop).rotation = arm * a;
}
void Recoil(float u, bool, float a, CharacterPose& p) {
    // Starts near full strength at once and fades fast, to about 0.37 at u = 0.1. Subtracting the
    // value at u = 1 makes the end exactly rest.
    float k = std::exp(-10 * u) - std::exp(-10.0f);
    p.whole.offset.x = -0.08f * a * k;
    p.whole.rotation = 7 * a * k;
    p.whole.scale = {1 + 0.04f * k, 1 - 0.03f * k};
    p.Part(R::Prop).scale = {1 + 0.4f * k, 1 + 0.4f * k};
}
void Flinch(float u, bool, float a, CharacterPose& p) {
    // Three swings under an envelope that is zero at both ends, so the shudder grows from rest and
    // returns to it.
    float k = Bump(u) * std::cos(kTau * u * 3);
    p.whole.offset.x = -0.05f * a * k;
    p.whole.rotation = 8 * a * k;
    p.Part(R::Eyes).scale.y = 0.3f;
    p.Part(R::Head).rotation = 10 * a * k;
}
/// Shared sad posture; `p` 0..1 how far down.
void Sad(CharacterPose& pose, float p, float a) {
    // Everything but the arms is assigned, not added, so callers must run this first and put their
    // own changes on top.
    pose.Part(R::Head).rotation = -18 * a * p;
    pose.Part(R::Head).offset.y = -0.06f * a * p;
    pose.whole.scale = {1 + 0.04f * p, 1 - 0.1f * a * p};
    Arms(pose, -12 * a * p, -12 * a * p);
    pose.Part(R::Mouth).scale = {1, 1 - 0.4f * p};
    pose.Part(R::Eyes).offset.y = -0.02f * p;
    pose.Part(R::Tail).rotation = -25 * a * p;
}
void Slump(float u, bool once, float a, CharacterPose& p) {
    // A one-shot sinks during the first 60 percent and stays down. A loop is fully down from the
    // start, or it would stand up again at each repeat.
    float down = once ? Settle(u / 0.6f) : 1;
    Sad(p, down, a);
    p.whole.rotation = (once ? 3 * Bump(u) : 3 * Wave(u)) * a;
}
void Shake(float u, bool once, float a, CharacterPose& p) {
    Sad(p, once ? Settle(u / 0.3f) : 1, a);
    // Added to the drooped head. In a one-shot the factor 1 - u fades the shaking out, leaving the
    // head at the sad angle.
    p.Part(R::Head).rotation += 14 * a * Wave(u, 3) * (once ? 1 - u : 1);
}
void Cry(float u, bool once, float a, CharacterPose& p) {
    Sad(p, once ? Settle(u / 0.3f) : 1, a);
    float sob = Wave(u, 6);
    p.whole.offset.y = 0.015f * a * sob;
    p.Part(R::Eyes).scale = {1.1f, 0.45f};
    // Adds to the lowered arms from Sad: fully down at amplitude 1 this gives -12 + 60 = 48
    // degrees.
    Arms(p, 60 * a, 60 * a); // hands to the face
    p.Part(R::Mouth).scale = {1.2f, 0.5f + 0.2f * std::fabs(sob)};
}
void Die(float u, bool once, float a, CharacterPose& p) {
    // With k fixed at 1 a loop no longer depends on u and simply holds the lying pose.
    float k = once ? Settle(u) : 1;
    p.whole.rotation = 90 * a * k;
    p.whole.offset = {-0.05f * k, -0.1f * k};
    p.whole.scale = {1, 1 - 0.05f * k};
    p.Part(R::Eyes).scale.y = 1 - 0.85f * k;
    Arms(p, 30 * k, 30 * k);
    p.Part(R::Mouth).scale = {1, 1 - 0.5f * k};
}
void Fall(float u, bool once, float a, CharacterPose& p) {
    // The tumble takes the first 70 percent of a one-shot and the landing squash the rest. A loop
    // has both at 1 and stays landed.
    float k = once ? Clamp01(u / 0.7f) : 1;
    float land = once ? Clamp01((u - 0.7f) / 0.3f) : 1;
    // Ends three quarters of a turn clockwise, the same orientation as 90 degrees
    // counter-clockwise.
    p.whole.rotation = -270 * a * Settle(k);
    p.whole.offset.y = 0.25f * a * Bump(k) - 0.12f * land;
    p.whole.scale = {1 + 0.1f * land, 1 - 0.2f * land};
    p.Part(R::Eyes).scale.y = 1 - 0.85f * land;
    Arms(p, 90 * Bump(k), 90 * Bump(k));
}
void Spin(float u, bool, float a, CharacterPose& p) {
    // Only the amplitude's sign counts here: a partial turn would not end in the starting
    // orientation, so the size affects just the hop below.
    p.whole.rotation = 360 * u * (a >= 0 ? 1 : -1);
    p.whole.offset.y = 0.08f * std::fabs(a) * Bump(u);
}
void Pop(float u, bool once, float a, CharacterPose& p) {
    // Grows in with an overshoot, then breathes.
    if (once || u < 0.4f) {
        float t = Clamp01(u / 0.4f), c1 = 1.70158f, v = t - 1;
        // Runs from 0 at v = -1 to 1 at v = 0, with a peak of about 1.1 near u = 0.23. The clamp
        // then keeps a one-shot at 1.
        float s = 1 + (c1 + 1) * v * v * v + c1 * v * v;
        p.whole.scale = {s, s};
    } else {
        // Stretches the remaining 60 percent to a full breath, which begins at scale 1 where the
        // growth ended. A loop grows in anew each cycle.
        Breathe((u - 0.4f) / 0.6f, false, a, p);
    }
}
// Leaves the rest pose that Evaluate prepared.
void Hold(float, bool, float, CharacterPose&) {}

struct Entry {
    const char* name;
    Motion fn;
};
constexpr Entry kMotions[] = {
    {"idle", Breathe}, {"breathe", Breathe}, {"bob", Bob},       {"look", Look},     {"peck", Peck},
    {"sit", Sit},      {"sleep", Sleep},     {"jump", Jump},     {"cheer", Cheer},   {"dance", Dance},
    {"flap", Flap},    {"laugh", Laugh},     {"talk", Talk},     {"wave", WaveHand}, {"nod", Nod},
    {"eat", Eat},      {"walk", Walk},       {"run", Run},       {"flail", Flail},   {"lunge", Lunge},
    {"throw", Throw},  {"recoil", Recoil},   {"flinch", Flinch}, {"slump", Slump},   {"shake", Shake},
    {"cry", Cry},      {"die", Die},         {"fall", Fall},     {"spin", Spin},     {"pop", Pop},
    {"hold", Hold},
};

// The match is exact, including case. The pointer refers to the constant table, so it stays valid.
const Entry* Find(const std::string& name) {
    for (auto& e : kMotions)
        if (name == e.name)
            return &e;
    return nullptr;
}

PartPose LerpPart(const PartPose& a, const PartPose& b, float t) {
    // Angles blend as plain numbers, not along the shorter way round: halfway between 0 and 360 is
    // 180.
    return {Vec2::Lerp(a.offset, b.offset, t), eng::Lerp(a.rotation, b.rotation, t),
            Vec2::Lerp(a.scale, b.scale, t)};
}

} // namespace

CharacterPose CharacterPose::Lerp(const CharacterPose& a, const CharacterPose& b, float t) {
    CharacterPose out;
    out.whole = LerpPart(a.whole, b.whole, t);
    for (size_t i = 0; i < out.parts.size(); ++i)
        out.parts[i] = LerpPart(a.parts[i], b.parts[i], t);
    return out;
}

bool ProceduralMotion::Exists(const std::string& motion) {
    return Find(motion) != nullptr;
}

bool ProceduralMotion::Evaluate(const std::string& motion, float u, bool once, float amplitude,
                                CharacterPose& out) {
    const Entry* e = Find(motion);
    // Returns before `out` is touched, so the caller's pose survives an unknown name.
    if (!e)
        return false;
    out = CharacterPose{};
    // Progress is clamped, not wrapped, so u = 1 gives a one-shot's final pose instead of its
    // first.
    e->fn(Clamp01(u), once, amplitude, out);
    return true;
}

std::vector<std::string> ProceduralMotion::Names() {
    std::vector<std::string> out;
    for (auto& e : kMotions)
        out.push_back(e.name);
    return out;
}

bool ProceduralMotion::ParseRole(const std::string& text, PartRole& out) {
    static const std::pair<const char*, PartRole> roles[] = {
        {"body", R::Body}, {"head", R::Head}, {"armL", R::ArmL},  {"armR", R::ArmR},
        {"legL", R::LegL}, {"legR", R::LegR}, {"eyes", R::Eyes},  {"mouth", R::Mouth},
        {"tail", R::Tail}, {"prop", R::Prop}, {"other", R::Other}};
    // On failure `out` keeps its value, so a caller can preset a default.
    for (auto& [n, r] : roles)
        if (text == n) {
            out = r;
            return true;
        }
    return false;
}

} // namespace eng
