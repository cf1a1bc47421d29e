/*
 * Puts a translated or authored string, with its parameters filled in, onto a Text or, failing
 * that, a TextMesh. FindText and FindMesh look up the target and keep the text first found there.
 * SetTerm, SetParameter and OnEnable end in OnLocalize, which builds the string in LocalizedText,
 * passes it through KeepMarksWithWords and writes it. Enabled components sit in one static list,
 * which Live hands out as plain pointers.
 */
#include "engine/locale/Localize.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/LocalizationManager.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace eng {

ML_REGISTER_COMPONENT(Localize);

namespace {
// Refs, so a component that vanished without OnDisable can never be reached.
std::vector<Ref<Localize>>& LiveList() {
    static std::vector<Ref<Localize>> live;
    return live;
}
} // namespace

void LocalizeParam::Reflect(Fields<LocalizeParam>& f) {
    f.Add("name", &LocalizeParam::name);
    f.Add("value", &LocalizeParam::value);
}

void Localize::Reflect(Fields<Localize>& f) {
    f.Add("term", &Localize::term);
    f.Add("parameters", &Localize::parameters);
    f.Add("target", &Localize::target);
}

std::vector<Localize*> Localize::Live() {
    auto& live = LiveList();
    std::erase_if(live, [](const Ref<Localize>& r) { return !r; });
    // A snapshot, so enabling or disabling a component while a caller loops over the result
    // changes only the list itself.
    std::vector<Localize*> out;
    for (auto& r : live)
        out.push_back(r.Get());
    return out;
}

Text* Localize::FindText() {
    if (!target)
        if (Text* t = gameObject->GetComponent<Text>();
            t || (t = gameObject->GetComponentInChildren<Text>(true)))
            target = t;
    Text* t = target.Get();
    // Only the first text seen counts as authored: later the target may hold a localized string,
    // and saving that would lose the {[NAME]} placeholders. FindMesh shares this flag and copy.
    if (t && !haveAuthored_) {
        authored_ = t->text;
        haveAuthored_ = true;
    }
    return t;
}

TextMesh* Localize::FindMesh() {
    if (!mesh_)
        if (TextMesh* m = gameObject->GetComponent<TextMesh>();
            m || (m = gameObject->GetComponentInChildren<TextMesh>(true)))
            mesh_ = m;
    TextMesh* m = mesh_.Get();
    if (m && !haveAuthored_) {
        authored_ = m->text;
        haveAuthored_ = true;
    }
    return m;
}

void Localize::Awake() {
    if (!FindText())
        FindMesh();
}

void Localize::OnEnable() {
    auto& live = LiveList();
    if (std::find(live.begin(), live.end(), this) == live.end())
        live.emplace_back(this);
    OnLocalize();
}

void Localize::OnDisable() {
    std::erase_if(LiveList(), [this](const Ref<Localize>& r) { return !r || r.Get() == this; });
}

void Localize::SetTerm(const std::string& key) {
    term = key;
    OnLocalize();
}

void Localize::SetParameter(const std::string& name, const std::string& value) {
    auto it = std::find_if(parameters.begin(), parameters.end(),
                           [&](const LocalizeParam& p) { return p.name == name; });
    if (it != parameters.end())
        it->value = value;
    else
        parameters.push_back({name, value});
    OnLocalize();
}

std::string Localize::GetParameter(const std::string& name) const {
    for (const auto& p : parameters)
        if (p.name == name)
            return p.value;
    return "";
}

std::string Localize::LocalizedText() const {
    LocalizationManager::Params params;
    for (const auto& p : parameters)
        params[p.name] = p.value;
    // Works from authored_, not the shown text, so a parameter can change repeatedly: "Score
    // {[N]}" gives "Score 5", then "Score 6" once N is 6.
    if (term.empty())
        return LocalizationManager::ApplyParameters(authored_, params);
    return LocalizationManager::Localize(term, params);
}

void Localize::OnLocalize() {
    if (!gameObject)
        return;
    Text* t = FindText();
    TextMesh* m = t ? nullptr : FindMesh();
    if (!t && !m)
        return;
    if (term.empty() && !haveAuthored_)
        return;
    (t ? t->text : m->text) = KeepMarksWithWords(LocalizedText());
}

// Walks UTF-8 bytes, where « and » take two bytes each, hence the two-byte compares. In "« Oui »
// !" the first space follows «, the second precedes » and the third precedes !, so all three
// become no-break.
std::string Localize::KeepMarksWithWords(std::string text) {
    static const std::string kNoBreak = "\u00a0";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ') {
            char next = i + 1 < text.size() ? text[i + 1] : '\0';
            // i + 1 is at most text.size(), a position compare accepts, so a trailing space simply
            // finds no mark.
            bool beforeMark = next == '!' || next == '?' || next == ':' || next == ';' ||
                              text.compare(i + 1, 2, "\u00bb") == 0;
            bool afterQuote = out.size() >= 2 && out.compare(out.size() - 2, 2, "\u00ab") == 0;
            if (beforeMark || afterQuote) {
                out += kNoBreak;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace eng
