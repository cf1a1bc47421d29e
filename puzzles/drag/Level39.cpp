/*
 * Runs a catching game in which the count of caught objects decides the end. Start fills the
 * pool's register and measures how far the bag may slide; the first drag starts two generators,
 * each of which sets a timer for its own next drop. The bag passes what it touches to
 * CheckCollision, which changes `correct`, redraws the score and gives the object back to the
 * pool. The generators read the same count and the game state, and stop by themselves once the
 * round is over.
 */
#include "puzzles/drag/Level39.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/drag/DragPointer.h"
#include "puzzles/drag/ObjectPoolingManager.h"
#include "puzzles/drag/Q39PlayerController.h"
#include "services/TimerHelper.h"

#include <algorithm>

ML_REGISTER_COMPONENT(Level39, LevelMapBase);

void Level39::Reflect(eng::Fields<Level39>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("poolPrefabs", &Level39::poolPrefabs);
    f.Add("poolObj", &Level39::poolObj);
    f.Add("moneyBag", &Level39::moneyBag);
    f.Add("bomberEff", &Level39::bomberEff);
    f.Add("tutObj", &Level39::tutObj);
    f.Add("scoreCanvas", &Level39::scoreCanvas);
    f.Add("progressImg", &Level39::progressImg);
    f.Add("text", &Level39::text);
    f.Add("winEff", &Level39::winEff);
    f.Add("anim", &Level39::anim);
    f.Add("draCollider", &Level39::draCollider);
    f.Add("needCorrect", &Level39::needCorrect);
    f.Add("falseReduce", &Level39::falseReduce);
    f.Add("progressColor", &Level39::progressColor);
    f.Add("scorePerUnit", &Level39::scorePerUnit);
    f.Add("preScore", &Level39::preScore);
    f.Add("winAnimName", &Level39::winAnimName);
}

void Level39::Start() {
    draged = false;
    ObjectPoolingManager* pool = poolObj.Get();
    if (!pool)
        eng::Log::Error("Level39: poolObj is not set");
    for (const Q39PoolObject& entry : poolPrefabs)
        if (pool)
            pool->RegisterPool(entry.type, entry.prefab);
    // Generate reads entries 0 and 1, so with fewer than two OnBeginDrag does not start the
    // generators.
    if (poolPrefabs.size() < 2)
        eng::Log::Error("Level39: poolPrefabs needs two entries, has " + std::to_string(poolPrefabs.size()));
    correct = 0;
    // Half the visible width: the world x of two screen points one screen width apart.
    edgePoint = 0;
    if (eng::Camera* cam = eng::Camera::Main()) {
        // Only the distance between the two points counts, so it does not matter that the left one
        // lies off the screen. At a width of 1080 they are -540 and 540; if that spans 10 world
        // units, edgePoint is 10 * 0.5 - 1 = 4.
        int half = eng::Screen::Width() / 2;
        float left = cam->ScreenToWorldPoint(eng::Vec3(static_cast<float>(-half), 0, 0)).x;
        float right = cam->ScreenToWorldPoint(eng::Vec3(static_cast<float>(half), 0, 0)).x;
        edgePoint = (right - left) * 0.5f - 1;
    } else {
        eng::Log::Error("Level39: no main camera");
    }
    if (eng::Image* img = progressImg.Get())
        img->color = progressColor;
    ShowScore();
    if (Q39PlayerController* bag = moneyBag.Get())
        bag->collisionCallback = [this](eng::Collider2D* c) { CheckCollision(c); };
    else
        eng::Log::Error("Level39: moneyBag is not set");
}

void Level39::OnDestroy() {
    // Both timers' callbacks hold `this`, so a wait left running would call into a destroyed
    // level.
    TimerHelper::KillTimer(timerCollectID);
    TimerHelper::KillTimer(timerBomberID);
    LevelMapBase::OnDestroy();
}

void Level39::ShowScore() {
    // With 3 of 10 caught the bar is filled to 0.3. A needCorrect of 0 gives a full bar instead of
    // a division by zero.
    if (eng::Image* img = progressImg.Get())
        img->fillAmount = needCorrect > 0 ? static_cast<float>(correct) / static_cast<float>(needCorrect) : 1;
    if (eng::Text* t = text.Get())
        t->text = preScore + std::to_string(correct * scorePerUnit);
}

void Level39::OnBeginDrag(eng::PointerEventData& e) {
    Q39PlayerController* bag = moneyBag.Get();
    eng::Vec3 p;
    if (gameState != GameState::Playing || !bag || !DragPointer::ToWorld(e.pressPosition, p))
        return;
    // On the first drag only: a later one must not restart the generators, as each start drops an
    // object at once.
    if (!draged && poolPrefabs.size() >= 2) {
        DragLevelKit::Show(tutObj, false);
        DragLevelKit::Show(scoreCanvas, true);
        draged = true;
        Generate(0);
        Generate(1);
    }
    draged = true;
    isDragging = true;
    // The grip offset, taken from the point where the finger went down. Pressed at x 2 with the
    // bag at 0.5 it is 1.5, so a finger at 3 puts the bag at 1.5 and it does not jump to the
    // finger.
    diffPos = p - bag->transform().Position();
}

void Level39::OnDrag(eng::PointerEventData& e) {
    Q39PlayerController* bag = moneyBag.Get();
    eng::Vec3 p;
    if (!isDragging || gameState != GameState::Playing || !bag || !DragPointer::ToWorld(e.position, p))
        return;
    float x = p.x - diffPos.x;
    // A position past the edge is ignored, not clamped: with edgePoint 4, a move to 4.3 leaves the
    // bag where the last accepted move put it.
    if (x < -edgePoint || x > edgePoint)
        return;
    eng::Vec3 at = bag->transform().Position();
    bag->transform().SetPosition(eng::Vec3(x, at.y, at.z));
}

void Level39::OnEndDrag(eng::PointerEventData&) {
    isDragging = false;
}

void Level39::Generate(int generator) {
    // A reference to the member, so the new id lands in the field that OnDestroy kills.
    int32_t& timer = GeneratorTimer(generator);
    TimerHelper::KillTimer(timer);
    ObjectPoolingManager* pool = poolObj.Get();
    // Returning before a new timer is set ends this generator's chain.
    if (correct >= needCorrect || gameState != GameState::Playing || !pool)
        return;
    // If the pool gives nothing, this drop is skipped but the next wait is still set.
    if (eng::GameObject* obj = pool->GetObject(poolPrefabs[generator].type)) {
        obj->transform.localPosition = {eng::Random::Range(-edgePoint, edgePoint), 0, 0};
        // A reused object starts from rest like a new one, not at the speed it was caught with.
        if (auto* body = obj->GetComponent<eng::Rigidbody2D>()) {
            body->SetVelocity({0, 0});
            body->SetAngularVelocity(0);
        }
    }
    timer = TimerHelper::SetTimer([this, generator] { Generate(generator); }, eng::Random::Range(1.0f, 3.0f));
}

void Level39::CheckCollision(eng::Collider2D* collider) {
    ObjectPoolingManager* pool = poolObj.Get();
    if (!collider || !pool || gameState != GameState::Playing)
        return;
    eng::GameObject* obj = collider->gameObject;
    int type = pool->GetType(obj);
    // A negative type means the object is none of the pool's, so it is neither counted nor
    // returned.
    if (type < 0)
        return;
    if (type != 0) {
        DragLevelKit::Sound(AudioType::Bomber);
        // Read before the object goes back to the pool, so the effect plays where the bomb was
        // caught.
        DragLevelKit::PlayAt(bomberEff, obj->transform.Position());
        correct = std::max(0, correct - falseReduce);
    } else {
        DragLevelKit::Sound(AudioType::Connect);
        ++correct;
    }
    ShowScore();
    // The count climbs one coin at a time, so it meets needCorrect exactly and cannot jump over
    // it.
    if (correct == needCorrect) {
        if (eng::Collider2D* area = draCollider.Get())
            area->SetEnabled(false);
        isDragging = false;
        // Takes back the caught object along with those still falling, which is why this branch
        // returns before the single ReturnObject below.
        pool->ReturnAllObject();
        if (Q39PlayerController* bag = moneyBag.Get())
            if (eng::Animator* a = bag->anim.Get())
                a->gameObject->SetActive(false);
        DragLevelKit::Play(winEff);
        if (eng::SkeletonAnimation* a = anim.Get())
            a->AnimationState().SetAnimation(0, winAnimName, true);
        LevelComplete(false, AudioType::Win);
        return;
    }
    pool->ReturnObject(obj, type);
}
