#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

/// A slot that wants one answer. Its object is named by its position in the level's list ("0",
/// "1", ...), which is how a dropped piece tells which slot it lies on.
struct Q100CheckPointEntry {
    eng::Ref<eng::Collider2D> checkPoint;
    /// On an object with an AnimSP, hidden at start; shown with the answer's icon once filled.
    eng::Ref<eng::SpriteRenderer> answerIcon;
    eng::Ref<eng::SpriteRenderer> background;
    /// The answer the slot wants.
    bool trueAnswer = false;

    static void Reflect(eng::Fields<Q100CheckPointEntry>& f) {
        f.Add("checkPoint", &Q100CheckPointEntry::checkPoint);
        f.Add("answerIcon", &Q100CheckPointEntry::answerIcon);
        f.Add("background", &Q100CheckPointEntry::background);
        f.Add("trueAnswer", &Q100CheckPointEntry::trueAnswer);
    }
};
