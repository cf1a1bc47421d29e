/*
 * Writes the localized text of `term` into the object's text mesh when enabled and again at each
 * language change. OnEnable and OnDisable have to come in pairs, because listener_ holds a single
 * handle.
 */
#include "puzzles/drag/Q5LetterText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/LocalizationManager.h"
#include "engine/render/TextMesh.h"

ML_REGISTER_COMPONENT(Q5LetterText);

void Q5LetterText::Reflect(eng::Fields<Q5LetterText>& f) {
    f.Add("term", &Q5LetterText::term);
}

void Q5LetterText::Apply() {
    eng::TextMesh* mesh = gameObject->GetComponent<eng::TextMesh>();
    if (!mesh) {
        eng::Log::Warning("Q5LetterText on \"" + gameObject->name + "\" has no text mesh");
        return;
    }
    // An empty term leaves the mesh's own text in place.
    if (!term.empty())
        mesh->text = eng::LocalizationManager::Localize(term);
}

void Q5LetterText::OnEnable() {
    Apply();
    // The listener holds a Ref instead of a bare `this`, so a call after the component is gone
    // does nothing.
    eng::Ref<Q5LetterText> self(this);
    listener_ = eng::LocalizationManager::AddLanguageChangedListener([self] {
        if (Q5LetterText* t = self.Get())
            t->Apply();
    });
}

void Q5LetterText::OnDisable() {
    eng::LocalizationManager::RemoveLanguageChangedListener(listener_);
    listener_ = 0;
}
