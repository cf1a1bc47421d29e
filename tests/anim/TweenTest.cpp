/*
 * Drives tweens and tween sequences through fixed updates and checks values, callbacks and kill
 * counts at known moments. One Run step advances 0.125 s (six are 0.75 s in the yoyo test), so
 * durations of 0.25 s and 0.5 s end on a whole step and halfway values can be worked out by hand.
 * A test creates objects, starts tweens, calls Run and then reads the transform or colour.
 * Callbacks capture locals by reference, so a tween must be finished or killed before those locals
 * go out of scope.
 */
#include "AnimTestUtil.h"

#include "engine/anim/TweenSequence.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <functional>

using namespace eng;

namespace {

// `from` must match what a new object holds, such as scale and alpha 1, except in the Float row,
// where the tween is given its own start of 10.
struct MoveCase {
    const char* name;
    std::function<Tweener::Handle(GameObject*)> start;
    std::function<float(GameObject*)> read;
    float from, to;
};

} // namespace

TEST_F(AnimTest, EachKindOfTweenReachesItsTargetInItsDurationAndCompletesOnce) {
    const MoveCase cases[] = {
        {"Move", [](GameObject* o) { return Tweener::Move(o, Vec3(4, 0, 0), 0.5f); },
         [](GameObject* o) { return o->transform.Position().x; }, 0, 4},
        {"MoveX", [](GameObject* o) { return Tweener::MoveX(o, -2, 0.5f); },
         [](GameObject* o) { return o->transform.Position().x; }, 0, -2},
        {"MoveY", [](GameObject* o) { return Tweener::MoveY(o, 3, 0.5f); },
         [](GameObject* o) { return o->transform.Position().y; }, 0, 3},
        {"LocalMoveY", [](GameObject* o) { return Tweener::LocalMoveY(o, 1, 0.5f); },
         [](GameObject* o) { return o->transform.localPosition.y; }, 0, 1},
        {"Scale", [](GameObject* o) { return Tweener::Scale(o, 5, 0.5f); },
         [](GameObject* o) { return o->transform.localScale.y; }, 1, 5},
        {"Rotate", [](GameObject* o) { return Tweener::Rotate(o, 90, 0.5f); },
         [](GameObject* o) { return o->transform.localRotation; }, 0, 90},
        {"Fade", [](GameObject* o) { return Tweener::Fade(o, 0, 0.5f); },
         [](GameObject* o) { return o->GetComponent<Tint>()->color.a; }, 1, 0},
        {"Float",
         [](GameObject* o) {
             // `o` is captured by value because the setter runs on later updates, after the
             // function that made it has returned.
             return Tweener::Float(o, 10, 20, 0.5f, [o](float v) { o->transform.localPosition.z = v; });
         },
         [](GameObject* o) { return o->transform.localPosition.z; }, 10, 20},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed EXPECT does not leave the loop, so tweens left over from one case are cleared
        // before the next.
        Tweener::KillAll();
        GameObject* parent = GameObject::New("parent");
        parent->transform.localPosition = {0, 0, 0};
        GameObject* o = GameObject::New("o", parent);
        o->AddComponent<Tint>();
        int done = 0;
        c.start(o)->SetEase(Ease::Linear).OnComplete([&] { ++done; });
        // Two steps are 0.25 s of 0.5 s, and linear ease makes that the plain midpoint: MoveX
        // gives 0 + (-2 - 0) * 0.5 = -1, Float gives 10 + 10 * 0.5 = 15.
        Run(2);
        EXPECT_NEAR(c.read(o), c.from + (c.to - c.from) * 0.5f, 1e-4f);
        EXPECT_EQ(done, 0);
        Run(2);
        EXPECT_FLOAT_EQ(c.read(o), c.to);
        EXPECT_EQ(done, 1);
        Run(3);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(Tweener::IsTweening(o));
        Destroy(parent);
        Run(1);
    }
}

TEST_F(AnimTest, StartValuesAreReadWhenTheDelayEndsAndATwoDPointKeepsZ) {
    GameObject* o = GameObject::New("o");
    o->transform.SetPosition(Vec3(0, 0, 7));
    Tweener::Move(o, Vec2(10, 0), 0.25f)->SetDelay(0.25f).SetEase(Ease::Linear);
    Run(1);
    o->transform.SetPosition(Vec3(5, 0, 7)); // moved while the tween waits
    Run(2);                                  // halfway through the move, from x = 5
    // One of the last two steps ended the delay and the other moved: 5 + (10 - 5) * 0.5 = 7.5. A
    // start value read at creation would give 5 here.
    EXPECT_NEAR(o->transform.Position().x, 7.5f, 1e-4f);
    Run(2);
    EXPECT_FLOAT_EQ(o->transform.Position().x, 10);
    EXPECT_FLOAT_EQ(o->transform.Position().z, 7);
}

TEST_F(AnimTest, NothingMovesOrFiresAtTimeScaleZeroExceptUnscaledTweens) {
    GameObject* o = GameObject::New("o");
    GameObject* ui = GameObject::New("ui");
    int calls = 0;
    Tweener::MoveX(o, 1, 0.2f);
    Tweener::DelayedCall(0.1f, [&] { ++calls; });
    Tweener::MoveX(ui, 1, 0.2f)->SetUnscaled(true);
    Time::timeScale = 0;
    Run(10);
    EXPECT_EQ(o->transform.Position().x, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(ui->transform.Position().x, 1);
    Time::timeScale = 1;
    // Two steps make 0.25 s, past both the 0.1 s call and the 0.2 s move, so what was held at
    // scale zero resumes and is not lost.
    Run(2);
    EXPECT_FLOAT_EQ(o->transform.Position().x, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimTest, KillByTargetStopsOnlyThatObjectsTweensAndCompletesWhenAsked) {
    GameObject* a = GameObject::New("a");
    GameObject* b = GameObject::New("b");
    int doneA = 0, doneB = 0;
    Tweener::MoveX(a, 4, 1)->OnComplete([&] { ++doneA; });
    Tweener::Scale(a, 2, 1);
    Tweener::MoveX(b, 4, 1)->OnComplete([&] { ++doneB; });
    Run(2);
    float stoppedAt = a->transform.Position().x;
    // Kill returns the number of tweens it stopped, here the move and the scale. Without the
    // second argument the object stays where it is and OnComplete is not called.
    EXPECT_EQ(Tweener::Kill(a), 2);
    Run(20);
    EXPECT_EQ(a->transform.Position().x, stoppedAt);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);

    Tweener::MoveX(a, -3, 1)->OnComplete([&] { ++doneA; });
    Run(1);
    // With `true` the move jumps to its end value and its callback runs, although only 0.125 s of
    // 1 s has passed.
    EXPECT_EQ(Tweener::Kill(a, true), 1);
    EXPECT_FLOAT_EQ(a->transform.Position().x, -3);
    EXPECT_EQ(doneA, 1);
    EXPECT_EQ(Tweener::Kill(a, true), 0);
}

TEST_F(AnimTest, ATweenOrDelayedCallOfADestroyedObjectStopsSilently) {
    GameObject* o = GameObject::New("o");
    int calls = 0;
    Tweener::MoveX(o, 4, 1)->OnComplete([&] { ++calls; });
    // The last argument ties the call to `o`, so it dies with the object.
    Tweener::DelayedCall(
        0.5f, [&] { ++calls; }, o);
    Run(2);
    Destroy(o);
    Run(20);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweener::ActiveCount(), 0);
}

TEST_F(AnimTest, CompletionCallbacksMayChainAndKill) {
    GameObject* o = GameObject::New("o");
    std::vector<std::string> log;
    // This callback adds tweens while the one that called it is ending, so the tweener must accept
    // additions during its own update.
    Tweener::MoveX(o, 1, 0.2f)->OnComplete([&] {
        log.push_back("first");
        Tweener::MoveX(o, 0, 0.2f)->OnComplete([&] { log.push_back("second"); });
        Tweener::MoveY(o, 5, 10)->OnComplete([&] { log.push_back("never"); });
    });
    Run(2);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    Run(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_FLOAT_EQ(o->transform.Position().x, 0);
    Tweener::Kill(o);
    // 25 s is more than the 10 s MoveY needs, so a tween that survived Kill would log "never".
    Run(200);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(AnimTest, YoyoLoopsComeBackAndEndlessLoopsRunUntilKilled) {
    GameObject* o = GameObject::New("o");
    int done = 0;
    // Two yoyo loops are one leg out and one back, 1 s in all, and OnComplete fires once after
    // both, not once per leg.
    Tweener::MoveY(o, 1, 0.5f)->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
    Run(6); // 0.75 s: halfway back
    EXPECT_NEAR(o->transform.Position().y, 0.5f, 1e-4f);
    Run(2);
    EXPECT_FLOAT_EQ(o->transform.Position().y, 0);
    EXPECT_EQ(done, 1);

    GameObject* bob = GameObject::New("bob");
    Tweener::LocalMoveY(bob, 0.2f, 0.5f)->SetLoops(-1, LoopType::Yoyo);
    Run(100);
    EXPECT_TRUE(Tweener::IsTweening(bob));
    Tweener::Kill(bob);
    EXPECT_FALSE(Tweener::IsTweening(bob));
}

TEST_F(AnimTest, ColourTweensReachTheObjectsColourAndAZeroDurationEndsOnTheNextUpdate) {
    GameObject* o = GameObject::New("o");
    auto* tint = o->AddComponent<Tint>();
    Tweener::Color(o, Color(1, 0, 0, 0.5f), 0);
    EXPECT_EQ(tint->color, Color::White());
    Run(1);
    EXPECT_EQ(tint->color, Color(1, 0, 0, 0.5f));

    // A target without colour is reported, and the tween simply changes nothing.
    GameObject* bare = GameObject::New("bare");
    Log::SetMinLevel(LogLevel::Debug);
    bool warned = false;
    // The sink is removed before Run, so the warning has to come from the Color call itself. It
    // also refers to a local and must not outlive this test.
    Log::SetSink([&](LogLevel l, const std::string& s) {
        warned = warned || (l == LogLevel::Warning && s.find("bare") != std::string::npos);
    });
    Tweener::Color(bare, Color::Black(), 0.1f);
    Log::SetSink(nullptr);
    EXPECT_TRUE(warned);
    Run(3);
}

TEST_F(AnimTest, SpriteRendererColoursAreReachedDirectlyAndThroughTheirObject) {
    GameObject* o = GameObject::New("o");
    auto* r = o->AddComponent<SpriteRenderer>();
    Tweener::Color(r, Color(0, 0, 0, 1), 0.25f)->SetEase(Ease::Linear);
    Run(1);
    EXPECT_NEAR(r->color.r, 0.5f, 1e-4f);
    Run(1);
    Tweener::Fade(o, 0, 0.25f)->SetEase(Ease::Linear);
    Run(2);
    EXPECT_EQ(r->color, Color(0, 0, 0, 0));
    EXPECT_EQ(Tweener::Kill(o), 0);
}

TEST_F(AnimTest, ASequenceRunsItsStepsInTurnAndStopsWhereItIsKilled) {
    GameObject* o = GameObject::New("o");
    std::vector<std::string> log;
    auto seq = TweenSequence::Make(o);
    // Append takes a function instead of a tween, so the move can be created when its turn comes.
    // AsHandle turns the result of the chained setter back into the handle the step must return.
    seq->Append([o] { return Tweener::MoveX(o, 1, 0.25f); })
        .AppendCallback([&] { log.push_back("moved " + std::to_string(o->transform.Position().x)); })
        .AppendInterval(0.25f)
        .Append([o] { return Tweener::MoveX(o, 3, 0.25f)->SetEase(Ease::Linear).AsHandle(); })
        .AppendCallback([&] { log.push_back("done"); })
        .Play();
    Run(2);
    EXPECT_EQ(log, std::vector<std::string>{"moved 1.000000"});
    Run(3); // the wait, then halfway through the second move (it starts from x = 1)
    EXPECT_NEAR(o->transform.Position().x, 2, 1e-4f);
    Run(2);
    EXPECT_EQ(log.back(), "done");
    EXPECT_FALSE(seq->IsPlaying());

    auto stopped = TweenSequence::Make(o);
    stopped->Append([o] { return Tweener::MoveY(o, 1, 0.25f); })
        .AppendCallback([&] { log.push_back("never"); })
        .Play();
    Run(1);
    // The sequence was made for `o`, so killing that object's tweens ends it too, before the
    // callback step is reached.
    Tweener::Kill(o);
    Run(5);
    EXPECT_EQ(log.back(), "done");
    EXPECT_FALSE(stopped->IsPlaying());
}
