#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

namespace eng {
class Animator;
class Collider2D;
class GameObject;
class Image;
class ParticleSystem;
class SkeletonAnimation;
} // namespace eng

/// Leave the sleeping cat alone: a clock turns once in clockSetTime seconds and the level is won
/// when it has; any tap on the level before that wakes the cat and loses. The root needs a
/// collider covering the play area.
class Level20 : public LevelMapBase, public eng::IPointerClickHandler {
public:
    eng::Ref<eng::SkeletonAnimation> catAnim;
    /// Plays "lv91" when the clock stops.
    eng::Ref<eng::Animator> clockCanvas;
    /// The clock hand, turned clockwise about its own origin.
    eng::Ref<eng::GameObject> clockKim;
    eng::Ref<eng::Image> slider;
    eng::Ref<eng::GameObject> xObj;
    /// Seconds of game time the clock runs.
    float clockSetTime = 5;
    eng::Ref<eng::ParticleSystem> winEff;
    eng::Ref<eng::ParticleSystem> loseEff;
    /// The root's own collider, taken at start: the area that takes the taps.
    eng::Ref<eng::Collider2D> collider;

    void Start() override;
    void OnPointerClick(eng::PointerEventData& e) override;
    static void Reflect(eng::Fields<Level20>& f);

    /// Seconds between clock steps.
    static constexpr float kStep = 0.005f;

private:
    void Tick();
    void Stop();

    /// Steps turned so far, and the fraction of a step of game time not yet turned.
    int steps_ = 0;
    float owed_ = 0;
    float angle_ = 0;
};
