#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Renderer.h"
#include "engine/render/Drawable.h"
#include "engine/render/Gradient.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace eng {

/// A burst of small pictures (sparkles, hearts, smoke) flying out of the object. Ranges are
/// [min, max] pairs drawn per particle through the game's random source, so seeded runs repeat.
/// Time is scaled game time: a paused game freezes its effects.
class ParticleSystem : public Renderer, public Drawable {
public:
    /// Picture of each particle; none draws small circles.
    std::shared_ptr<Sprite> sprite;
    bool playOnAwake = false;
    bool loop = false;
    float duration = 1;     ///< seconds one cycle emits for
    int burstCount = 20;    ///< particles emitted at once when a cycle starts
    float rateOverTime = 0; ///< further particles per second during a cycle
    int maxParticles = 200;
    Vec2 startLifetime{0.6f, 1.0f}; ///< seconds
    Vec2 startSpeed{1.5f, 3.0f};    ///< world units per second
    Vec2 startSize{0.2f, 0.4f};     ///< world units (the picture's larger side)
    Vec2 startRotation{0, 0};       ///< degrees
    Vec2 rotationSpeed{0, 0};       ///< degrees per second
    Color startColor = Color::White();
    /// Multiplies the colour over each particle's life, 0 at birth and 1 at death.
    Gradient colorOverLifetime = Gradient::Between(Color::White(), {1, 1, 1, 0});
    /// Size multiplier at birth and at death.
    Vec2 sizeOverLifetime{1, 1};
    /// Downward pull in units of 9.81 world units per second squared.
    float gravityModifier = 0;
    float direction = 90;    ///< degrees of the emission's centre line, 90 is up
    float spreadAngle = 360; ///< width of the emission cone, degrees
    float radius = 0;        ///< particles start anywhere within this distance of the object
    /// True: particles stay where they were born when the object moves; false: they move with it.
    bool worldSpace = true;

    void Play();
    /// Stops emitting; particles in flight live out their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    /// Emits `count` particles now.
    void Emit(int count);
    /// Emitting, or particles still in flight.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return int(particles_.size()); }
    /// Advances the effect by `dt` seconds (Update does this with the scaled frame time).
    void Simulate(float dt);

    Rect WorldBounds() const override;
    void Awake() override;
    void Update() override;
    void Draw(const RenderContext& context) override;
    static void Reflect(Fields<ParticleSystem>& f);

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 0.3f, rotation = 0, spin = 0;
    };
    Vec2 Origin() const;

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    Vec2 lastOrigin_;
};

} // namespace eng
