/*
 * Runs a timed balancing game in three phases: prepare, play and end. Start places the walls and
 * enters the prepare phase, the first drag starts play, and Tick counts leftTime down. Either Tick
 * reaching zero or the lose area's report calls SwitchToEndMode, where canDrag makes the first
 * outcome final. The drag handlers move the pad by the offset stored in diffPos and keep it within
 * edgePoint, which Start derives from the screen width.
 */
#include "puzzles/play/Level61.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/Q61DragController.h"
#include "puzzles/play/Q61LoseController.h"
#include "services/TimerHelper.h"

ML_REGISTER_COMPONENT(Level61, LevelMapBase);

void Level61::Reflect(eng::Fields<Level61>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("tutOb", &Level61::tutOb);
    f.Add("prepareImageTitle", &Level61::prepareImageTitle);
    f.Add("progressImg", &Level61::progressImg);
    f.Add("leftCollider", &Level61::leftCollider);
    f.Add("rightCollider", &Level61::rightCollider);
    f.Add("dogObjects", &Level61::dogObjects);
    f.Add("tObject", &Level61::tObject);
    f.Add("losecollider", &Level61::losecollider);
    f.Add("winEffect", &Level61::winEffect);
    f.Add("loseEffect", &Level61::loseEffect);
    f.Add("xObj", &Level61::xObj);
    f.Add("timeCount", &Level61::timeCount);
}

void Level61::Start() {
    draged = false;
    canDrag = true;
    leftTime = timeCount;
    owed_ = 0;
    // The walls stand at the screen's sides, whatever its shape.
    if (eng::Camera* cam = eng::Camera::Main()) {
        int w = eng::Screen::Width();
        // Only the difference of the two points counts: from -(w / 2) to w / 2 is one screen
        // width, so the camera's own x cancels out. With xL = -10.8 and xC = 0 the walls stand at
        // -5.4 and 5.4, and edgePoint is 4.4. Without a main camera edgePoint is not set here.
        float xL = cam->ScreenToWorldPoint(eng::Vec3(static_cast<float>(-(w / 2)), 0, 0)).x;
        float xC = cam->ScreenToWorldPoint(eng::Vec3(static_cast<float>(w / 2), 0, 0)).x;
        if (eng::BoxCollider2D* l = leftCollider.Get()) {
            l->transform().SetPosition(eng::Vec2((xL - xC) * 0.5f, 0));
            if (eng::BoxCollider2D* r = rightCollider.Get())
                r->transform().SetPosition(eng::Vec2(-l->transform().Position().x, 0));
        }
        edgePoint = (xC - xL) * 0.5f - 1;
    }
    SwitchToPrepareMode();
}

void Level61::SwitchToPrepareMode() {
    if (eng::Image* img = progressImg.Get())
        DragLevelKit::Show(img->gameObject->Parent(), false);
    DragLevelKit::Show(prepareImageTitle, true);
    timeCount = 10;
    // Kinematic bodies ignore gravity, which keeps the dogs hanging until SwitchToPlayMode makes
    // them dynamic.
    for (auto& dog : dogObjects)
        if (dog)
            if (auto* rb = dog->GetComponent<eng::Rigidbody2D>())
                rb->SetBodyType(eng::RigidbodyType2D::Kinematic);
}

void Level61::SwitchToPlayMode() {
    if (eng::Image* img = progressImg.Get()) {
        DragLevelKit::Show(img->gameObject->Parent(), true);
        img->fillAmount = 1;
    }
    DragLevelKit::Show(prepareImageTitle, false);
    DragLevelKit::Show(tutOb, false);
    for (auto& dog : dogObjects)
        if (dog)
            if (auto* rb = dog->GetComponent<eng::Rigidbody2D>())
                rb->SetBodyType(eng::RigidbodyType2D::Dynamic);
    if (Q61DragController* pad = tObject.Get())
        pad->SetDragCallback([this](const eng::Collision2D& c) { OnPadHit(c); });
    if (Q61LoseController* lose = losecollider.Get())
        lose->SetCollisionCallback([this](const std::string&) { SwitchToEndMode(false); });
    // Killing the old timer first keeps two of them from running Tick side by side.
    TimerHelper::KillTimer(timerID);
    timerID = TimerHelper::SetRepeatTimer([this] { Tick(); }, 0.01f);
}

// The first call clears canDrag, so a later report, such as a dog falling after the time ran out,
// changes nothing. Dragging and the timer stop even when the level has already ended some other
// way; only the win or loss is then skipped.
void Level61::SwitchToEndMode(bool isWin) {
    if (!canDrag)
        return;
    canDrag = false;
    isDragging = false;
    if (eng::Image* img = progressImg.Get())
        DragLevelKit::Show(img->gameObject->Parent(), false);
    TimerHelper::KillTimer(timerID);
    timerID = -1;
    if (gameState != GameState::Playing)
        return;
    if (isWin) {
        DragLevelKit::Play(winEffect);
        LevelComplete(false, AudioType::Win);
    } else {
        DragLevelKit::Show(xObj, true);
        LevelLose();
    }
}

void Level61::OnPadHit(const eng::Collision2D& collision) {
    // The dog is recognised by name, so another object with the same name would be kicked too.
    if (!canDrag || dogObjects.empty() || !dogObjects[0] || !collision.gameObject ||
        collision.gameObject->name != dogObjects[0]->name)
        return;
    DragLevelKit::Sound(AudioType::Pong);
    if (eng::Rigidbody2D* rb = collision.gameObject->GetComponent<eng::Rigidbody2D>()) {
        // b starts at 2, so the kick always points up: a = -1 and b = 3 give a force of (-10, 30).
        int a = eng::Random::Range(-2, 2), b = eng::Random::Range(2, 5);
        rb->AddForce(eng::Vec2(static_cast<float>(a), static_cast<float>(b)) * 10, eng::ForceMode2D::Force);
    }
    if (Q61DragController* pad = tObject.Get())
        if (auto* anim = pad->gameObject->GetComponent<eng::Animator>())
            anim->Play("BoucingPadAnim");
}

void Level61::Tick() {
    // Timers fire at most once a frame: take off every 0.01 s of game time that has passed, so the
    // play lasts timeCount seconds and not a hundred frames a second.
    owed_ += eng::Time::deltaTime;
    // A frame of 0.016 s takes one step and leaves 0.006; the next one brings 0.022, takes two
    // steps and leaves 0.002. The small tolerance lets a step through that rounding has left just
    // short of 0.01.
    while (leftTime > 0 && owed_ >= 0.01f - 1e-5f) {
        owed_ -= 0.01f;
        leftTime -= 0.01f;
    }
    // Repeated float subtraction need not land exactly on 0, so a remainder of 1e-4 or less counts
    // as time up.
    if (leftTime > 1e-4f) {
        if (eng::Image* img = progressImg.Get())
            img->fillAmount = leftTime / timeCount;
        return;
    }
    TimerHelper::KillTimer(timerID);
    timerID = -1;
    if (Q61DragController* pad = tObject.Get()) {
        eng::GameObject* obj = pad->gameObject;
        float w = 1;
        if (auto* r = obj->GetComponent<eng::SpriteRenderer>())
            w = r->WorldBounds().w;
        eng::Vec3 p = obj->transform.Position();
        eng::Tweener::Move(obj, eng::Vec3(0, p.y, p.z), 0.25f);
        // edgePoint * 2 + 2 undoes the margin of 1 on each side and gives the full screen width.
        // With edgePoint 4.4, a pad 2.7 wide at scale 0.5 grows to 10.8 / 2.7 * 0.5 = 2. The test
        // on w avoids dividing by zero.
        if (w > 1e-4f)
            eng::Tweener::Scale(obj, (edgePoint * 2 + 2) / w * obj->transform.localScale.x, 0.25f);
    }
    SwitchToEndMode(true);
}

eng::Vec3 Level61::PointerWorld(const eng::PointerEventData& e) const {
    eng::Camera* cam = eng::Camera::Main();
    if (!cam)
        return {};
    eng::Vec3 w = cam->ScreenToWorldPoint(eng::Vec3(e.position, 0));
    return {w.x, w.y, 0};
}

void Level61::OnBeginDrag(eng::PointerEventData& e) {
    if (!canDrag || !(eng::Time::timeScale > 0) || gameState != GameState::Playing)
        return;
    if (!draged)
        SwitchToPlayMode();
    draged = true;
    isDragging = true;
    // Keeping the offset stops the pad from jumping to the finger: grabbed at x 2 with the pad at
    // 0.5, it goes to 1.5 when the finger reaches 3.
    if (Q61DragController* pad = tObject.Get())
        diffPos = PointerWorld(e) - pad->transform().Position();
}

// Only x follows the pointer. With edgePoint 4.4 and the pad at 3, a step to 5 leaves it at 3, not
// at 4.4.
void Level61::OnDrag(eng::PointerEventData& e) {
    if (!canDrag || !isDragging || gameState != GameState::Playing)
        return;
    Q61DragController* pad = tObject.Get();
    if (!pad)
        return;
    float d = PointerWorld(e).x - diffPos.x;
    // A step past the edge leaves the pad where it is.
    if (d < -edgePoint || d > edgePoint)
        return;
    eng::Vec3 p = pad->transform().Position();
    pad->transform().SetPosition(eng::Vec3(d, p.y, p.z));
}

// Releasing stops only the pad; the countdown and the dogs go on.
void Level61::OnEndDrag(eng::PointerEventData&) {
    isDragging = false;
}
