/*
 * Checks which sprite ImageLocalizeCallback puts on an Image for the current language. The choice
 * is made when the object is shown and again when the language changes while it is shown, so the
 * tests vary the order of SetActive and SetLanguageCode.
 */
#include "../core/CoreTestUtil.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/locale/LocalizationManager.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "ui/ImageLocalizeCallback.h"

using namespace eng;

class ImageLocalizeTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        std::filesystem::create_directories(assets_ / "data");
        // Preferences are reloaded from a directory of the test's own, so no language saved
        // elsewhere takes part.
        Application::SetPersistentDataPath((assets_ / "data").string());
        Preferences::Reload();
        LocalizationManager::Reload();
        LocalizationManager::SetLanguageCode("en");
        en_ = Sprite::MakeShape(Sprite::Kind::Rect, {200, 100});
        fr_ = Sprite::MakeShape(Sprite::Kind::Rect, {120, 80});
        obj_ = GameObject::New("Sign");
        // Hidden until the sprite table is filled, so that the first showing already finds it.
        obj_->SetActive(false);
        image_ = obj_->AddComponent<Image>();
        cb_ = obj_->AddComponent<ImageLocalizeCallback>();
        // The null entry for "de" covers a language that is listed without a picture; "ru" in the
        // cases covers one that is not listed.
        cb_->sprites = {{"en", en_}, {"fr", fr_}, {"de", nullptr}};
    }
    void TearDown() override {
        LocalizationManager::Reload();
        CoreTest::TearDown();
    }
    std::shared_ptr<Sprite> en_, fr_;
    GameObject* obj_ = nullptr;
    Image* image_ = nullptr;
    ImageLocalizeCallback* cb_ = nullptr;
};

TEST_F(ImageLocalizeTest, PicksThePictureOfTheLanguageElseTheFirst) {
    struct Case {
        const char* code;
        bool french;
    } cases[] = {{"fr", true}, {"en", false}, {"ru", false}, {"de", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Hiding first makes the SetActive(true) below a real showing, with the new language
        // already set.
        obj_->SetActive(false);
        LocalizationManager::SetLanguageCode(c.code);
        obj_->SetActive(true);
        EXPECT_EQ(image_->sprite, c.french ? fr_ : en_)
            << "an entry without a picture falls back to the first";
    }
}

TEST_F(ImageLocalizeTest, FollowsALanguageChangeWhileShown) {
    obj_->SetActive(true);
    EXPECT_EQ(image_->sprite, en_);
    LocalizationManager::SetLanguageCode("fr");
    EXPECT_EQ(image_->sprite, fr_);
    obj_->SetActive(false);
    LocalizationManager::SetLanguageCode("en");
    EXPECT_EQ(image_->sprite, fr_) << "a hidden image changes when it shows again";
}
