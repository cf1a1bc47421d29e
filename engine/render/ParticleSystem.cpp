/*
 * Emits, moves and draws short-lived particles on the CPU. Play starts a cycle with a burst, and
 * Update feeds frame time to Simulate, which moves particles, removes expired ones and then emits
 * new ones at the steady rate. Looping effects wrap the cycle clock and burst again. Positions are
 * stored in world units even when particles follow the emitter; in that mode the emitter's
 * movement since the last step is added to each of them.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace eng {

ML_REGISTER_COMPONENT(ParticleSystem, Renderer);

namespace {
constexpr float kGravity = 9.81f;
// Sorting the pair first means a range written as [max, min] works the same.
float Pick(Vec2 range) {
    return Random::Range(std::min(range.x, range.y), std::max(range.x, range.y));
}
} // namespace

void ParticleSystem::Reflect(Fields<ParticleSystem>& f) {
    f.Add("sprite", &ParticleSystem::sprite);
    f.Add("playOnAwake", &ParticleSystem::playOnAwake);
    f.Add("loop", &ParticleSystem::loop);
    f.Add("duration", &ParticleSystem::duration);
    f.Add("burstCount", &ParticleSystem::burstCount);
    f.Add("rateOverTime", &ParticleSystem::rateOverTime);
    f.Add("maxParticles", &ParticleSystem::maxParticles);
    f.Add("startLifetime", &ParticleSystem::startLifetime);
    f.Add("startSpeed", &ParticleSystem::startSpeed);
    f.Add("startSize", &ParticleSystem::startSize);
    f.Add("startRotation", &ParticleSystem::startRotation);
    f.Add("rotationSpeed", &ParticleSystem::rotationSpeed);
    f.Add("startColor", &ParticleSystem::startColor);
    f.Add("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    f.Add("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    f.Add("gravityModifier", &ParticleSystem::gravityModifier);
    f.Add("direction", &ParticleSystem::direction);
    f.Add("spreadAngle", &ParticleSystem::spreadAngle);
    f.Add("radius", &ParticleSystem::radius);
    f.Add("worldSpace", &ParticleSystem::worldSpace);
    f.Add("sortingOrder", &Renderer::sortingOrder);
}

Vec2 ParticleSystem::Origin() const {
    return gameObject ? transform().Position().xy() : Vec2{};
}

void ParticleSystem::Awake() {
    lastOrigin_ = Origin();
    if (playOnAwake)
        Play();
}

// Restarts the cycle clock but leaves particles already in flight, so repeated calls add burst
// upon burst up to maxParticles.
void ParticleSystem::Play() {
    emitting_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    lastOrigin_ = Origin();
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear)
        particles_.clear();
}

// Works whether or not the system is emitting. The cap counts living particles, and whatever does
// not fit is dropped, not postponed. The order and number of random draws decide what a seeded run
// shows, so adding or moving a draw changes its outcome.
void ParticleSystem::Emit(int count) {
    Vec2 origin = Origin();
    for (int i = 0; i < count && int(particles_.size()) < std::max(0, maxParticles); ++i) {
        Particle p;
        // The spread is split evenly around the centre line: direction 90 with spread 60 covers 60
        // to 120 degrees.
        float a = (direction + (Random::Value() - 0.5f) * spreadAngle) * kDeg2Rad;
        Vec2 dir{std::cos(a), std::sin(a)};
        // The square root spreads births evenly over the disc's area; a plain random radius would
        // crowd them at the centre.
        float r = radius > 0 ? radius * std::sqrt(Random::Value()) : 0;
        float b = Random::Value() * 2 * kPi;
        p.position = origin + Vec2{std::cos(b), std::sin(b)} * r;
        p.velocity = dir * Pick(startSpeed);
        // The lower limit keeps the age / lifetime division in Draw away from zero.
        p.lifetime = std::max(0.01f, Pick(startLifetime));
        p.size = std::max(0.0f, Pick(startSize));
        p.rotation = Pick(startRotation);
        p.spin = Pick(rotationSpeed);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0)
        return;
    if (!worldSpace) {
        // Particles ride along with the emitter.
        Vec2 origin = Origin(), shift = origin - lastOrigin_;
        for (Particle& p : particles_)
            p.position += shift;
        lastOrigin_ = origin;
    }
    Vec2 gravity{0, -gravityModifier * kGravity};
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already affects the movement of this same
        // step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Expired particles go before emission so that their places under maxParticles are free for
    // new ones. Particles born below are not aged until the next step.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!emitting_)
        return;
    cycleTime_ += dt;
    float emitFor = dt;
    // Only the part of the step inside the cycle emits at the steady rate. With duration 1, a step
    // of 0.1 from 0.95 reaches 1.05, so emitFor is 0.05.
    if (cycleTime_ >= duration) {
        emitFor -= cycleTime_ - duration;
        if (!loop)
            emitting_ = false;
    }
    if (rateOverTime > 0 && emitFor > 0) {
        // Fractions carry over between steps: at rate 10 and steps of 0.25 the first adds 2.5 and
        // emits 2, and the next reaches 3.0 and emits 3.
        rateCarry_ += rateOverTime * emitFor;
        int n = int(rateCarry_ + 1e-4f); // steps of 1/rate must not lose one to rounding
        rateCarry_ -= float(n);
        Emit(n);
    }
    // Only a looping system is still emitting here. A step longer than several cycles gives one
    // burst, not one for each, and the duration test keeps fmod from a zero divisor.
    if (emitting_ && cycleTime_ >= duration && duration > 0) {
        // Next cycle of a looping effect.
        cycleTime_ = std::fmod(cycleTime_, duration);
        Emit(burstCount);
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime);
}

Rect ParticleSystem::WorldBounds() const {
    if (particles_.empty())
        return {};
    Vec2 lo = particles_[0].position, hi = lo;
    float pad = 0;
    for (const Particle& p : particles_) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
        // A whole size is used as margin although a square's corner reaches only about 0.71 of its
        // side from the centre, so rotated pictures stay inside the bounds.
        pad = std::max(pad, p.size * std::max(std::fabs(sizeOverLifetime.x), std::fabs(sizeOverLifetime.y)));
    }
    return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

void ParticleSystem::Draw(const RenderContext& ctx) {
    if (particles_.empty())
        return;
    RenderDevice& dev = ctx.device;
    Texture tex = sprite ? sprite->GetTexture(dev) : Texture();
    // The picture's larger side is the particle's size.
    Vec2 shape{1, 1};
    if (sprite && sprite->pixelSize.x > 0 && sprite->pixelSize.y > 0) {
        // A 200 by 100 picture becomes 1 by 0.5, which keeps its proportions.
        float m = std::max(sprite->pixelSize.x, sprite->pixelSize.y);
        shape = {sprite->pixelSize.x / m, sprite->pixelSize.y / m};
    }
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Color c = startColor * colorOverLifetime.Evaluate(t);
        float size = p.size * Lerp(sizeOverLifetime.x, sizeOverLifetime.y, t);
        if (c.a <= 0 || size <= 0)
            continue;
        // Maps a unit square centred on the origin to the particle's size, angle and place, then
        // to the screen. All three ways of drawing below use that unit square or the circle inside
        // it.
        Mat3 xf = ctx.worldToScreen * Mat3::TRS(p.position, p.rotation, {size * shape.x, size * shape.y});
        if (tex) {
            Vec2 q[4] = {xf.Apply({-0.5f, -0.5f}), xf.Apply({0.5f, -0.5f}), xf.Apply({0.5f, 0.5f}),
                         xf.Apply({-0.5f, 0.5f})};
            dev.DrawTextureQuad(tex, q, c);
        } else if (sprite && sprite->kind == Sprite::Kind::Rect) {
            // Shape sprites have no texture. A Rect is filled as a rectangle; the remaining cases,
            // including no sprite at all, become circles.
            dev.FillRect({-0.5f, -0.5f, 1, 1}, c, xf);
        } else {
            dev.FillCircle({0, 0}, 0.5f, c, xf);
        }
    }
}

} // namespace eng
