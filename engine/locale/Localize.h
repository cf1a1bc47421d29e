#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace eng {

class Text;
class TextMesh;

/// One named parameter of a localized text.
struct LocalizeParam {
    std::string name;
    std::string value;
    static void Reflect(Fields<LocalizeParam>& f);
};

/// Shows the current language's text of `term` on a Text (its own, else the first Text below
/// it; without any, on a world TextMesh found the same way), with its parameters filled in ({[NAME]} in the
/// term text). It is re-localized whenever it is enabled, the term or a parameter changes, or the language
/// changes. With an empty term the Text keeps its own text and only the parameters are filled in.
class Localize : public Component {
public:
    std::string term;
    std::vector<LocalizeParam> parameters;
    /// The Text written; found at Awake when null.
    Ref<Text> target;

    void SetTerm(const std::string& key);
    /// Adds or replaces a parameter and re-localizes.
    void SetParameter(const std::string& name, const std::string& value);
    void SetParameter(const std::string& name, int value) { SetParameter(name, std::to_string(value)); }
    /// "" when absent.
    std::string GetParameter(const std::string& name) const;
    /// Writes the text now.
    void OnLocalize();
    /// The text it shows in the current language.
    std::string LocalizedText() const;
    /// `text` with the spaces that French typography puts inside « » and before ! ? : ; made
    /// no-break, so a line never begins with a lone mark.
    static std::string KeepMarksWithWords(std::string text);

    /// Enabled Localize components (the manager re-localizes them on a change).
    static std::vector<Localize*> Live();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Fields<Localize>& f);

private:
    Text* FindText();
    TextMesh* FindMesh();
    Ref<TextMesh> mesh_;
    std::string authored_;
    bool haveAuthored_ = false;
};

} // namespace eng
