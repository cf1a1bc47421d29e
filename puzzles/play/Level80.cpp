/*
 * Runs a rubbing level through three states. Start sets PREPARE, the first held frame moves on to
 * PLAYING, and from then on Update stamps at the pointer in each held frame and then looks at how
 * much paint is left. Stamp turns screen points into the world position, size and angle of the
 * shape to cut out.
 */
#include "puzzles/play/Level80.h"

#include "engine/anim/DestructibleSprite.h"
#include "engine/anim/StampShape.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/LevelPointer.h"

#include <algorithm>
#include <cmath>

ML_REGISTER_COMPONENT(Level80, LevelMapBase);

void Level80::Reflect(eng::Fields<Level80>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("destructible", &Level80::destructible);
    f.Add("StampTex", &Level80::StampTex);
    f.Add("winEffect", &Level80::winEffect);
}

void Level80::Start() {
    SwitchToPrepareMode();
}

void Level80::SwitchToPrepareMode() {
    state = Lv80State::PREPARE;
}

void Level80::SwitchToPlayMode() {
    state = Lv80State::PLAYING;
}

void Level80::SwitchToEndMode(bool isWin) {
    state = Lv80State::END;
    DragLevelKit::Play(winEffect);
    if (isWin && gameState == GameState::Playing)
        LevelComplete(false, AudioType::Win);
}

void Level80::Update() {
    if (state == Lv80State::PREPARE) {
        // The first held frame only starts the rubbing.
        if (LevelPointer::HeldOn(gameObject))
            SwitchToPlayMode();
        return;
    }
    if (state != Lv80State::PLAYING || gameState != GameState::Playing)
        return;
    if (LevelPointer::HeldOn(gameObject)) {
        eng::Vec2 p = eng::Input::MousePosition();
        // Both ends are the same point, so this cuts one unrotated spot of size 1 by 1.
        Stamp(p, p);
        DragLevelKit::Sound(AudioType::StampClip);
    }
    // Checked in frames without a touch as well, so the win does not depend on the finger still
    // being down.
    if (eng::DestructibleSprite* d = destructible.Get())
        if (d->RemainingAlphaFraction() < 0.05f)
            SwitchToEndMode(true);
}

void Level80::Stamp(eng::Vec2 from, eng::Vec2 to) {
    eng::Camera* cam = eng::Camera::Main();
    if (!cam)
        return;
    float angle = 0;
    eng::Vec2 d = to - from;
    // The angle is measured from straight up and negated: a stroke to the right, d = (1, 0), gives
    // atan2(1, 0), 90 degrees, and so -90. Equal points have no direction and keep 0.
    if (!(from == to))
        angle = -std::atan2(d.x, d.y) * 57.29578f;
    eng::Vec2 a = cam->ScreenToWorldPoint(eng::Vec3(from, 0)).xy();
    eng::Vec2 b = cam->ScreenToWorldPoint(eng::Vec3(to, 0)).xy();
    eng::Vec2 centre = (a + b) * 0.5f;
    // The length has a floor of 1: ends 0.4 apart give 1, ends 3 apart give 3.
    eng::Vec2 size{1, std::max(1.0f, eng::Vec2::Distance(a, b))};
    eng::StampShape shape = StampTex ? eng::StampShape::FromSprite(*StampTex) : eng::StampShape::Circle();
    eng::DestructibleSprite::StampAll(shape, centre, size, angle, 1, -1);
}
