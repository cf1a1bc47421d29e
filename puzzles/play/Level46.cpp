/*
 * Runs a shooting loop driven by two callbacks that Start installs. The gun's animation calls
 * CreateBullet, which takes a bullet from the pool and pushes it off. The zombie's collision
 * report calls OnCollision, which takes a health point, refreshes the bar and gives the bullet
 * back for reuse. When currentHealth reaches 0 the zombie is switched off and the level is won.
 */
#include "puzzles/play/Level46.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/ObjectPoolingManager.h"
#include "puzzles/play/Q46PlayerController.h"

ML_REGISTER_COMPONENT(Level46, LevelMapBase);

void Level46::Reflect(eng::Fields<Level46>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("health", &Level46::health);
    f.Add("poolObj", &Level46::poolObj);
    f.Add("bulletPrefab", &Level46::bulletPrefab);
    f.Add("gunAnim", &Level46::gunAnim);
    f.Add("gunEff", &Level46::gunEff);
    f.Add("gunForce", &Level46::gunForce);
    f.Add("playerController", &Level46::playerController);
    f.Add("healthImg", &Level46::healthImg);
    f.Add("collisionEff", &Level46::collisionEff);
    f.Add("winEff", &Level46::winEff);
}

void Level46::Start() {
    DragLevelKit::Sound(AudioType::ZombieStart);
    currentHealth = health;
    if (eng::Image* bar = healthImg.Get())
        bar->fillAmount = 1;
    // Registered before the gun's callback is set, so the first CreateBullet finds its bullet type
    // in the pool.
    if (ObjectPoolingManager* pool = poolObj.Get())
        pool->RegisterPool(kBulletType, bulletPrefab);
    if (eng::SkeletonAnimation* gun = gunAnim.Get())
        gun->AnimationState().Complete = [ref = eng::Ref<Level46>(this)](eng::TrackEntry&) {
            if (Level46* level = ref.Get(); level && level->gameState == GameState::Playing)
                level->CreateBullet();
        };
    if (Q46PlayerController* zombie = playerController.Get())
        zombie->SetCollisionCallback([ref = eng::Ref<Level46>(this)](eng::GameObject* bullet) {
            if (Level46* level = ref.Get())
                level->OnCollision(bullet);
        });
}

void Level46::CreateBullet() {
    ObjectPoolingManager* pool = poolObj.Get();
    if (!pool)
        return;
    eng::GameObject* bullet = pool->GetObject(kBulletType);
    if (!bullet)
        return;
    // A reused bullet may still carry speed from its last flight, and the impulse adds to it: with
    // mass 1, a push of (5, 0) on a leftover (2, 0) would give (7, 0). Zeroing first makes the
    // shots alike.
    if (auto* body = bullet->GetComponent<eng::Rigidbody2D>()) {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
        body->AddForce(gunForce, eng::ForceMode2D::Impulse);
    }
    DragLevelKit::Play(gunEff);
}

void Level46::OnCollision(eng::GameObject* bullet) {
    // A bullet already taken back (two reports in one step) or a zombie already beaten counts no more.
    if (!bullet || !bullet->ActiveSelf() || currentHealth <= 0 || gameState != GameState::Playing)
        return;
    currentHealth -= 1;
    // The casts avoid integer division: 2 of 3 points left fill 0.67 of the bar instead of 0.
    // health must be at least 1, since the guard above drops hits when currentHealth starts at 0.
    if (eng::Image* bar = healthImg.Get())
        bar->fillAmount = health > 0 ? static_cast<float>(currentHealth) / static_cast<float>(health) : 0;
    // The position is read before the bullet goes back to the pool.
    DragLevelKit::PlayAt(collisionEff, bullet->transform.Position());
    if (ObjectPoolingManager* pool = poolObj.Get())
        pool->ReturnObject(bullet, kBulletType);
    if (currentHealth > 0)
        return;
    DragLevelKit::Play(winEff);
    if (Q46PlayerController* zombie = playerController.Get())
        zombie->gameObject->SetActive(false);
    DragLevelKit::Sound(AudioType::ZombieDie);
    LevelComplete(false, AudioType::Win);
}
