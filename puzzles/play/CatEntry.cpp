/*
 * Handles a tap on one candidate. The click handler tweens the object's own colour, reveals the
 * mark that fits isTrue, and finally reports the result through the callback. The outcome depends
 * on isTrue alone and no tap is remembered, so each tap plays the whole reaction and reports
 * again.
 */
#include "puzzles/play/CatEntry.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "puzzles/drag/DragLevelKit.h"

ML_REGISTER_COMPONENT(CatEntry);

void CatEntry::Reflect(eng::Fields<CatEntry>& f) {
    f.Add("isTrue", &CatEntry::isTrue);
    f.Add("falseObj", &CatEntry::falseObj);
    f.Add("trueObj", &CatEntry::trueObj);
    f.Add("winAudio", &CatEntry::winAudio);
}

void CatEntry::OnPointerClick(eng::PointerEventData&) {
    const eng::Color white{1, 1, 1, 1};
    if (isTrue) {
        DragLevelKit::Sound(winAudio);
        eng::Tweener::Color(gameObject, white, 0.5f);
        if (trueObj)
            eng::Tweener::Scale(trueObj.Get(), eng::Vec2{1, 1}, 0.5f);
    } else {
        // The fade to black is chained to the end of the flash, so the two 0.5 s tweens run one
        // after the other and take 1 s.
        eng::GameObject* self = gameObject;
        eng::Tweener::Color(self, white, 0.5f)->OnComplete([self] {
            eng::Tweener::Color(self, eng::Color{0, 0, 0, 1}, 0.5f);
        });
        DragLevelKit::Sound(AudioType::FalseAnswer);
        DragLevelKit::Show(falseObj);
    }
    // Copied first: the level may finish (and be destroyed) from inside it.
    CorrectCallback cb = correctCallback;
    if (cb)
        cb(isTrue);
}
