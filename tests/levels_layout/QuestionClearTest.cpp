// Every level template, in every language and on every screen shape the camera table knows: no
// art of the level (sprites, and the level's own UI besides the question) is drawn in its
// question's box. New templates are found in the assets folder and held to the same rule.
#include "tests/drag/LevelTemplateTest.h"

#include "engine/locale/LocalizationManager.h"
#include "engine/platform/GameView.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AdjustCamera.h"
#include "services/AspectRatio.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace eng;

namespace {
const char* kLanguages[] = {"en", "es", "fr", "de", "pt", "ru"};

/// Outputs from 4:3 to the tallest ratio the camera table knows; wider ones show a 9:16 view.
struct ScreenShape {
    int w, h;
} kScreens[] = {{540, 960},   {1080, 1920}, {1536, 2048}, {1200, 1920},
                {1080, 2160}, {1080, 2226}, {1080, 2280}, {1080, 2340}};

/// The numbers of every "Level N.json" template, in order.
std::vector<int> TemplateNumbers() {
    std::vector<int> out;
    static const std::regex name(R"(Level (\d+)\.json)");
    for (auto& f :
         std::filesystem::directory_iterator(std::filesystem::path(MINDLOOM_ASSETS_DIR) / "puzzlora")) {
        std::smatch m;
        std::string file = f.path().filename().string();
        if (std::regex_match(file, m, name))
            out.push_back(std::stoi(m[1]));
    }
    std::sort(out.begin(), out.end());
    return out;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Covers(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
           outer.y + outer.h >= inner.y + inner.h;
}

std::string PathOf(const GameObject* o) {
    std::string p = o->name;
    for (o = o->Parent(); o && o->Parent(); o = o->Parent())
        p = o->name + "/" + p;
    return p;
}
} // namespace

class QuestionClearTest : public LevelTemplateTest {
protected:
    void TearDown() override {
        LocalizationManager::Reload();
        LevelTemplateTest::TearDown();
    }

    /// Screen rectangle of the question's box: best fit keeps the text inside it at any length, so
    /// art kept out of the whole box stays clear of every translation.
    static std::optional<Rect> QuestionBox(GameObject* question) {
        auto* text = question ? question->GetComponent<Text>() : nullptr;
        auto layout = RectTransform::Resolve(question);
        if (!text || !layout || text->text.empty())
            return std::nullopt;
        return layout->ScreenBounds();
    }

    /// True when the sprite draws at the world point (its outline and any mask it obeys).
    static bool DrawsAt(const SpriteRenderer* s, Vec2 world) {
        if (!s->ContainsWorldPoint(world))
            return false;
        if (s->maskInteraction == SpriteMaskInteraction::None)
            return true;
        bool masked = false;
        for (const SpriteMask* m : SpriteMask::Active())
            masked = masked || m->Contains(world);
        return s->maskInteraction == SpriteMaskInteraction::VisibleInsideMask ? masked : !masked;
    }

    /// Names of what lies in the question's box, "" when it is clear.
    std::string WhatCovers(GameObject* level, GameObject* question, const Rect& box) {
        std::ostringstream out;
        Vec3 a = camera->ScreenToWorldPoint({box.x, box.y, 0});
        Vec3 b = camera->ScreenToWorldPoint({box.x + box.w, box.y + box.h, 0});
        Rect world{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        // Hidden art counts too: marks and rewards shown later must not land on the question.
        for (SpriteRenderer* s : level->GetComponentsInChildren<SpriteRenderer>(true)) {
            if (!s->enabled() || !s->sprite || s->color.a < 0.02f)
                continue;
            Rect bounds = s->WorldBounds();
            // A backdrop behind the whole question is the page it is written on.
            if (Covers(bounds, world))
                continue;
            Rect overlap = Intersect(bounds, world);
            if (overlap.w <= 0 || overlap.h <= 0)
                continue;
            // Sampled, so round shapes, polygons and masks count by what they really draw.
            bool hit = false;
            for (int i = 0; i <= 16 && !hit; ++i)
                for (int j = 0; j <= 16 && !hit; ++j)
                    hit = DrawsAt(s, {overlap.x + overlap.w * i / 16, overlap.y + overlap.h * j / 16});
            if (hit)
                out << " " << PathOf(s->gameObject) << " (top y " << bounds.y + bounds.h << ", box from y "
                    << world.y << ")";
        }
        for (Graphic* g : level->GetComponentsInChildren<Graphic>()) {
            if (g->gameObject == question || g->gameObject->IsChildOf(question) || !g->enabled() ||
                g->color.a < 0.02f)
                continue;
            auto layout = RectTransform::Resolve(g->gameObject);
            if (!layout)
                continue;
            Rect overlap = Intersect(layout->ScreenBounds(), box);
            if (overlap.w > 0.5f && overlap.h > 0.5f)
                out << " " << PathOf(g->gameObject);
        }
        return out.str();
    }
};

TEST_F(QuestionClearTest, NoArtLiesOverTheQuestionInAnyLanguageOrScreenShape) {
    std::vector<int> levels = TemplateNumbers();
    ASSERT_GE(levels.size(), 50u);
    for (const ScreenShape& shape : kScreens) {
        GameView view = GameView::Fit(shape.w, shape.h);
        Screen::Set(view.width, view.height);
        float ratio = AspectRatio::Of(view.width, view.height);
        camera->orthographicSize = AdjustCamera::OrthographicSizeFor(ratio).value_or(6.5f);
        for (const char* lang : kLanguages) {
            ASSERT_TRUE(LocalizationManager::SetLanguageCode(lang));
            for (int n : levels) {
                SCOPED_TRACE("level " + std::to_string(n) + ", " + lang + ", " + std::to_string(shape.w) +
                             "x" + std::to_string(shape.h));
                if (!Load(n)) {
                    ADD_FAILURE() << "does not load";
                    continue;
                }
                GameObject* question = Obj("UI/question");
                std::optional<Rect> box = QuestionBox(question);
                if (!box) {
                    ADD_FAILURE() << "no question text at UI/question";
                } else {
                    std::string covers = WhatCovers(root_, question, *box);
                    auto* text = question->GetComponent<Text>();
                    auto layout = RectTransform::Resolve(question);
                    float size = text->FittedFontSize({layout->rect.w, layout->rect.h});
                    Vec2 block = text->BlockSize(size, layout->rect.w);
                    EXPECT_TRUE(block.x <= layout->rect.w + 0.5f && block.y <= layout->rect.h + 0.5f)
                        << "the question does not fit its box: " << block.x << "x" << block.y << " at size "
                        << size;
                    EXPECT_EQ(covers, "") << "over the question:" << covers;
                }
                Destroy(root_);
                root_ = nullptr;
                Frames(1);
            }
        }
    }
}
