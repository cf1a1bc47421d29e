/*
 * Connects SpriteRenderer to PropertyBindings by registering one function that finds its colour
 * and one that sets its sprite from a resource name.
 */
#include "engine/anim/SpriteRendererBindings.h"

#include "engine/anim/PropertyBindings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

namespace {

std::optional<PropertyBindings::ColorAccess> RendererColor(GameObject* obj) {
    auto* r = obj->GetComponent<SpriteRenderer>();
    if (!r)
        return std::nullopt;
    // The accessors can outlive the renderer, so they hold a Ref and test it on each call: once it
    // is empty, reads give white and writes do nothing.
    Ref<SpriteRenderer> ref(r);
    return PropertyBindings::ColorAccess{[ref] { return ref ? ref->color : Color::White(); },
                                         [ref](Color c) {
                                             if (ref)
                                                 ref->color = c;
                                         }};
}

bool RendererSprite(GameObject* obj, const std::string& text) {
    auto* r = obj->GetComponent<SpriteRenderer>();
    if (!r)
        return false;
    auto sprite = Sprite::Load(text);
    if (!sprite)
        return false;
    // Reached only after a successful load, so a failed one keeps the old picture.
    r->sprite = sprite;
    return true;
}

// The comma expression runs Install during static initialisation.
[[maybe_unused]] const bool gInstalled = (SpriteRendererBindings::Install(), true);

} // namespace

void SpriteRendererBindings::Install() {
    static bool done = false;
    if (done)
        return;
    done = true;
    PropertyBindings::AddColorFinder(RendererColor);
    PropertyBindings::AddSpriteSetter(RendererSprite);
}

} // namespace eng
