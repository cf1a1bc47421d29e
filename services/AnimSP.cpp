/*
 * Registers the component with its clip-event operations and carries them out. HideObject and
 * TriggerEnd both finish through the same stored action.
 */
#include "services/AnimSP.h"

#include "engine/anim/OperationRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

ML_REGISTER_COMPONENT(AnimSP);
ML_REGISTER_OPERATION(AnimSP, HideObject);
ML_REGISTER_OPERATION(AnimSP, Deactive);
ML_REGISTER_OPERATION(AnimSP, ChangeSprite);
ML_REGISTER_OPERATION(AnimSP, TriggerEnd);

void AnimSP::Reflect(eng::Fields<AnimSP>& f) {
    f.Add("keyObj", &AnimSP::keyObj);
    f.Add("sprites", &AnimSP::sprites);
    f.Add("sprite", &AnimSP::sprite);
    f.Add("currentSprite", &AnimSP::currentSprite);
}

void AnimSP::HideObject() {
    if (eng::GameObject* o = keyObj.Get())
        o->SetActive(false);
    TriggerEnd();
}

void AnimSP::ChangeSprite() {
    if (sprites.empty())
        return;
    // Steps before showing, so from 0 the first call shows sprites[1]; with three sprites, 2
    // becomes 3 and wraps to 0. The field is public and reflected, so a negative value is also
    // brought back into range.
    if (++currentSprite >= int(sprites.size()) || currentSprite < 0)
        currentSprite = 0;
    if (eng::SpriteRenderer* r = sprite.Get())
        r->sprite = sprites[size_t(currentSprite)];
}

void AnimSP::TriggerEnd() {
    // A copy: the action may replace itself or destroy this object.
    if (auto action = finishAction)
        action();
}
