/*
 * Swaps the picture on a character's face renderer for the one that fits a win or a loss.
 */
#include "puzzles/drag/WinFace.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

ML_REGISTER_COMPONENT(WinFace);

void WinFace::Reflect(eng::Fields<WinFace>& f) {
    f.Add("face", &WinFace::face);
    f.Add("sprite", &WinFace::sprite);
    f.Add("loseSprite", &WinFace::loseSprite);
}

void WinFace::Show(bool won) {
    eng::SpriteRenderer* r = face ? face.Get() : gameObject->GetComponent<eng::SpriteRenderer>();
    // A missing sprite leaves the face unchanged, at a win as well as at a loss.
    const std::shared_ptr<eng::Sprite>& s = won ? sprite : loseSprite;
    if (r && s)
        r->sprite = s;
}

void WinFace::ShowOn(eng::GameObject* character, bool won) {
    // A null character is accepted and changes nothing.
    if (WinFace* w = character ? character->GetComponent<WinFace>() : nullptr)
        w->Show(won);
}
