#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <cstdint>
#include <memory>

namespace eng {
class DestructibleSprite;
class ParticleSystem;
class Sprite;
} // namespace eng

enum class Lv80State : int32_t { PREPARE = 0, PLAYING = 1, END = 2 };

/// Rub the paint away: from the second frame of holding on, every held frame stamps StampTex out of
/// the paint under the finger; below 5 % of its opacity left the picture is uncovered and won.
class Level80 : public LevelMapBase {
public:
    Lv80State state = Lv80State::PREPARE;
    eng::Ref<eng::DestructibleSprite> destructible;
    /// The shape stamped out at each step (its outline, or a picture's own alpha).
    std::shared_ptr<eng::Sprite> StampTex;
    eng::Ref<eng::ParticleSystem> winEffect;

    void Start() override;
    void Update() override;

    void SwitchToPrepareMode();
    void SwitchToPlayMode();
    void SwitchToEndMode(bool isWin);
    /// Stamps along the screen points `from` to `to` (one spot when they are the same).
    void Stamp(eng::Vec2 from, eng::Vec2 to);

    static void Reflect(eng::Fields<Level80>& f);
};
