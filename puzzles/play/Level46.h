#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <memory>

namespace eng {
class Image;
class ParticleSystem;
class SkeletonAnimation;
class Template;
} // namespace eng

class ObjectPoolingManager;
class Q46PlayerController;

/// The gun fires a pooled bullet each time its animation completes; every bullet that reaches the
/// zombie takes one point of its health, and the last one wins. What stands in the way is the
/// template's business.
class Level46 : public LevelMapBase {
public:
    /// Hits the zombie takes.
    int32_t health = 3;
    eng::Ref<ObjectPoolingManager> poolObj;
    std::shared_ptr<eng::Template> bulletPrefab;
    eng::Ref<eng::SkeletonAnimation> gunAnim;
    eng::Ref<eng::ParticleSystem> gunEff;
    /// Impulse given to each bullet, newton seconds.
    eng::Vec2 gunForce;
    eng::Ref<Q46PlayerController> playerController;
    eng::Ref<eng::Image> healthImg;
    eng::Ref<eng::ParticleSystem> collisionEff;
    eng::Ref<eng::ParticleSystem> winEff;
    int32_t currentHealth = 0;

    void CreateBullet();
    void OnCollision(eng::GameObject* bullet);

    void Start() override;
    static void Reflect(eng::Fields<Level46>& f);

private:
    static constexpr int kBulletType = 1;
};
