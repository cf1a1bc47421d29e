#pragma once

#include "tests/drag/DragTestUtil.h"

#include "core/LevelMapBase.h"
#include "core/StaticData.h"
#include "core/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/Template.h"
#include "services/GameAudioMgr.h"
#include "services/TimerHelper.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

/// Plays the game's real level templates: the game's camera size, its sounds (for their lengths),
/// a new record in a data folder of the test's own, and pointer gestures in world points.
class LevelTemplateTest : public DragWorldTest {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        DragWorldTest::SetUp();
        TimerHelper::ResetForTests();
        // The game's view: 7 units up and down, so every piece of a level is on screen.
        camera->orthographicSize = 7;
        eng::Resources::SetRoot(MINDLOOM_ASSETS_DIR);
        data_ = std::filesystem::temp_directory_path() /
                ("mindloom-" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                 "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data_);
        eng::Application::SetPersistentDataPath(data_.string());
        eng::Application::SetHeadless(true);
        StaticData::userData = UserData::CreateNewUserData();
        eng::GameObject::New("Audio")->AddComponent<GameAudioMgr>();
        Frame();
    }
    void TearDown() override {
        TimerHelper::ResetForTests();
        DragWorldTest::TearDown();
        eng::Resources::ClearCache();
        std::filesystem::remove_all(data_);
    }
    /// Level `n` from its template as the play level, two frames in; null when it does not load.
    LevelMapBase* Load(int n) {
        auto t = eng::Resources::LoadTemplate("puzzlora/Level " + std::to_string(n));
        if (!t)
            return nullptr;
        root_ = t->Instantiate();
        root_->name = "PlayLevel";
        Frames(2);
        return root_->GetComponent<LevelMapBase>();
    }
    eng::GameObject* Obj(const std::string& path) const { return root_->FindChild(path); }
    eng::Vec2 At(const std::string& path) const { return Obj(path)->transform.Position().xy(); }
    /// Press on `from`, move through each point of `via` in 10 frames a leg (a point twice: a
    /// pause there), and release at the last one unless `release` is false (world points).
    void DragVia(eng::Vec2 from, const std::vector<eng::Vec2>& via, bool release = true) {
        Frame({eng::InputEvent::PointerDown(Screen(from))});
        eng::Vec2 at = from;
        for (eng::Vec2 to : via) {
            MoveHeld(at, to);
            at = to;
        }
        if (release)
            Frame({eng::InputEvent::PointerUp(Screen(at))});
    }
    /// Press on `from`, move to `to` over 10 frames, release there unless `release` is false.
    void Drag(eng::Vec2 from, eng::Vec2 to, bool release = true) { DragVia(from, {to}, release); }
    /// With the finger down, 10 frames of moves from `from` to `to`.
    void MoveHeld(eng::Vec2 from, eng::Vec2 to) {
        for (int i = 1; i <= 10; ++i)
            Frame({eng::InputEvent::PointerMove(Screen(eng::Vec2::Lerp(from, to, i / 10.0f)), true)});
    }
    void TapAt(eng::Vec2 world) {
        Frame({eng::InputEvent::PointerDown(Screen(world))});
        Frame({eng::InputEvent::PointerUp(Screen(world))});
    }
    /// Seconds of frames until `done` holds (at most `limit`); -1 when it never did.
    template <class F> float Until(F done, float limit) {
        for (float t = 0; t <= limit; t += kFrame) {
            if (done())
                return t;
            Frame();
        }
        return -1;
    }

    eng::GameObject* root_ = nullptr;
    std::filesystem::path data_;
};
