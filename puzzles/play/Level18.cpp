/*
 * Runs the puzzle as a one-way sequence: the drawer's second callback releases the player's body,
 * Update watches for it to settle, and a contact with a matching name can lose the level first.
 * Start caches the body and skeleton that the later steps use, so without a player set the level
 * stays idle. The win and the loss each check isLose and gameState before acting, and both endings
 * go through overrides that also stop the drawing.
 */
#include "puzzles/play/Level18.h"

#include "engine/render/ParticleSystem.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/DrawLevelKit.h"
#include "puzzles/play/LinesDrawer.h"
#include "puzzles/play/Q18PlayerController.h"

ML_REGISTER_COMPONENT(Level18, LevelMapBase);

void Level18::Reflect(eng::Fields<Level18>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("drawLine", &Level18::drawLine);
    f.Add("player", &Level18::player);
    f.Add("checkObj", &Level18::checkObj);
    f.Add("winEff", &Level18::winEff);
    f.Add("dieAnim", &Level18::dieAnim);
}

void Level18::Start() {
    firstDrawed = false;
    isLose = false;
    lastVelocityY = 0;
    if (Q18PlayerController* p = player.Get()) {
        playerRb = p->gameObject->GetComponent<eng::Rigidbody2D>();
        playerAnim = p->gameObject->GetComponentInChildren<eng::SkeletonAnimation>(true);
        p->triggerCallback = [this](const std::string& name) { CheckTrigger(name); };
    }
    if (LinesDrawer* d = drawLine.Get())
        d->SetDrawCallback(nullptr, [this] { StartFall(); });
}

void Level18::StartFall() {
    // Only the first line may release the body; a later one would set it dynamic again and restart
    // the "loop" animation.
    if (firstDrawed)
        return;
    firstDrawed = true;
    DragLevelKit::Show(hintData.hintObj, false);
    if (eng::Rigidbody2D* rb = playerRb.Get())
        rb->SetBodyType(eng::RigidbodyType2D::Dynamic);
    if (eng::SkeletonAnimation* a = playerAnim.Get())
        a->AnimationState().SetAnimation(0, "loop", true);
}

void Level18::Update() {
    eng::Rigidbody2D* rb = playerRb.Get();
    if (!rb)
        return;
    float vy = rb->velocity().y;
    // A body just released also has zero speed, so the previous reading must be non-zero: readings
    // of 0, -3, 0 win on the third frame, while 0, 0 does nothing.
    if (rb->bodyType() == eng::RigidbodyType2D::Dynamic && !isLose && vy == 0 && lastVelocityY != 0 &&
        gameState == GameState::Playing) {
        rb->SetBodyType(eng::RigidbodyType2D::Kinematic);
        if (eng::SkeletonAnimation* a = playerAnim.Get())
            a->AnimationState().SetAnimation(0, "win2", true);
        DragLevelKit::Play(winEff);
        LevelComplete(false, AudioType::Win);
    }
    // Stored on winning and idle frames too, so the next Update compares two neighbouring frames.
    lastVelocityY = vy;
}

void Level18::CheckTrigger(const std::string& name) {
    eng::GameObject* deadly = checkObj.Get();
    if (!deadly || name != deadly->name || isLose || gameState != GameState::Playing)
        return;
    DragLevelKit::Sound(AudioType::FalseAnswer);
    // Set before LevelLose, so Update refuses a win from here on whatever the base class does with
    // gameState.
    isLose = true;
    // An empty list has no valid index to draw, so the player then keeps its current animation and
    // the level is still lost.
    if (eng::SkeletonAnimation* a = playerAnim.Get(); a && !dieAnim.empty())
        a->AnimationState().SetAnimation(0, dieAnim[eng::Random::Range(0, static_cast<int>(dieAnim.size()))],
                                         false);
    LevelLose();
}

void Level18::LevelComplete(bool forceShow, AudioType winSound) {
    LevelMapBase::LevelComplete(forceShow, winSound);
    DrawLevelKit::StopDrawing(gameObject);
}

void Level18::LevelLose() {
    LevelMapBase::LevelLose();
    DrawLevelKit::StopDrawing(gameObject);
}
