#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <string>

/// A letter of a word puzzle drawn in the world: its text mesh shows `term` in the player's
/// language, so the word to complete is the one the player's language uses (and follows a change
/// of language while shown).
class Q5LetterText : public eng::Component {
public:
    std::string term;

    /// Writes the term's text into the text mesh on this object.
    void Apply();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(eng::Fields<Q5LetterText>& f);

private:
    int listener_ = 0;
};
