/*
 * Exercises character animation at three levels: AnimationState alone with time passed in by hand,
 * the built-in motions evaluated as poses, and the SkeletonAnimation component on objects made
 * from templates and run by frames. A state holds entries on numbered tracks, starts and ends them
 * as time passes or calls replace them, and tells handlers about it. The component poses child
 * objects, found by their paths, after the entry that is shown. Skeletons come from JSON written
 * in the tests, except where the shipped ones are loaded.
 */
#include "AnimTestUtil.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/ProceduralMotion.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

using namespace eng;

namespace {

// A rig with animations of known length: win 0.5 s, spin 1 s and short 0.25 s. These are binary
// fractions, so steps of 0.125 s land exactly on their ends.
std::shared_ptr<SkeletonData> Rig() {
    std::string error;
    auto s = SkeletonData::FromJson(Json::parse(R"({"height": 1,
        "parts": [{"path": "body", "role": "body"}, {"path": "head", "role": "head"},
                  {"path": "armL", "role": "armL"}, {"path": "armR", "role": "armR"}],
        "animations": {"win": {"motion": "jump", "duration": 0.5}, "spin": {"motion": "spin", "duration": 1},
                       "short": {"motion": "nod", "duration": 0.25}}})"),
                                    &error);
    EXPECT_TRUE(s) << error;
    // The expectation above does not stop the function, so a refused rig is handed on as null.
    if (s)
        s->name = "test rig";
    return s;
}

/// Records the events of a state as "<event> <animation>".
struct Recorder {
    std::vector<std::string> log;
    // The handlers hold this recorder's address, so it must stay where it is for as long as the
    // state raises events.
    void Attach(AnimationState& st) {
        st.Start = [this](TrackEntry& e) { log.push_back("start " + e.animationName); };
        st.Complete = [this](TrackEntry& e) { log.push_back("complete " + e.animationName); };
        st.End = [this](TrackEntry& e) { log.push_back("end " + e.animationName); };
    }
};

using Log_ = std::vector<std::string>;

} // namespace

class SkeletonTest : public AnimTest {};

TEST_F(SkeletonTest, OneShotsCompleteOnceAndLoopsEveryCycle) {
    AnimationState st(Rig());
    Recorder r;
    r.Attach(st);
    int own = 0;
    auto e = st.SetAnimation(0, "win", false);
    ASSERT_TRUE(e);
    // A handler on the entry is called in addition to the state's own, which keeps logging.
    e->Complete = [&](TrackEntry&) { ++own; };
    st.Update(0.25f);
    EXPECT_EQ(own, 0);
    st.Update(0.25f);
    // A further second brings neither another complete nor an end: a finished one-shot stays
    // current until something replaces it.
    st.Update(1);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(r.log, (Log_{"start win", "complete win"}));
    EXPECT_EQ(st.ShownEntry(), e); // held on its last pose

    r.log.clear();
    st.SetAnimation(0, "win", true);
    // One update of 1.25 s crosses the ends at 0.5 and 1 s, and each is reported. The end in front
    // comes from the held one-shot, which is closed before its successor starts.
    st.Update(1.25f);
    EXPECT_EQ(r.log, (Log_{"end win", "start win", "complete win", "complete win"}));
}

TEST_F(SkeletonTest, QueuedEntriesFollowAtTheRightTime) {
    struct Case {
        const char* name;
        bool firstLoops;
        float delay;
        float switchesAfter; ///< seconds of track time when the queued entry starts
    };
    // A delay of 0 or less counts from the end of the first animation or loop cycle, so -0.25
    // switches at 0.5 - 0.25 = 0.25 s. A positive delay counts from the first one's start, so 0.75
    // leaves the finished one-shot held for another 0.25 s.
    const Case cases[] = {
        {"after a one-shot", false, 0, 0.5f},
        {"after a one-shot, early", false, -0.25f, 0.25f},
        {"positive delay counts from the start", false, 0.75f, 0.75f},
        {"after a loop's cycle", true, 0, 0.5f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationState st(Rig());
        Recorder r;
        r.Attach(st);
        st.SetAnimation(0, "win", c.firstLoops);
        auto next = st.AddAnimation(0, "spin", true, c.delay);
        ASSERT_TRUE(next);
        float t = 0;
        // Stops one step short of the switch: for 0.5 s it makes three updates, to 0.375, and the
        // 0.01 margin keeps out the fourth, which would land on the switch itself.
        while (t + 0.125f <= c.switchesAfter - 0.01f) {
            st.Update(0.125f);
            t += 0.125f;
        }
        EXPECT_EQ(st.GetCurrent(0)->animationName, "win");
        st.Update(0.125f);
        EXPECT_EQ(st.GetCurrent(0), next);
        EXPECT_NE(std::find(r.log.begin(), r.log.end(), "end win"), r.log.end());
        // Being last in the log, the new start comes after the old entry's end.
        EXPECT_EQ(r.log.back(), "start spin");
    }
}

TEST_F(SkeletonTest, AnEntryQueuedOnAnEmptyTrackWaitsItsDelayAndThenShowsOverLowerTracks) {
    AnimationState st(Rig());
    auto low = st.SetAnimation(0, "win", false);
    auto high = st.AddAnimation(1, "spin", true, 0.5f);
    // The queued entry still has 0.125 s to wait, so the lower track is the one shown.
    st.Update(0.375f);
    EXPECT_EQ(st.ShownEntry(), low);
    EXPECT_FALSE(high->Started());
    st.Update(0.25f);
    EXPECT_EQ(st.ShownEntry(), high);
    // The two updates make 0.625 s, and the 0.125 s beyond the delay is credited to the entry
    // instead of being lost.
    EXPECT_NEAR(high->trackTime, 0.125f, 1e-5f);
    // Clearing the upper track ends its entry and uncovers the lower one, which has finished by
    // now but is still held.
    st.ClearTrack(1);
    EXPECT_EQ(st.ShownEntry(), low);
    EXPECT_TRUE(high->Ended());
}

TEST_F(SkeletonTest, HandlersMayReplaceTheAnimationThatJustCompleted) {
    AnimationState st(Rig());
    int rounds = 0;
    // A std::function, so that the completion handler can call it by name. Each round replaces the
    // very entry whose handler is running.
    std::function<void()> again = [&] {
        auto e = st.SetAnimation(0, "short", false);
        e->Complete = [&](TrackEntry&) {
            ++rounds;
            again();
        };
    };
    again();
    // The animation lasts two updates of 0.125 s, so eight updates complete four rounds; a restart
    // that lost time or skipped a completion would change the count.
    for (int i = 0; i < 8; ++i)
        st.Update(0.125f);
    EXPECT_EQ(rounds, 4);
}

TEST_F(SkeletonTest, UnknownNamesAndNegativeTracksAreRefused) {
    AnimationState st(Rig());
    EXPECT_FALSE(st.SetAnimation(0, "moonwalk", true));
    EXPECT_FALSE(st.AddAnimation(-1, "win", true, 0));
    // One error for each refused call.
    EXPECT_EQ(Log::Errors().size(), 2u);
    EXPECT_FALSE(st.ShownEntry());
}

TEST_F(SkeletonTest, EveryBuiltInAnimationMovesTheCharacter) {
    for (auto& a : SkeletonData::BuiltInAnimations()) {
        SCOPED_TRACE(a.name);
        ASSERT_TRUE(ProceduralMotion::Exists(a.motion));
        // The one motion that is not required to move anything.
        if (a.motion == "hold")
            continue;
        float most = 0;
        // Sampled at several phases, because a motion may pass through its rest pose at any single
        // one.
        for (float u : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
            CharacterPose p;
            ASSERT_TRUE(ProceduralMotion::Evaluate(a.motion, u, false, 1, p));
            // Brings offsets, turns and scalings to one measure. The limit of 0.2 below is passed
            // by an offset above 0.02, a turn above 1 degree or a scale more than 0.02 away from
            // 1.
            auto size = [](const PartPose& q) {
                return q.offset.Length() * 10 + std::fabs(q.rotation) / 5 + std::fabs(q.scale.x - 1) * 10 +
                       std::fabs(q.scale.y - 1) * 10;
            };
            most = std::max(most, size(p.whole));
            for (auto& part : p.parts)
                most = std::max(most, size(part));
        }
        EXPECT_GT(most, 0.2f); // at least a few degrees or a few hundredths of the height
    }
}

TEST_F(SkeletonTest, TheComponentMovesItsPartsButNotItselfAndFreezesAtTimeScaleZero) {
    // The skeleton lists no animations of its own, so idle1 and win are found among the built-in
    // ones.
    WriteAsset("skeletons/kid.json", R"({"height": 1, "parts": [
        {"path": "body", "role": "body"}, {"path": "head", "role": "head"}, {"path": "armR", "role": "armR"}]})");
    WriteAsset("chars/Kid.json", R"({"name": "Kid", "position": [2, 1],
        "components": [{"type": "SkeletonAnimation", "skeleton": "skeletons/kid", "animationName": "idle1"}],
        "children": [{"name": "body", "position": [0, -0.2]}, {"name": "head", "position": [0, 0.3]},
                     {"name": "armR", "position": [0.3, 0]}]})");
    auto t = Resources::LoadTemplate("chars/Kid");
    ASSERT_TRUE(t);
    GameObject* kid = t->Instantiate();
    auto* skel = kid->GetComponent<SkeletonAnimation>();
    ASSERT_EQ(skel->state().GetCurrent(0)->animationName, "idle1");
    skel->state().SetAnimation(0, "win", true);
    GameObject* head = kid->FindChild("head");
    Run(3);
    Vec3 mid = head->transform.localPosition;
    // The head rests at 0.3, so this asks for a lift of more than 0.05.
    EXPECT_GT(mid.y, 0.35f); // in the air
    // The leap is put on the parts; the root's position belongs to whoever placed the character.
    EXPECT_EQ(kid->transform.localPosition, Vec3(2, 1, 0));

    Time::timeScale = 0;
    Run(5);
    EXPECT_EQ(head->transform.localPosition, mid);
    Time::timeScale = 1;

    // Cleared, the character settles back on its rest pose.
    skel->state().ClearTracks();
    // The return to rest may be blended, so it is given 0.25 s before the pose is read.
    Run(2);
    EXPECT_NEAR(head->transform.localPosition.y, 0.3f, 1e-4f);
    EXPECT_NEAR(kid->FindChild("armR")->transform.localRotation, 0, 1e-3f);
}

TEST_F(SkeletonTest, FaultySkeletonsAreRefusedByTheTemplate) {
    WriteAsset("skeletons/bad.json", R"({"parts": [], "animations": {"win": {"motion": "moonwalk"}}})");
    WriteAsset(
        "t.json",
        R"({"name": "T", "components": [{"type": "SkeletonAnimation", "skeleton": "skeletons/bad"}]})");
    // The fault lies in a file the template only refers to, yet loading the template already
    // fails, so the mistake shows before win is ever played.
    EXPECT_FALSE(Resources::LoadTemplate("t"));
    bool named = false;
    for (auto& e : Log::Errors())
        named = named || e.find("animations/win/motion") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(SkeletonTest, PartsTurnAboutTheirJointsAndNestedPartsFollowTheirParent) {
    // The joint is given relative to the part: with the head resting at 0.3, it lies at 0.3 - 0.2
    // = 0.1 above the root.
    WriteAsset("skeletons/head.json", R"({"height": 1, "parts": [
        {"path": "head", "role": "head", "joint": [0, -0.2]}, {"path": "head/eyes", "role": "eyes"}],
        "animations": {"peek": {"motion": "look", "duration": 1}}})");
    WriteAsset("chars/Head.json", R"({"name": "Head",
        "components": [{"type": "SkeletonAnimation", "skeleton": "skeletons/head"}],
        "children": [{"name": "head", "position": [0, 0.3], "children": [{"name": "eyes", "position": [0, 0.1]}]}]})");
    auto t = Resources::LoadTemplate("chars/Head");
    ASSERT_TRUE(t);
    GameObject* root = t->Instantiate();
    auto* skel = root->GetComponent<SkeletonAnimation>();
    // Without a blend the pose read below is that of the animation alone.
    skel->mixDuration = 0;
    GameObject* head = root->FindChild("head");
    GameObject* eyes = root->FindChild("head/eyes");

    skel->state().SetAnimation(0, "peek", true);
    Run(2); // a quarter of the look: the head turned furthest, the body at its rest size
    // An unturned head would pass the joint check without proving anything, so a clear turn is
    // required first.
    ASSERT_GT(std::fabs(head->transform.localRotation), 5);
    float r = head->transform.localRotation * kDeg2Rad;
    // Turns the joint's offset (0, -0.2) by the head's angle and adds the head's position. If the
    // head turns about its joint, the result stays at (0, 0.1) whatever the angle.
    Vec2 neck = head->transform.localPosition.xy() + Vec2{0.2f * std::sin(r), -0.2f * std::cos(r)};
    EXPECT_NEAR(neck.x, 0, 1e-4f);
    EXPECT_NEAR(neck.y, 0.1f, 1e-4f);
    // The eyes glance sideways by their own pose, nothing more.
    EXPECT_NEAR(eyes->transform.localPosition.x, 0.03f, 1e-4f);
    EXPECT_NEAR(eyes->transform.localPosition.y, 0.1f, 1e-4f);

    // The whole-body leap lifts the head; the eyes ride along through the hierarchy only.
    skel->state().SetAnimation(0, "jump", true);
    Run(3);
    EXPECT_GT(head->transform.localPosition.y, 0.35f);
    // Read in the head's space: a lift given to the eyes as well would count twice on screen and
    // show up here.
    EXPECT_NEAR(eyes->transform.localPosition.y, 0.1f, 1e-4f);
}

TEST_F(SkeletonTest, TheShippedSkeletonsLoad) {
    // Resource names are looked up in the shipped assets folder from here on.
    Resources::SetRoot(MINDLOOM_ASSETS_DIR);
    int n = 0;
    for (auto& f : std::filesystem::directory_iterator(std::string(MINDLOOM_ASSETS_DIR) + "/skeletons")) {
        SCOPED_TRACE(f.path().string());
        // Load takes the name without its extension, which stem() strips.
        auto s = SkeletonData::Load("skeletons/" + f.path().stem().string());
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->parts.empty());
        ++n;
    }
    // An empty folder would otherwise pass without checking anything.
    EXPECT_GE(n, 1);
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(SkeletonTest, AnAnimationSetWhileTheCharacterIsHiddenSurvivesItsStartup) {
    WriteAsset("skeletons/kid.json", R"({"parts": [{"path": "body", "role": "body"}]})");
    WriteAsset("chars/Hen.json", R"({"name": "Hen", "active": false,
        "components": [{"type": "SkeletonAnimation", "skeleton": "skeletons/kid", "animationName": "idle1"}],
        "children": [{"name": "body"}]})");
    auto t = Resources::LoadTemplate("chars/Hen");
    ASSERT_TRUE(t);
    GameObject* hen = t->Instantiate();
    auto* skel = hen->GetComponent<SkeletonAnimation>();
    // The character has not been active yet, but its state can already be used and must accept the
    // animation.
    ASSERT_TRUE(skel->state().SetAnimation(0, "win_chicken2", false));
    // Activation brings the startup that would play the template's idle1; it has to leave an entry
    // set earlier in place.
    hen->SetActive(true);
    EXPECT_EQ(skel->state().GetCurrent(0)->animationName, "win_chicken2");
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(SkeletonTest, TheHeadWearsTheFaceOfTheShownAnimationAndGetsItsOwnBack) {
    WriteAsset("skeletons/kid.json", R"({"height": 1, "parts": [
        {"path": "body", "role": "body"}, {"path": "head", "role": "head"}]})");
    WriteAsset("chars/Kid.json", R"({"name": "Kid",
        "components": [{"type": "SkeletonAnimation", "skeleton": "skeletons/kid", "animationName": "idle1",
                        "faces": [{"animation": "win", "sprite": "shape:rect"},
                                  {"animation": "lose", "sprite": "shape:roundedRect"}]}],
        "children": [{"name": "body"},
                     {"name": "head", "components": [{"type": "SpriteRenderer", "sprite": "shape:circle"}]}]})");
    auto t = Resources::LoadTemplate("chars/Kid");
    ASSERT_TRUE(t);
    GameObject* kid = t->Instantiate();
    auto* skel = kid->GetComponent<SkeletonAnimation>();
    auto* head = kid->FindChild("head")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(head && head->sprite);
    // Kept for comparing: the sprite the head must get back whenever the shown animation has no
    // face.
    auto own = head->sprite;
    ASSERT_EQ(skel->faces.size(), 2u);
    // The second name does not match its sprite: triangle holds the rounded rectangle listed for
    // lose.
    auto square = skel->faces[0].sprite, triangle = skel->faces[1].sprite;
    Run(1);
    // No face is listed for idle1, so the head is left alone.
    EXPECT_EQ(head->sprite, own);

    skel->state().SetAnimation(0, "win", true);
    Run(1);
    EXPECT_EQ(head->sprite, square);
    skel->state().SetAnimation(0, "lose", false);
    Run(1);
    EXPECT_EQ(head->sprite, triangle);
    // Leaving the animations with faces puts the head's own sprite back, even though two faces
    // were worn in a row.
    skel->state().SetAnimation(0, "idle1", true);
    Run(1);
    EXPECT_EQ(head->sprite, own);

    // A face the level puts on itself outlasts the animation's.
    skel->state().SetAnimation(0, "win", true);
    Run(1);
    auto levels = Sprite::Parse("shape:circle");
    head->sprite = levels;
    // The own sprite is restored only while the head still wears the face the animation gave it;
    // the level has replaced that one, so its choice stays.
    skel->state().SetAnimation(0, "idle1", true);
    Run(1);
    EXPECT_EQ(head->sprite, levels);
}
