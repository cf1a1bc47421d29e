/*
 * Gives a set of texts one common font size. Each LateUpdate compares the members with what was
 * last seen and stops there if nothing differs. Otherwise one pass measures the shown texts and
 * keeps the smallest fit, and a second writes it to all. The result overwrites Text::fontSize, so
 * the authored sizes are kept in the members.
 */
#include "engine/ui/TextSizeGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace eng {

ML_REGISTER_COMPONENT(TextSizeGroup);

void TextSizeGroup::Reflect(Fields<TextSizeGroup>& f) {
    f.Add("texts", &TextSizeGroup::texts);
}

void TextSizeGroup::Collect() {
    // Collected once, before the first write to fontSize; later that field would hold the shared
    // size rather than the authored one.
    collected_ = true;
    std::vector<Text*> found;
    if (texts.empty()) {
        for (Text* t : gameObject->GetComponentsInChildren<Text>(true))
            if (t->bestFit)
                found.push_back(t);
    } else {
        for (auto& r : texts)
            if (Text* t = r.Get())
                found.push_back(t);
    }
    for (Text* t : found)
        members_.push_back({Ref<Text>(t), t->fontSize, {}, {}, false});
}

void TextSizeGroup::LateUpdate() {
    if (!collected_)
        Collect();
    auto boxOf = [](Text* t) {
        auto* rt = t->gameObject->GetComponent<RectTransform>();
        return rt ? rt->RectSize() : Vec2{};
    };
    // True until a size has been found, so the first pass always measures.
    bool changed = shared_ <= 0;
    for (Member& m : members_) {
        Text* t = m.text.Get();
        if (!t)
            continue;
        bool shown = t->gameObject->ActiveInHierarchy() && t->enabled();
        changed = changed || t->text != m.seenText || boxOf(t) != m.seenBox || shown != m.seenShown ||
                  t->fontSize != shared_;
    }
    if (!changed)
        return;
    // Measured only when something changed: each text at its own size, the row at the smallest.
    float shared = 0;
    for (Member& m : members_) {
        Text* t = m.text.Get();
        if (!t)
            continue;
        m.seenText = t->text;
        m.seenBox = boxOf(t);
        m.seenShown = t->gameObject->ActiveInHierarchy() && t->enabled();
        // Hidden and empty texts do not hold the others down, but what was seen of them is stored
        // first, so showing or filling one triggers a new measurement.
        if (!m.seenShown || t->text.empty())
            continue;
        // FittedFontSize never goes above fontSize, so without this reset a row shrunk to 20 could
        // not grow back.
        t->fontSize = m.authored;
        float fit = t->FittedFontSize(m.seenBox);
        shared = shared > 0 ? std::min(shared, fit) : fit;
    }
    // With nothing to measure, the largest authored size is taken, and the cap below then gives
    // each text its own size back.
    if (shared <= 0) {
        for (Member& m : members_)
            shared = std::max(shared, m.authored);
    }
    shared_ = shared;
    // Fits of 30 and 24 put both texts at 24; a text is never raised above its authored size.
    for (Member& m : members_)
        if (Text* t = m.text.Get())
            t->fontSize = std::min(shared_, m.authored);
}

} // namespace eng
