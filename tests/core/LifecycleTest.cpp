/*
 * Pins the order in which the engine calls component methods through creation, activation,
 * destruction and fixed steps, and checks path lookup and transforms in the hierarchy.
 * LifecycleProbe appends its calls to the list behind gCalls, which the fixture owns. Take hands
 * that list over and leaves it empty, so a comparison covers only the calls since the previous
 * Take. Step lengths matter: 0.02 s of scaled time brings a fixed step, and tests that compare
 * exact lists without FixedUpdate stay below that sum.
 */
#include "CoreTestUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <vector>

using namespace eng;

namespace {
// Set only between the fixture's SetUp and TearDown; Rec drops calls while it is null.
std::vector<std::string>* gCalls = nullptr;

/// Records every lifecycle call it gets, tagged with its object's name.
class LifecycleProbe : public Component {
public:
    // Runs after Update has been recorded, so calls it provokes, such as the Awake of a new
    // object, appear behind the entry of this Update.
    std::function<void()> onUpdate;
    void Rec(const char* what) {
        if (gCalls)
            gCalls->push_back(gameObject->name + "." + what);
    }
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void FixedUpdate() override { Rec("FixedUpdate"); }
    void Update() override {
        Rec("Update");
        if (onUpdate)
            onUpdate();
    }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
};

class LifecycleTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        gCalls = &calls;
    }
    void TearDown() override {
        // The base clears the world first, while gCalls still points at a living list, so calls
        // made during the clearing have somewhere to go. The pointer is dropped before the fixture
        // and its list are destroyed.
        CoreTest::TearDown();
        gCalls = nullptr;
    }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

using V = std::vector<std::string>;
} // namespace

TEST_F(LifecycleTest, FirstFrameRunsInDocumentedOrder) {
    GameObject* a = GameObject::New("a");
    a->AddComponent<LifecycleProbe>();
    // Awake and OnEnable come from within AddComponent, before any frame has run; Start waits for
    // the first step.
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    // 0.02 s is exactly one fixed step.
    Engine::Get().Step(0.02f);
    EXPECT_EQ(Take(), (V{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    // Half a fixed step: too little for another FixedUpdate, and Start is not repeated.
    Engine::Get().Step(0.01f);
    EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForAwakeAndDisabledComponentsForOnEnable) {
    GameObject* parent = GameObject::New("p");
    // Switched off before the child gets its probe, so AddComponent finds an inactive hierarchy
    // and even Awake is held back.
    parent->SetActive(false);
    GameObject* child = GameObject::New("c", parent);
    auto* probe = child->AddComponent<LifecycleProbe>();
    Frames(2, 0.001f);
    EXPECT_TRUE(Take().empty());

    // Separates the two conditions: Awake needs only an active object, while OnEnable also needs
    // the component enabled.
    probe->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"c.Awake"})); // Awake even while disabled, no OnEnable
    Frames(1, 0.001f);
    EXPECT_TRUE(Take().empty());

    probe->SetEnabled(true);
    EXPECT_EQ(Take(), (V{"c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (V{"c.OnDisable"}));
    // No frame ran during the short time the probe was both enabled and active, so Start is still
    // owed and comes now, after the second OnEnable.
    parent->SetActive(true);
    Frames(1, 0.001f);
    EXPECT_EQ(Take(), (V{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"})); // one Awake, one Start
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsGoStaleAtOnce) {
    GameObject* a = GameObject::New("a");
    GameObject* b = GameObject::New("b", a);
    b->AddComponent<LifecycleProbe>();
    Ref<GameObject> refB(b);
    Frames(1, 0.01f);
    Take();

    GameObject* killer = GameObject::New("k");
    killer->AddComponent<LifecycleProbe>()->onUpdate = [a] { Destroy(a); };
    Frames(1, 0.01f);
    // Destroyed during its parent's... frame: no more Update, then OnDisable/OnDestroy at frame end.
    V got = Take();
    // Only the last two entries are compared, which leaves open whether b still got its Update
    // before k destroyed a.
    EXPECT_EQ(got.back(), "b.OnDestroy");
    EXPECT_EQ(got[got.size() - 2], "b.OnDisable");
    // b goes with its parent, so the raw pointer may not be used any more; the Ref can still be
    // asked and answers false.
    EXPECT_FALSE(refB);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    // The one root left is k.
    EXPECT_EQ(World::Get().Roots().size(), 1u);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    GameObject* spawner = GameObject::New("s");
    bool spawned = false;
    spawner->AddComponent<LifecycleProbe>()->onUpdate = [&] {
        // Without this guard the second frame would create another n and add its Awake and
        // OnEnable to the list.
        if (spawned)
            return;
        spawned = true;
        GameObject::New("n")->AddComponent<LifecycleProbe>();
    };
    Frames(1, 0.005f);
    EXPECT_EQ(Take(),
              (V{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate"}));
    Frames(1, 0.005f);
    // The waiting Start runs ahead of the updates, even that of the older s. After that each phase
    // visits s before n, and a phase finishes for both before the next begins.
    EXPECT_EQ(Take(), (V{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    GameObject::New("a")->AddComponent<LifecycleProbe>();
    Frames(60); // one second at 60 fps
    // Empties the list through Take, so a second call counts only what was recorded since the
    // first.
    auto count = [&] {
        int n = 0;
        for (auto& c : Take())
            n += c == "a.FixedUpdate";
        return n;
    };
    // 60 frames of 1/60 s make one second, and 1 / 0.02 = 50 fixed steps.
    EXPECT_EQ(count(), 50);
    Time::timeScale = 0;
    Frames(60);
    EXPECT_EQ(count(), 0);
    // Scaled time stands still after the first second, while unscaled time counts both.
    EXPECT_NEAR(Time::time, 1.0, 1e-4);
    EXPECT_NEAR(Time::unscaledTime, 2.0, 1e-4);
}

// Uses no fixture, so it clears the world itself at both ends; a leftover hintBtn or GamePanel
// could otherwise answer the lookups.
TEST(HierarchyTest, FindByPathTransformsAndReparenting) {
    World::Get().Clear();
    GameObject* root = GameObject::New("Root");
    GameObject* panel = GameObject::New("GamePanel", root);
    GameObject* btn = GameObject::New("hintBtn", panel);
    GameObject* other = GameObject::New("hintBtn");
    EXPECT_EQ(GameObject::Find("GamePanel/hintBtn"), btn);
    EXPECT_EQ(GameObject::Find("Root/GamePanel/hintBtn"), btn);
    EXPECT_EQ(root->FindChild("GamePanel/hintBtn"), btn);
    EXPECT_EQ(GameObject::Find("GamePanel/nothing"), nullptr);
    panel->SetActive(false);
    // An inactive parent hides its child from the plain search, and the second argument brings it
    // back. The bare name then finds the other hintBtn, which is still active.
    EXPECT_EQ(GameObject::Find("GamePanel/hintBtn"), nullptr);
    EXPECT_EQ(GameObject::Find("GamePanel/hintBtn", true), btn);
    EXPECT_EQ(GameObject::Find("hintBtn"), other);

    root->transform.localPosition = {1, 2, 0};
    root->transform.localRotation = 90;
    root->transform.localScale = {2, 2};
    panel->transform.localPosition = {1, 0, 0};
    // The local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by (1,
    // 2), which gives (1, 4).
    Vec3 p = panel->transform.Position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    // Works backwards through the parent: (5, 5) less (1, 2) is (4, 3), turned back it is (3, -4),
    // and halved it leaves a local position of (1.5, -2).
    panel->transform.SetPosition(Vec2{5, 5});
    EXPECT_NEAR(panel->transform.Position().x, 5, 1e-5);
    EXPECT_NEAR(panel->transform.Position().y, 5, 1e-5);

    // Reparenting keeps the world pose; cycles are refused.
    panel->SetParent(nullptr, true);
    // Without a parent, local values are world values: x goes from 1.5 under the root to 5, and
    // the root's 90 degrees move into the panel's own rotation.
    EXPECT_NEAR(panel->transform.localPosition.x, 5, 1e-5);
    EXPECT_NEAR(panel->transform.localRotation, 90, 1e-5);
    EXPECT_EQ(btn->Parent(), panel);
    btn->SetParent(root);
    // btn now hangs under root, so this call would close a loop; root has to stay without a
    // parent.
    root->SetParent(btn);
    EXPECT_EQ(root->Parent(), nullptr);
    World::Get().Clear();
}

namespace {
/// Has one per-frame call of its own; the others are the base's.
class OnlyLate : public Component {
public:
    int late = 0;
    void LateUpdate() override { ++late; }
};
// Gets LateUpdate only through its base and adds Update, so looking at the calls of the most
// derived class alone would miss one of the two.
class LateThenUpdate : public OnlyLate {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
} // namespace

// Components whose class leaves a per-frame call out stop getting it; the calls they have go on,
// also in a subclass that adds one.
TEST_F(LifecycleTest, PerFrameCallsReachEveryClassThatHasThem) {
    GameObject* a = GameObject::New("a");
    auto* late = a->AddComponent<OnlyLate>();
    auto* both = a->AddComponent<LateThenUpdate>();
    auto* probe = a->AddComponent<LifecycleProbe>();
    Take();
    // Each 0.02 s step holds exactly one fixed step, so four frames mean four calls of each kind,
    // the first frame included.
    for (int frame = 0; frame < 4; ++frame)
        Engine::Get().Step(0.02f);
    EXPECT_EQ(late->late, 4);
    EXPECT_EQ(both->late, 4);
    EXPECT_EQ(both->updates, 4);
    V calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.FixedUpdate"), 4);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.Update"), 4);
    (void)probe;
}
