/*
 * Shows the picture for the current language on the Image of the same object. Apply does the
 * choosing; OnEnable runs it and then listens for language changes, and OnDisable stops listening.
 */
#include "ui/ImageLocalizeCallback.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/LocalizationManager.h"
#include "engine/ui/Image.h"

ML_REGISTER_COMPONENT(ImageLocalizeCallback);

void ImageLocalizeCallback::Reflect(eng::Fields<ImageLocalizeCallback>& f) {
    f.Add("sprites", &ImageLocalizeCallback::sprites);
}

void ImageLocalizeCallback::Awake() {
    img = gameObject->GetComponent<eng::Image>();
}

void ImageLocalizeCallback::OnEnable() {
    // A language change made while the component was disabled reached no listener, so the picture
    // is chosen afresh here.
    Apply();
    // A language change while shown swaps the picture too, like every text.
    eng::Ref<ImageLocalizeCallback> self(this);
    listener_ = eng::LocalizationManager::AddLanguageChangedListener([self] {
        if (ImageLocalizeCallback* c = self.Get())
            c->Apply();
    });
}

void ImageLocalizeCallback::OnDisable() {
    eng::LocalizationManager::RemoveLanguageChangedListener(listener_);
    listener_ = 0;
}

void ImageLocalizeCallback::Apply() {
    eng::Image* image = img.Get();
    if (!image || sprites.empty())
        return;
    std::string code = eng::LocalizationManager::CurrentLanguageCode();
    std::shared_ptr<eng::Sprite> chosen;
    // The first entry with the code wins, so a duplicate further down is not used.
    for (const ImageLanguage& entry : sprites)
        if (entry.code == code) {
            chosen = entry.sprite;
            break;
        }
    // A code with no entry, or one whose sprite is empty, falls back to the first entry: with "en"
    // and "fr" listed in that order, "de" gets the "en" picture. The check above ensures there is
    // a first entry.
    if (!chosen)
        chosen = sprites.front().sprite;
    image->sprite = chosen;
    image->SetNativeSize();
}
