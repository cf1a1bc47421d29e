#include "puzzles/drag/WinFace.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

ML_REGISTER_COMPONENT(WinFace);

void WinFace::Reflect(eng::Fields<WinFace>& f) {
    f.Add("face", &WinFace::face);
    f.Add("sprite", &WinFace::sprite);
}

void WinFace::Show() {
    eng::SpriteRenderer* r = face ? face.Get() : gameObject->GetComponent<eng::SpriteRenderer>();
    if (r && sprite)
        r->sprite = sprite;
}

void WinFace::ShowOn(eng::GameObject* character) {
    if (WinFace* w = character ? character->GetComponent<WinFace>() : nullptr)
        w->Show();
}
