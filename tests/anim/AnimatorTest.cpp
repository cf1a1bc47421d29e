/*
 * Plays one popup controller through its states and checks poses, events, transitions and the
 * refusal of faulty JSON. Outside the refusal test, MakePopup writes the controller and template
 * as assets and instantiates them, and the test then advances the object in frames of 1/8 s. All
 * key times, event times and clip lengths of the popup are multiples of that step, so a number of
 * frames stands for an exact clip time. EventProbe, on the same object as the Animator, records
 * the operations the controller calls by name, while Tint on the Panel child receives the sprite
 * and colour tracks.
 */
#include "AnimTestUtil.h"

#include "engine/anim/Animator.h"
#include "engine/anim/OperationRegistry.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

using namespace eng;

namespace {

/// Receives animation events the way a sprite-animation helper does.
class EventProbe : public Component {
public:
    int hits = 0;
    int ends = 0;
    std::vector<std::string> args;
    void Hit() { ++hits; }
    void End() { ++ends; }
    // Close names this as its onEnd, so the object is switched off while its own animator is still
    // in the middle of an update.
    void Hide() { gameObject->SetActive(false); }
};
// The template names the component and the controller names its operations as strings, so all of
// them have to be registered before either JSON text is loaded.
ML_REGISTER_COMPONENT(EventProbe);
ML_REGISTER_OPERATION(EventProbe, Hit);
ML_REGISTER_OPERATION(EventProbe, End);
ML_REGISTER_OPERATION(EventProbe, Hide);
// A constant set by a lambda runs the registration during static initialisation. This operation
// takes an argument: the event's "arg" text arrives as a.
const bool kArgOp = [] {
    OperationRegistry::Add<EventProbe>("EventProbe.Say",
                                       [](EventProbe& p, const std::string& a) { p.args.push_back(a); });
    return true;
}();

// A popup: opens (scale 0 → 1 over 0.5 s, an event at 0.25 s), idles looping, and on "Close"
// shrinks, then reports its end and hides itself.
const char* kPopup = R"({
  "parameters": {"Close": "trigger", "Open": "bool", "hits": "int", "Bump": "trigger"},
  "default": "Show",
  "states": {
    "Show": {"clip": {"length": 0.5, "tracks": [
                {"path": "Panel", "property": "scale", "keys": [[0, 0], [0.5, 1]]},
                {"path": "Panel/Badge", "property": "active", "keys": [[0, false], [0.375, true]]},
                {"path": "Panel", "property": "sprite", "keys": [[0, "emoji:🙂"], [0.25, "emoji:😀"]]}],
              "events": [{"time": 0.25, "call": "EventProbe.Say", "arg": "half"}]},
             "transitions": [{"to": "Idle", "atEnd": true}, {"to": "Close", "trigger": "Close"}]},
    "Idle": {"clip": {"length": 0.5, "loop": true,
                      "tracks": [{"path": "Panel", "property": "rotation", "keys": [[0, 0], [0.5, 10]]}],
                      "events": [{"time": 0, "call": "EventProbe.Hit"}]},
             "transitions": [{"to": "Close", "trigger": "Close"},
                             {"to": "Open", "bool": "Open"},
                             {"to": "Count", "int": "hits", "greater": 2}]},
    "Open": {"clip": {"length": 0.25, "tracks": [{"path": "Panel", "property": "color",
                                                  "keys": [[0, [1, 1, 1, 1]], [0.25, "#ff000080"]]}]}},
    "Count": {"clip": {"length": 1, "tracks": [{"path": "Panel", "property": "position.x", "keys": [[0, 0], [1, 1]]}]}},
    "Close": {"clip": {"length": 0.375,
                       "tracks": [{"path": "Panel", "property": "scale", "keys": [[0, 1], [0.375, 0]]}],
                       "events": [{"time": 0.375, "call": "EventProbe.End"}]},
              "onEnd": "EventProbe.Hide"}
  },
  "any": [{"to": "Count", "trigger": "Bump"}]
})";

// Track paths start from the object that carries the Animator, so Panel/Badge in the controller is
// the grandchild here.
const char* kPopupTemplate = R"({"name": "Popup", "components": [
    {"type": "Animator", "controller": "anim/Popup"}, {"type": "EventProbe"}],
  "children": [{"name": "Panel", "components": [], "children": [{"name": "Badge"}]}]})";

} // namespace

class AnimatorTest : public AnimTest {
protected:
    GameObject* MakePopup() {
        WriteAsset("anim/Popup.json", kPopup);
        WriteAsset("ui/Popup.json", kPopupTemplate);
        auto t = Resources::LoadTemplate("ui/Popup");
        EXPECT_TRUE(t);
        if (!t)
            return nullptr;
        GameObject* root = t->Instantiate();
        // Added only after Instantiate has shown the first pose, so the sprite and colour keys at
        // time 0 had no Tint to go to. Tests therefore read Tint only once a frame has run.
        root->FindChild("Panel")->AddComponent<Tint>();
        return root;
    }
};

TEST_F(AnimatorTest, TheDefaultStatePlaysItsKeysAndEventsThenMovesOnAtItsEnd) {
    GameObject* root = MakePopup();
    ASSERT_TRUE(root);
    auto* anim = root->GetComponent<Animator>();
    auto* probe = root->GetComponent<EventProbe>();
    GameObject* panel = root->FindChild("Panel");
    EXPECT_EQ(anim->CurrentStateName(), "Show");
    EXPECT_FLOAT_EQ(panel->transform.localScale.x, 0); // the first frame is shown at once
    EXPECT_FALSE(root->FindChild("Panel/Badge")->ActiveSelf());

    // One frame is 0.125 s of the 0.5 s opening, so the linear scale track stands at 0.25.
    Run(1);
    EXPECT_NEAR(panel->transform.localScale.x, 0.25f, 1e-4f);
    EXPECT_EQ(panel->GetComponent<Tint>()->sprite, "emoji:🙂");
    EXPECT_TRUE(probe->args.empty());
    // Three frames pass the event and the second sprite key, both at 0.25 s, and land exactly on
    // the badge's key at 0.375 s, which already counts as reached.
    Run(2); // 0.375 s
    EXPECT_EQ(probe->args, std::vector<std::string>{"half"});
    EXPECT_EQ(panel->GetComponent<Tint>()->sprite, "emoji:😀");
    EXPECT_TRUE(root->FindChild("Panel/Badge")->ActiveSelf()); // stepped on at 0.3
    // The fourth frame reaches 0.5 s: Show's last key is applied before Idle takes over, and Idle
    // has no scale track, so the panel stays at 1.
    Run(1);
    EXPECT_FLOAT_EQ(panel->transform.localScale.x, 1);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_EQ(probe->args.size(), 1u);

    // The looping idle fires its event at 0 at the start of every cycle.
    Run(8); // 1 s: two cycles done, the third begun
    // The hits fall at 0, 0.5 and 1 s of Idle, the first of them on the frame that entered it.
    EXPECT_EQ(probe->hits, 3);
}

TEST_F(AnimatorTest, ATriggerLeadsToTheCloseStateWhoseEndEventsHideTheObject) {
    GameObject* root = MakePopup();
    ASSERT_TRUE(root);
    auto* anim = root->GetComponent<Animator>();
    auto* probe = root->GetComponent<EventProbe>();
    std::vector<std::string> ended;
    // Idle is left by the trigger before its first cycle is over, and that does not count as an
    // end, so it is missing from the list checked below.
    anim->stateEnded = [&](const std::string& s) { ended.push_back(s); };
    Run(4);
    anim->SetTrigger("Close");
    // The frame that takes the transition already plays Close. Its frames reach 0.125, 0.25 and
    // 0.375 s, so the clip ends on the third one and not before.
    Run(1);
    EXPECT_EQ(anim->CurrentStateName(), "Close");
    EXPECT_EQ(probe->ends, 0);
    Run(1);
    EXPECT_TRUE(root->ActiveSelf());
    Run(1);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(probe->ends, 1);
    // Hidden by its end operation, the animator tells no more of that update.
    EXPECT_EQ(ended, std::vector<std::string>{"Show"});
    // The last key was still applied in the update that hid the object.
    EXPECT_FLOAT_EQ(root->FindChild("Panel")->transform.localScale.x, 0);

    // Shown again, it starts over in its default state with the trigger used up.
    root->SetActive(true);
    // No frame has run since SetActive, so the restart and its first pose come with the activation
    // itself.
    EXPECT_EQ(anim->CurrentStateName(), "Show");
    EXPECT_FLOAT_EQ(root->FindChild("Panel")->transform.localScale.x, 0);
    // Show has a transition on Close too, so a trigger left set would lead there and never reach
    // Idle.
    Run(4);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, BoolAndIntConditionsAndPlayByName) {
    struct Case {
        const char* name;
        std::function<void(Animator*)> set;
        const char* expect;
    };
    // Each change is made in Idle and the state is read one frame later. "greater" is strict: with
    // a limit of 2, a value of 3 moves on to Count while 2 stays. Bump is not among Idle's own
    // transitions and works through the controller's "any" list.
    const Case cases[] = {
        {"bool", [](Animator* a) { a->SetBool("Open", true); }, "Open"},
        {"int above", [](Animator* a) { a->SetInteger("hits", 3); }, "Count"},
        {"int not above", [](Animator* a) { a->SetInteger("hits", 2); }, "Idle"},
        {"play", [](Animator* a) { a->Play("Count"); }, "Count"},
        {"unknown state ignored", [](Animator* a) { a->Play("Nope"); }, "Idle"},
        {"any state", [](Animator* a) { a->SetTrigger("Bump"); }, "Count"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = MakePopup();
        ASSERT_TRUE(root);
        auto* anim = root->GetComponent<Animator>();
        // Four frames play Show to its end. The bool and int conditions belong to Idle, so the
        // case would prove nothing from another state.
        Run(4);
        ASSERT_EQ(anim->CurrentStateName(), "Idle");
        c.set(anim);
        Run(1);
        EXPECT_EQ(anim->CurrentStateName(), c.expect);
        Destroy(root);
        Run(1);
    }
}

TEST_F(AnimatorTest, OpenStateBlendsColourThroughTheColourBinding) {
    GameObject* root = MakePopup();
    ASSERT_TRUE(root);
    auto* anim = root->GetComponent<Animator>();
    anim->Play("Open");
    Run(1);
    Color c = root->FindChild("Panel")->GetComponent<Tint>()->color;
    EXPECT_NEAR(c.g, 0.5f, 1e-3f); // halfway from white to red
    // The last two digits of the key's colour are alpha, 0x80 or 128 of 255, so halfway from 1
    // gives about 0.75.
    EXPECT_NEAR(c.a, Lerp(1, 128 / 255.0f, 0.5f), 1e-3f);
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPoseAndNothingRunsAtTimeScaleZero) {
    GameObject* root = MakePopup();
    ASSERT_TRUE(root);
    auto* anim = root->GetComponent<Animator>();
    GameObject* panel = root->FindChild("Panel");
    // Stops at 0.25 s, halfway through Show, where the scale is still changing and any further
    // step would be seen.
    Run(2);
    float held = panel->transform.localScale.x;
    Time::timeScale = 0;
    // Ten frames would be 1.25 s, more than enough to finish Show if the time counted.
    Run(10);
    EXPECT_EQ(panel->transform.localScale.x, held);
    EXPECT_EQ(anim->CurrentStateName(), "Show");
    Time::timeScale = 1;

    anim->SetEnabled(false);
    Run(10);
    EXPECT_EQ(panel->transform.localScale.x, held);

    // In unscaled time it runs through a pause (a pause panel's own animation).
    anim->SetEnabled(true);
    anim->unscaledTime = true;
    Time::timeScale = 0;
    // Four frames cover the whole of Show, so Idle is reached whether the clip goes on from 0.25 s
    // or starts over.
    Run(4);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, FaultyControllersAreRefusedWithTheirPlace) {
    struct Case {
        const char* name;
        const char* json;
        const char* expect;
    };
    // The expected text is a path into the JSON with indices counted from 0. In the out-of-order
    // case the key at 0.5 follows the one at 1, so the second key is blamed, as keys/1.
    const Case cases[] = {
        {"unknown operation",
         R"({"states": {"A": {"clip": {"length": 1, "events": [{"time": 0.5, "call": "EventProbe.Nope"}]}}}})",
         "states/A/clip/events/0/call"},
        {"unknown target state",
         R"({"default": "A", "states": {"A": {"transitions": [{"to": "B", "atEnd": true}]},
                                    "C": {}}})",
         "states/A/transitions/0/to"},
        {"untyped parameter", R"({"parameters": {"x": "trigger"},
            "states": {"A": {"transitions": [{"to": "A", "bool": "x"}]}}})",
         "states/A/transitions/0/bool"},
        {"keys out of order", R"({"states": {"A": {"clip": {"tracks": [{"property": "rotation",
            "keys": [[1, 0], [0.5, 1]]}]}}}})",
         "tracks/0/keys/1"},
        {"unknown property",
         R"({"states": {"A": {"clip": {"tracks": [{"property": "size", "keys": [[0, 1]]}]}}}})",
         "tracks/0/property"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors of the previous case would otherwise be searched along with this one's.
        Log::ClearErrors();
        // The distance from the array's start is the case's index, which gives each controller a
        // file of its own: anim/bad_0.json, anim/bad_1.json and so on.
        std::string file = std::string("anim/bad_") + std::to_string(&c - cases) + ".json";
        WriteAsset(file, c.json);
        WriteAsset("t.json",
                   std::string(R"({"name": "T", "components": [{"type": "Animator", "controller": ")") +
                       file.substr(0, file.size() - 5) + R"("}]})");
        // t.json is rewritten under the same name for each case, so a cached copy must not answer
        // for it.
        Resources::ClearCache();
        EXPECT_FALSE(Resources::LoadTemplate("t"));
        bool named = false;
        // One message has to name both the place and the controller's file; an error about
        // something else does not pass.
        for (auto& e : Log::Errors())
            named = named || (e.find(c.expect) != std::string::npos && e.find(file) != std::string::npos);
        EXPECT_TRUE(named) << (Log::Errors().empty() ? "no error" : Log::Errors().front());
    }
}

TEST_F(AnimatorTest, ATriggerOfAnAnyTransitionRestartsTheStateItLeadsToOncePerTrigger) {
    GameObject* root = MakePopup();
    ASSERT_TRUE(root);
    auto* anim = root->GetComponent<Animator>();
    GameObject* panel = root->FindChild("Panel");
    anim->SetTrigger("Bump");
    // Count moves x from 0 to 1 in one second, so four frames give 0.5. A trigger that stayed set
    // would restart the clip every frame and x would not get that far.
    Run(4);
    EXPECT_EQ(anim->CurrentStateName(), "Count");
    EXPECT_NEAR(panel->transform.localPosition.x, 0.5f, 1e-4f);
    anim->SetTrigger("Bump");
    // Already in Count, the state starts again: x is 0.125, where simply playing on would give
    // 0.625.
    Run(1);
    EXPECT_NEAR(panel->transform.localPosition.x, 0.125f, 1e-4f);
    // Moving on to 0.25 shows that the second trigger was used up by one restart.
    Run(1);
    EXPECT_NEAR(panel->transform.localPosition.x, 0.25f, 1e-4f);
}
