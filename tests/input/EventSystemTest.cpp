/*
 * Drives the event system with scripted pointer input and compares the exact order of handler
 * calls. Send gives Input one frame's events and runs a frame; two fake raycasters answer which
 * objects lie under the pointer, and Clicky components write name.event lines to the fixture's
 * log. Take hands that log over and empties it, so an expectation covers just the steps since the
 * previous one. The last test runs no frames and checks the polled Input state alone.
 */
#include "../core/CoreTestUtil.h"

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"

using namespace eng;

namespace {
/// Hits objects whose square of half-size 50 px around a screen point contains the pointer.
class FakeRaycaster : public Raycaster {
public:
    struct Target {
        GameObject* obj;
        Vec2 centre;
        int order;
    };
    // Lower values win: the fixture gives ui 0 and leaves world at 10, and a ui hit beats even a
    // higher order in world.
    int priority = 10;
    std::vector<Target> targets;
    int Priority() const override { return priority; }
    void Raycast(Vec2 s, std::vector<RaycastResult>& out) override {
        // Edges count as hits: a centre at 100 covers 50 to 150 on each axis. Hits go out in list
        // order, so ranking them is left to the event system.
        for (auto& t : targets)
            if (std::fabs(s.x - t.centre.x) <= 50 && std::fabs(s.y - t.centre.y) <= 50)
                out.push_back({t.obj, t.order, 0, s, 0});
    }
};

// Points at the running test's log; Rec writes through it, so it must be set before a Clicky gets
// an event.
std::vector<std::string>* gLog = nullptr;

class Clicky : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IBeginDragHandler,
               public IDragHandler,
               public IEndDragHandler {
public:
    void Rec(const std::string& s) { gLog->push_back(gameObject->name + "." + s); }
    void OnPointerDown(PointerEventData&) override { Rec("down"); }
    void OnPointerUp(PointerEventData&) override { Rec("up"); }
    void OnPointerClick(PointerEventData&) override { Rec("click"); }
    void OnBeginDrag(PointerEventData&) override { Rec("begin"); }
    void OnDrag(PointerEventData&) override { Rec("drag"); }
    // A called-off drag ends through the same handler as a finished one; only the flag tells them
    // apart.
    void OnEndDrag(PointerEventData& e) override { Rec(e.cancelled ? "cancelled" : "end"); }
};
} // namespace

class EventSystemTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        gLog = &log;
        EventSystem::Get().Reset();
        EventSystem::Get().AddRaycaster(&world);
        EventSystem::Get().AddRaycaster(&ui);
        ui.priority = 0;
    }
    // The event system outlives the fixture while the raycasters are members of it, so they are
    // taken out before they are destroyed.
    void TearDown() override {
        EventSystem::Get().RemoveRaycaster(&world);
        EventSystem::Get().RemoveRaycaster(&ui);
        Input::Reset();
        gLog = nullptr;
        CoreTest::TearDown();
    }
    // Events passed in one call share a frame; separate calls put them in separate frames.
    void Send(std::vector<InputEvent> events) {
        Input::BeginFrame(events);
        Frames(1);
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    FakeRaycaster world, ui;
    std::vector<std::string> log;
};

using V = std::vector<std::string>;

TEST_F(EventSystemTest, ShortPressIsAClickLongMoveIsADragOnThePressedObject) {
    GameObject* a = GameObject::New("a");
    a->AddComponent<Clicky>();
    world.targets = {{a, {100, 100}, 0}};
    Frames(1);
    Send({InputEvent::PointerDown({100, 100})});
    Send({InputEvent::PointerMove({104, 100}, true)}); // under the threshold
    Send({InputEvent::PointerUp({104, 100})});
    EXPECT_EQ(Take(), (V{"a.down", "a.up", "a.click"}));

    Send({InputEvent::PointerDown({100, 100})});
    // 30 px passes the threshold that 4 px did not, and this one move yields both begin and the
    // first drag.
    Send({InputEvent::PointerMove({130, 100}, true)});
    Send({InputEvent::PointerMove({400, 400}, true)}); // dragged off the object: still its drag
    Send({InputEvent::PointerUp({400, 400})});
    EXPECT_EQ(Take(), (V{"a.down", "a.begin", "a.drag", "a.drag", "a.up", "a.end"}));

    // Released elsewhere without dragging: no click.
    EventSystem::Get().dragThreshold = 1000;
    // The move is about 283 px, under the raised threshold of 1000, so no drag starts; the release
    // lies outside a's square, which ends at 150, so no click follows, yet a still gets its up.
    Send({InputEvent::PointerDown({100, 100}), InputEvent::PointerMove({300, 300}, true),
          InputEvent::PointerUp({300, 300})});
    EXPECT_EQ(Take(), (V{"a.down", "a.up"}));
    EventSystem::Get().dragThreshold = 10;
}

TEST_F(EventSystemTest, ACalledOffGestureEndsItsDragAndReachesNobodyAfter) {
    GameObject* a = GameObject::New("a");
    a->AddComponent<Clicky>();
    world.targets = {{a, {100, 100}, 0}};
    Frames(1);
    // A drag called off (a panel opening over the scene): its end says so, then the rest of the
    // gesture goes nowhere and polled input reads the button as up, with no lift.
    Send({InputEvent::PointerDown({100, 100})});
    Send({InputEvent::PointerMove({140, 100}, true)});
    EventSystem::Get().CancelGesture();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::PointerCancelled());
    Send({InputEvent::PointerMove({300, 300}, true)});
    EXPECT_FALSE(Input::GetMouseButton(0));
    Send({InputEvent::PointerUp({300, 300})});
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // No up is sent: cancelled takes the place of both up and end.
    EXPECT_EQ(Take(), (V{"a.down", "a.begin", "a.drag", "a.cancelled"}));
    EXPECT_FALSE(EventSystem::Get().Dragging());

    // A press called off before it moved gets no click; the next press is a gesture of its own.
    Send({InputEvent::PointerDown({100, 100})});
    EventSystem::Get().CancelGesture();
    Send({InputEvent::PointerUp({100, 100})});
    EXPECT_EQ(Take(), (V{"a.down"}));
    Send({InputEvent::PointerDown({100, 100})});
    EXPECT_FALSE(Input::PointerCancelled());
    Send({InputEvent::PointerUp({100, 100})});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Take(), (V{"a.down", "a.up", "a.click"}));

    // Nothing in progress: nothing happens.
    EventSystem::Get().CancelGesture();
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventSystemTest, UiComesFirstThenHigherSortingOrderAndEventsBubbleToParents) {
    GameObject* low = GameObject::New("low");
    GameObject* high = GameObject::New("high");
    GameObject* parent = GameObject::New("button");
    GameObject* icon = GameObject::New("icon", parent); // no handler of its own
    for (GameObject* o : {low, high, parent})
        o->AddComponent<Clicky>();
    // Both lie under the pointer with low listed first, so order 5 over 1 decides, not list
    // position.
    world.targets = {{low, {100, 100}, 1}, {high, {100, 100}, 5}};
    Frames(1);
    Send({InputEvent::PointerDown({100, 100}), InputEvent::PointerUp({100, 100})});
    EXPECT_EQ(Take(), (V{"high.down", "high.up", "high.click"}));

    // The icon's order 0 still beats high's 5 because the raycaster counts before the order; icon
    // has no handler, so its parent gets the events.
    ui.targets = {{icon, {100, 100}, 0}};
    Send({InputEvent::PointerDown({100, 100}), InputEvent::PointerUp({100, 100})});
    EXPECT_EQ(Take(), (V{"button.down", "button.up", "button.click"}));

    // A disabled handler gets nothing; an object without handlers blocks what lies under it.
    parent->GetComponent<Clicky>()->SetEnabled(false);
    Send({InputEvent::PointerDown({100, 100}), InputEvent::PointerUp({100, 100})});
    EXPECT_TRUE(Take().empty());
    // Pick reports the object hit, not the one that would handle the event.
    EXPECT_EQ(EventSystem::Get().Pick({100, 100}), icon);
}

TEST_F(EventSystemTest, PolledStateFollowsTheFramesEvents) {
    Input::BeginFrame({InputEvent::PointerDown({5, 6})});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), (Vec2{5, 6}));
    Input::BeginFrame({InputEvent::PointerMove({7, 8}, true), InputEvent::KeyDown("AC Back")});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown("Escape")); // Android's back key is Escape
    Input::BeginFrame({InputEvent::PointerUp({7, 8})});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}
