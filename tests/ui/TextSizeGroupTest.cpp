/*
 * Checks that labels in one row share one font size when a TextSizeGroup sits on the row. Label
 * builds best-fit texts of 60 points in 260x100 boxes; a test then adds the group, steps a frame
 * and reads SharedSize and the labels. The frame must come after a change and before the checks,
 * because the tests read the group's result only then.
 */
#include "UITestUtil.h"

#include "engine/ui/Text.h"
#include "engine/ui/TextSizeGroup.h"

using namespace eng;

namespace {

class TextSizeGroupTest : public UITest {
protected:
    Text* Label(GameObject* row, const char* name, float x, const char* text) {
        auto* t = Box(name, row, {x, 0}, {260, 100})->AddComponent<Text>();
        t->text = text;
        t->fontSize = 60;
        t->bestFit = true;
        t->minFontSize = 10;
        t->wrap = false;
        return t;
    }
};

TEST_F(TextSizeGroupTest, ARowTakesTheLargestSizeEveryLabelFitsAt) {
    GameObject* row = Box("Row", canvas->gameObject, {0, 0}, {900, 100});
    Text* a = Label(row, "a", -300, "Level");
    Text* b = Label(row, "b", 0, "Shop");
    Text* c = Label(row, "c", 300, "Geschenkgutschein");
    // Taken before the group exists, as later the short labels also report the shared size from
    // this call.
    float longFit = c->FittedFontSize({260, 100});
    float shortFit = a->FittedFontSize({260, 100});
    ASSERT_LT(longFit, shortFit) << "the long label must shrink on its own";
    auto* group = row->AddComponent<TextSizeGroup>();
    Frame();
    struct Step {
        const char* name;
        std::function<void()> change;
        float size;
    } steps[] = {
        {"the long label sets the row's size", [] {}, longFit},
        {"a shorter text lets the row grow back", [c] { c->text = "Gift"; }, 60},
        {"a hidden long label does not count",
         [c] {
             c->text = "Geschenkgutschein";
             c->gameObject->SetActive(false);
         },
         60},
        {"shown again, it counts", [c] { c->gameObject->SetActive(true); }, longFit},
    };
    // The steps build on each other: the third restores the long text and hides it, so the fourth
    // only has to show it.
    for (auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        Frame();
        EXPECT_FLOAT_EQ(group->SharedSize(), s.size);
        for (Text* t : {a, b, c}) {
            // In the third step c is hidden, so only a and b are compared with 60.
            if (t->gameObject->ActiveSelf()) {
                EXPECT_FLOAT_EQ(t->FittedFontSize({260, 100}), s.size) << t->text;
            }
        }
    }
}

TEST_F(TextSizeGroupTest, ListedTextsOnlyAndNoneAboveItsOwnSize) {
    GameObject* row = Box("Row", canvas->gameObject, {0, 0}, {900, 100});
    Text* a = Label(row, "a", -300, "Level");
    Text* b = Label(row, "b", 0, "Shop");
    b->fontSize = 40; // authored smaller: the row never makes it bigger
    Text* other = Label(row, "other", 300, "Geschenkgutschein");
    auto* group = row->AddComponent<TextSizeGroup>();
    group->texts = {Ref<Text>(a), Ref<Text>(b)};
    Frame();
    // The smaller of 60 and 40.
    EXPECT_FLOAT_EQ(group->SharedSize(), 40);
    EXPECT_FLOAT_EQ(a->fontSize, 40);
    EXPECT_FLOAT_EQ(b->fontSize, 40);
    EXPECT_FLOAT_EQ(other->fontSize, 60) << "not in the row";
}

} // namespace
