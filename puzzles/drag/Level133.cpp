/*
 * Turns sideways drags and taps into one clamped number, shown as the width and tint of a bar.
 * Both kinds of input end in SetPinValue, which alone decides the win, so there is no separate
 * check elsewhere. Dragging needs OnBeginDrag first, because it records the grab offset and sets
 * the flag that OnDrag tests.
 */
#include "puzzles/drag/Level133.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/drag/DragPointer.h"

ML_REGISTER_COMPONENT(Level133, LevelMapBase);

void Level133::Reflect(eng::Fields<Level133>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("maxPinValue", &Level133::maxPinValue);
    f.Add("maxColor", &Level133::maxColor);
    f.Add("minPinValue", &Level133::minPinValue);
    f.Add("minColor", &Level133::minColor);
    f.Add("valuePerTap", &Level133::valuePerTap);
    f.Add("pinSprite", &Level133::pinSprite);
    f.Add("anim", &Level133::anim);
    f.Add("dragCollider", &Level133::dragCollider);
}

// With a range of 0 to 1, -0.2 becomes 0, exactly 1 is kept without winning, and 1.05 becomes 1
// and wins. Once play is over, a value above the maximum is only clamped, so the win does not fire
// twice.
void Level133::SetPinValue(float v) {
    pinValue = v;
    if (v < minPinValue) {
        pinValue = minPinValue;
    } else if (v > maxPinValue && gameState == GameState::Playing) {
        pinValue = maxPinValue;
        if (eng::SkeletonAnimation* a = anim.Get())
            a->AnimationState().SetAnimation(0, "win", true);
        if (eng::Collider2D* c = dragCollider.Get())
            c->SetEnabled(false);
        // Ends the drag from inside, so pointer moves that still arrive are ignored.
        isDraging = false;
        LevelComplete(false, AudioType::Win);
    } else if (v > maxPinValue) {
        pinValue = maxPinValue;
    }
    if (eng::SpriteRenderer* bar = pinSprite.Get()) {
        bar->transform().localScale = {pinValue, 0.52f};
        // Tint follows the distance from the minimum. If red goes from 0 to 1 over a range of 2,
        // the rate is 0.5, and a value 0.5 above the minimum gives red 0.25.
        float d = pinValue - minPinValue;
        bar->color = eng::Color(minColor.r + colorPerUnit.r * d, minColor.g + colorPerUnit.g * d,
                                minColor.b + colorPerUnit.b * d, 1);
    }
}

void Level133::Start() {
    isDraging = false;
    if (!pinSprite)
        eng::Log::Error("Level133: pinSprite is not set");
    if (maxPinValue <= minPinValue)
        eng::Log::Error("Level133: maxPinValue must be above minPinValue");
    // The rates are not worked out yet, but at the minimum the distance is 0, so the bar takes
    // minColor whatever they hold.
    SetPinValue(minPinValue);
    float range = maxPinValue - minPinValue;
    // Guards the division against an empty range.
    if (range > 0)
        colorPerUnit = eng::Color((maxColor.r - minColor.r) / range, (maxColor.g - minColor.g) / range,
                                  (maxColor.b - minColor.b) / range, 1);
}

void Level133::OnBeginDrag(eng::PointerEventData& e) {
    eng::Vec3 p;
    if (gameState != GameState::Playing || !pinSprite || !DragPointer::ToWorld(e.pressPosition, p))
        return;
    isDraging = true;
    diffPos = (p - pinSprite->transform().Position()).xy();
}

void Level133::OnDrag(eng::PointerEventData& e) {
    eng::Vec3 p;
    if (!isDraging || gameState != GameState::Playing || !DragPointer::ToWorld(e.position, p))
        return;
    // Half the pointer's offset from the bar, less the grab offset: bar at x 0, pressed at 0.4,
    // pointer now at 1.4 gives 0.5.
    SetPinValue((p.x - diffPos.x) * 0.5f);
}

void Level133::OnEndDrag(eng::PointerEventData&) {
    isDraging = false;
}

void Level133::OnPointerClick(eng::PointerEventData&) {
    if (gameState != GameState::Playing)
        return;
    // The upper bound is exclusive, so r is -1, 0 or 1.
    int r = eng::Random::Range(-1, 2);
    SetPinValue(pinValue + valuePerTap * static_cast<float>(r));
}
