/*
 * Checks the scenario runner, which plays a JSON list of steps against the game, and the
 * command-line parser. Parse either returns a scenario or returns null with an error text. The
 * tests then alternate Tick, which may hand input events to the host's `inject`, with Frames(1),
 * which lets time pass, until the status is no longer Running. Expectations read named facts and
 * object states through Automation, so a test sets up facts and locators before ticking.
 */
#include "../core/CoreTestUtil.h"

#include "app/CommandLine.h"
#include "app/Scenario.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"

using nlohmann::json;

class ScenarioTest : public CoreTest {};

TEST_F(ScenarioTest, MalformedStepsAreRefusedNamingTheStep) {
    struct Case {
        const char* steps;
        const char* error;
    };
    // Each row pairs a script with a part of the error it must cause. Steps are counted from 1: in
    // the second row the bad key sits at array index 1 and is reported as step 2.
    const Case cases[] = {
        {R"({"wait": 1})", "a scenario is a JSON array"},
        {R"([{"wait": 1}, {"jump": 2}])", "step 2: unknown key \"jump\""},
        {R"([{"wait": -1}])", "step 1: wait: wants seconds"},
        {R"([{"tap": 5}])", "step 1: tap: a target is"},
        {R"([{"tap": {"world": [1]}}])", "step 1: tap: a target is"},
        {R"([{"drag": {"from": "A"}}])", "step 1: drag: wants"},
        {R"([{"draw": {"points": [[0, 0]]}}])", "step 1: draw: wants"},
        {R"([{"swipe": {"from": "A", "dir": "north"}}])", "step 1: swipe: dir is"},
        {R"([{"expect": {"colour": 1}}])", "step 1: expect: unknown expectation \"colour\""},
        {R"([{"expect": {"text": {"path": "A"}}}])", "step 1: expect: text wants"},
        {R"([{"wait": 1, "within": 2}])", "step 1: \"within\" is a number"},
        {R"([{"wait": 1, "frames": 2}])", "step 1: one action per step"},
        {R"([{}])", "step 1: no action"},
        {R"([{"frames": 0}])", "step 1: frames: wants a positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        std::string error;
        EXPECT_EQ(Scenario::Parse(json::parse(c.steps), error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(ScenarioTest, StepsRunOnePerFrameAndGesturesBecomePointerEvents) {
    eng::GameObject::New("Button");
    // Turns a target name into a screen point. Returning nullopt means this locator does not know
    // the object; the tap on "Button" should arrive at (100, 200).
    eng::Automation::AddScreenLocator([](eng::GameObject* o) -> std::optional<eng::Vec2> {
        if (o->name == "Button")
            return eng::Vec2{100, 200};
        return std::nullopt;
    });
    std::string error;
    auto sc = Scenario::Parse(json::parse(R"([
        {"tap": "Button"},
        {"drag": {"from": {"screen": [0, 0]}, "to": {"screen": [100, 0]}, "seconds": 0.05}},
        {"key": "Escape"},
        {"frames": 2}
    ])"),
                              error);
    ASSERT_TRUE(sc) << error;
    std::vector<eng::InputEvent> got;
    ScenarioHost host;
    host.inject = [&](const eng::InputEvent& e) { got.push_back(e); };
    int frames = 0;
    // The limit of 100 turns a scenario that never ends into a failed test instead of a hang. The
    // tick that reports the end is not counted in `frames`.
    while (sc->Tick(host) == Scenario::Status::Running && frames < 100) {
        Frames(1);
        ++frames;
    }
    using T = eng::InputEvent::Type;
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(got[0].type, T::PointerDown);
    EXPECT_EQ(got[0].position, (eng::Vec2{100, 200}));
    EXPECT_EQ(got[1].type, T::PointerUp);
    EXPECT_EQ(got[2].type, T::PointerDown);
    EXPECT_EQ(got[2].position, (eng::Vec2{0, 0}));
    // The drag moves monotonically to its end, then releases there.
    size_t up = 3;
    // The number of moves depends on the frame time, so the release is searched for instead of
    // being expected at a fixed index.
    while (up < got.size() && got[up].type == T::PointerMove)
        ++up;
    ASSERT_LT(up, got.size());
    EXPECT_EQ(got[up].type, T::PointerUp);
    EXPECT_EQ(got[up].position, (eng::Vec2{100, 0}));
    EXPECT_GE(up - 3, 3u); // about 0.05 s at 60 fps
    EXPECT_EQ(got[up + 1].type, T::KeyDown);
    EXPECT_EQ(got[up + 1].key, "Escape");
    EXPECT_EQ(frames, 8); // tap 2, drag 4, key 1, then the last of frames 2 ends the run
}

TEST_F(ScenarioTest, ExpectationsWaitWithinTheirTimeAndExplainWhatTheySaw) {
    int level = 3;
    // The fact is a function that reads `level` through a reference, so later changes to the
    // variable are seen by a running scenario.
    eng::Automation::SetFact("playLevel", [&] { return json(level); });
    eng::Automation::SetFact("record", [] { return json{{"hintCount", 3}, {"daily", {{"day", 2}}}}; });
    std::string why;
    // Dots walk into nested objects: "record.daily.day" goes from record to daily to day and finds
    // 2. No object called "Nothing" exists, and a missing object counts as inactive.
    EXPECT_TRUE(Scenario::Check(json::parse(R"({"playLevel": 3, "record.hintCount": 3, "record.daily.day": 2,
                                                "timeScale": 1, "inactive": "Nothing"})"),
                                why))
        << why;
    EXPECT_FALSE(Scenario::Check(json::parse(R"({"playLevel": 4})"), why));
    EXPECT_EQ(why, "playLevel is 3, expected 4");
    // A path that leads nowhere fails with its own message and is not treated as zero or null.
    EXPECT_FALSE(Scenario::Check(json::parse(R"({"record.coins": 1})"), why));
    EXPECT_EQ(why, "record.coins is not available, expected 1");
    eng::GameObject::New("Panel")->SetActive(false);
    EXPECT_FALSE(Scenario::Check(json::parse(R"({"active": "Panel"})"), why));
    EXPECT_EQ(why, "Panel is inactive, expected active");

    std::string error;
    auto sc = Scenario::Parse(json::parse(R"([{"expect": {"playLevel": 5}, "within": 0.5}])"), error);
    ScenarioHost host;
    host.inject = [](const eng::InputEvent&) {};
    int frames = 0;
    Scenario::Status s;
    while ((s = sc->Tick(host)) == Scenario::Status::Running) {
        // The value becomes right on frame 10, well inside the 0.5 s limit of about 30 frames at
        // 60 fps, so the step must keep checking instead of failing at the first mismatch.
        if (++frames == 10)
            level = 5;
        Frames(1);
    }
    EXPECT_EQ(s, Scenario::Status::Passed);

    level = 1;
    sc = Scenario::Parse(json::parse(R"([{"wait": 0.1}, {"expect": {"playLevel": 5}, "within": 0.2}])"),
                         error);
    frames = 0;
    while ((s = sc->Tick(host)) == Scenario::Status::Running) {
        ++frames;
        Frames(1);
    }
    EXPECT_EQ(s, Scenario::Status::Failed);
    // The failure text joins the step number and action to the explanation that Check gives.
    EXPECT_EQ(sc->Failure(), "step 2 (expect): playLevel is 1, expected 5");
    // 0.1 s of waiting is 6 frames and 0.2 s of retrying is 12. The limit thus starts with its own
    // step, not with the scenario; 2 frames of slack allow for rounding.
    EXPECT_NEAR(frames, 6 + 12, 2);
}

TEST(CommandLineTest, OptionsParseAndBadOnesAreRefused) {
    auto parse = [](std::vector<const char*> args, Options& o, std::string& err) {
        // A real argument list begins with the program name, so one is put in front. `args` is a
        // copy, which leaves the caller's list unchanged.
        args.insert(args.begin(), "mindloom");
        return ParseCommandLine(static_cast<int>(args.size()), const_cast<char**>(args.data()), o, err);
    };
    Options o;
    std::string err;
    ASSERT_TRUE(parse({"--headless", "--size", "270x480", "--seed", "7", "--level", "12", "--frames", "30",
                       "--lang", "fr", "--offline"},
                      o, err));
    EXPECT_TRUE(o.headless && o.offline);
    EXPECT_EQ(o.width, 270);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.level, 12);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.lang, "fr");
    // These cover an unknown option, a size without a second number, a size that is not numeric, a
    // level below 1, a negative frame count and an option whose value is missing.
    for (auto bad : std::vector<std::vector<const char*>>{{"--bogus"},
                                                          {"--size", "12"},
                                                          {"--size", "axb"},
                                                          {"--level", "0"},
                                                          {"--frames", "-3"},
                                                          {"--seed"}}) {
        // New options for each case keep values set by one refused command line out of the next.
        Options x;
        EXPECT_FALSE(parse(bad, x, err)) << bad[0];
        EXPECT_FALSE(err.empty());
    }
}
