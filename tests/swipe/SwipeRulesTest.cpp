// Swipes from pointer moves and keys, the sliding maze player's walls, and the drag-and-hit levels,
// played on their real templates.
#include "tests/drag/LevelTemplateTest.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Renderer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "puzzles/drag/ObjectPoolingManager.h"
#include "puzzles/play/Level37.h"
#include "puzzles/play/Level41.h"
#include "puzzles/play/Level42.h"
#include "puzzles/play/Level46.h"
#include "puzzles/play/Q41DragController.h"
#include "puzzles/play/Q42PlayerController.h"
#include "puzzles/play/SwipeController.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace eng;

// Holds two kinds of test: bare controllers whose swipes land in `fired`, and real level templates
// driven through their own MovePlayer or by pointer drags. `fired` keeps the order of the swipes,
// so a test that checks several gestures clears it in between.
class SwipeRulesTest : public LevelTemplateTest {
protected:
    /// A bare swipe controller at the origin that records what it fires.
    SwipeController* Recorder(bool onlyAfterRelease) {
        auto* obj = GameObject::New("swipe");
        auto* swipe = obj->AddComponent<SwipeController>();
        swipe->detectSwipeOnlyAfterRelease = onlyAfterRelease;
        // The listener writes into the fixture, so two live recorders would both append to the
        // same list.
        swipe->AddListenerToAll([this](SwipeDirection d) { fired.push_back(d); });
        Frame();
        return swipe;
    }
    /// Press at `from` (screen pixels), move by `by` in `moves` equal steps (one a frame), release.
    void Gesture(Vec2 from, Vec2 by, int moves) {
        Frame({InputEvent::PointerDown(from)});
        // Counting from 1 makes the last move land exactly on `from + by`, so the release adds no
        // distance. With 65 moves over 65 px each frame brings 1 px; with one move the whole
        // distance arrives at once.
        for (int i = 1; i <= moves; ++i)
            Frame({InputEvent::PointerMove(from + by * (float(i) / float(moves)), true)});
        Frame({InputEvent::PointerUp(from + by)});
    }
    // One frame is one step of the slide, so this allows 60 steps, which is enough for the player
    // to reach a wall on these boards.
    void Slide(Level42* level, SwipeDirection d) {
        level->MovePlayer(d);
        Frames(60);
    }
    // Every contact gets the same filler values apart from its point, so the player's verdict can
    // rest only on where the points lie.
    static Collision2D Touch(std::vector<Vec2> points) {
        Collision2D c;
        for (Vec2 p : points)
            c.contacts.push_back({p, {0, 1}, 0, nullptr, nullptr});
        return c;
    }

    std::vector<SwipeDirection> fired;
};

using D = SwipeDirection;

TEST_F(SwipeRulesTest, AStretchFiresOnlyWhenItIsLongerThanTheThresholdAlongItsLargerAxis) {
    Vec2 centre = Screen({0, 0});
    // The threshold is 20 px and must be exceeded. A drag that fires while moving starts measuring
    // again from the point where it fired: at 1 px a move, 65 px fires at 21, 42 and 63, and the
    // last 2 px are too short. The same distance in a single move is one stretch and fires once,
    // however far it went.
    struct Case {
        const char* what;
        bool onlyAfterRelease;
        Vec2 by;
        int moves;
        std::vector<D> expected;
    } cases[] = {
        {"20 px fires nothing", true, {0, 20}, 1, {}},
        {"21 px up", true, {0, 21}, 1, {D::Up}},
        {"21 px down", true, {0, -21}, 1, {D::Down}},
        {"21 px left", true, {-21, 0}, 1, {D::Left}},
        {"21 px right", true, {21, 0}, 1, {D::Right}},
        {"an equal diagonal fires nothing", true, {40, 40}, 1, {}},
        {"a mostly upward diagonal is up", true, {25, 40}, 1, {D::Up}},
        {"a slow 65 px drag fires one per stretch", false, {0, 65}, 65, {D::Up, D::Up, D::Up}},
        {"the same drag fires once when only the release counts", true, {0, 65}, 13, {D::Up}},
        {"a quick 65 px drag is one stretch", false, {0, 65}, 1, {D::Up}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwipeController* swipe = Recorder(c.onlyAfterRelease);
        fired.clear();
        Gesture(centre, c.by, c.moves);
        EXPECT_EQ(fired, c.expected);
        // The old recorder goes before the next case starts, or it would answer the next gesture
        // as well and double the entries.
        Destroy(swipe->gameObject);
        Frame();
    }
}

TEST_F(SwipeRulesTest, ATurnInMidDragIsANewSwipeAndKeysSwipeUnlessThePlayIsPaused) {
    SwipeController* swipe = Recorder(false);
    Vec2 p = Screen({0, 0});
    // The first move is 30 px up and fires Up. Measured from there, the second is 40 px to the
    // right and 0 up, so it fires Right. The release is at the same spot and adds nothing.
    Frame({InputEvent::PointerDown(p)});
    Frame({InputEvent::PointerMove(p + Vec2{0, 30}, true)});
    Frame({InputEvent::PointerMove(p + Vec2{40, 30}, true)});
    Frame({InputEvent::PointerUp(p + Vec2{40, 30})});
    EXPECT_EQ(fired, (std::vector<D>{D::Up, D::Right}));

    fired.clear();
    // Nine keys give eight swipes: Space belongs to no direction and must leave no entry.
    for (const char* key : {"Left", "Right", "Up", "Down", "A", "D", "W", "S", "Space"})
        Frame({InputEvent::KeyDown(key)});
    EXPECT_EQ(fired, (std::vector<D>{D::Left, D::Right, D::Up, D::Down, D::Left, D::Right, D::Up, D::Down}));

    fired.clear();
    // timeScale is shared by everything that runs, so it goes back to 1 before the checks and
    // cannot leak into what follows.
    Time::timeScale = 0;
    Frame({InputEvent::KeyDown("Left")});
    Gesture(p, {0, 60}, 3);
    Time::timeScale = 1;
    EXPECT_TRUE(fired.empty());
    // A gesture begun before the pause does not go on after it.
    Frame({InputEvent::PointerDown(p)});
    Time::timeScale = 0;
    // The pause drops the press itself, not just this move. Had the press survived, the next move
    // would stand 60 px from it, well over the threshold, and would fire Up.
    Frame({InputEvent::PointerMove(p + Vec2{0, 30}, true)});
    Time::timeScale = 1;
    Frame({InputEvent::PointerMove(p + Vec2{0, 60}, true)});
    Frame({InputEvent::PointerUp(p + Vec2{0, 60})});
    EXPECT_TRUE(fired.empty());

    // A disabled controller ignores both of its sources, the keys and the drags.
    swipe->SetEnabled(false);
    Frame({InputEvent::KeyDown("Up")});
    Gesture(p, {0, 60}, 3);
    EXPECT_TRUE(fired.empty());
}

TEST_F(SwipeRulesTest, OnlyAFlushWallOfTwoContactsStopsOrBlocks) {
    // Templates 30, 42, 60 and 78 are all played by Level42; the cast fails the test early if the
    // template carries another level class.
    auto* level = dynamic_cast<Level42*>(Load(30));
    ASSERT_NE(level, nullptr);
    Q42PlayerController* player = level->playerController.Get();
    // Contacts are placed relative to the player's centre. Its box is 0.7 wide, so an offset of
    // 0.35 lies on its edge.
    Vec2 p = player->transform().Position().xy();
    player->MovePlayer({1, 0});
    // One point: a corner brushed on the way.
    player->OnCollisionEnter2D(Touch({p + Vec2{0.35f, 0.35f}}));
    EXPECT_EQ(player->velocity, (Vec2{1, 0}));
    EXPECT_TRUE(player->collisionDirections.empty());
    // Two points on one side of the path: a wall along it, blocked, still sliding.
    player->OnCollisionEnter2D(Touch({p + Vec2{-0.3f, -0.35f}, p + Vec2{0.3f, -0.35f}}));
    EXPECT_EQ(player->velocity, (Vec2{1, 0}));
    EXPECT_EQ(player->collisionDirections, (std::vector<D>{D::Down}));
    // Two points across the path: a wall ahead, blocked and stopped.
    player->OnCollisionEnter2D(Touch({p + Vec2{0.35f, 0.35f}, p + Vec2{0.35f, -0.35f}}));
    EXPECT_EQ(player->velocity, (Vec2{0, 0}));
    EXPECT_EQ(player->collisionDirections, (std::vector<D>{D::Down, D::Right}));
}

TEST_F(SwipeRulesTest, AWallStillTouchingKeepsItsSideBlockedWhenTheOneBesideItIsLeft) {
    // Two blocks stacked on the right: sliding up past the lower one reports its exit and clears
    // the right side, while the upper one still touches; a move to the right must stay refused.
    auto block = [](const char* name, Vec2 at, Vec2 size) {
        auto* o = GameObject::New(name);
        o->transform.localPosition = Vec3(at, 0);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        return o;
    };
    // Both blocks have their left face at 1.15 - 0.4 = 0.75 and meet at y = 0.4. The ceiling's
    // lower face is at 2.0 - 0.4 = 1.6. The 0.7 wide player therefore stops at x = 0.4 on the way
    // right and at y = 1.25 on the way up.
    block("lower", {1.15f, 0}, {0.8f, 0.8f});
    GameObject* upper = block("upper", {1.15f, 0.8f}, {0.8f, 0.8f});
    block("ceiling", {0, 2.0f}, {4, 0.8f});
    auto* obj = GameObject::New("player");
    obj->transform.localPosition = {-1.0f, 0, 0};
    auto* body = obj->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    body->SetUseFullKinematicContacts(true);
    obj->AddComponent<BoxCollider2D>()->SetSize({0.7f, 0.7f});
    auto* player = obj->AddComponent<Q42PlayerController>();
    // Lets the new objects run before the first move is asked for.
    Frames(2);
    player->MovePlayer({1, 0});
    Frames(60);
    // An assert, because the rest of the test only means something if the player really stands
    // against the lower block.
    ASSERT_EQ(player->collisionDirections, (std::vector<D>{D::Right}));
    player->MovePlayer({0, 1});
    Frames(60);
    ASSERT_EQ(player->velocity, (Vec2{0, 0}));
    // At y = 1.25 the player covers 0.9 to 1.6: clear of the lower block, which ends at 0.4, but
    // still against the upper one, which reaches 1.2.
    ASSERT_GT(obj->transform.Position().y, 1.0f); // beside the upper block, under the ceiling
    player->MovePlayer({1, 0});
    Frames(60);
    // The player's right edge must not have passed the upper block's left face at 0.75. Checking
    // the position as well as the blocked side catches a move that was let through and stopped
    // late.
    EXPECT_LT(obj->transform.Position().x + 0.35f, upper->transform.Position().x - 0.4f + 1e-3f);
    EXPECT_TRUE(player->HasDirection(D::Right));
}

TEST_F(SwipeRulesTest, TheMazeSlidesToTheWallRefusesRepeatsAndSwipesBackTheWayItCame) {
    auto* level = dynamic_cast<Level42*>(Load(30));
    ASSERT_NE(level, nullptr);
    Q42PlayerController* player = level->playerController.Get();
    float start = At("board/player").x;
    // The player's centre stops half its own width, 0.35, short of this face.
    float wallFace = At("board/borderR").x - 0.5f; // the border's inner face
    level->MovePlayer(D::Right);
    // The tutorial goes away with the first accepted move, before any frame has run.
    EXPECT_FALSE(Obj("tutorial")->ActiveSelf());
    Frames(3);
    // The speed is a distance per step, not per second, so three frames cover exactly three times
    // its value.
    EXPECT_NEAR(At("board/player").x - start, 3 * player->speed, 1e-4f);
    level->MovePlayer(D::Up); // while sliding: ignored
    Frames(60);
    EXPECT_EQ(player->velocity, (Vec2{0, 0}));
    // Stopped flush on the wall, not inside it.
    EXPECT_NEAR(At("board/player").x + 0.35f, wallFace, 1e-3f);
    // Right alone shows that the Up asked for in mid-slide was dropped and not kept for later.
    EXPECT_EQ(player->collisionDirections, (std::vector<D>{D::Right}));
    Vec2 atWall = At("board/player");
    Slide(level, D::Right); // the repeat at the wall
    EXPECT_EQ(At("board/player"), atWall);
    Slide(level, D::Left); // back the way it came: the blocked side behind is cleared
    EXPECT_LT(At("board/player").x, start);
    // Leaving the right wall cleared Right, and stopping at the left one added Left. If old sides
    // stayed in the list, the player would soon be blocked in every direction.
    EXPECT_EQ(player->collisionDirections, (std::vector<D>{D::Left}));
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
}

TEST_F(SwipeRulesTest, TheSlideKeepsSixtyStepsASecondOfGameTimeWhateverTheFrameRate) {
    auto* level = dynamic_cast<Level42*>(Load(30));
    ASSERT_NE(level, nullptr);
    Q42PlayerController* player = level->playerController.Get();
    float start = At("board/player").x;
    level->MovePlayer(D::Right);
    // A display twice as fast: 12 frames of 1/120 s are 6 steps.
    for (int i = 0; i < 12; ++i) {
        // Steps the engine by hand because the frame length here differs from the one Frame uses.
        // Input is still begun with no events, as for an ordinary frame.
        Input::BeginFrame({});
        Engine::Get().Step(1.0f / 120);
    }
    EXPECT_NEAR(At("board/player").x - start, 6 * player->speed, 1e-4f);
    // Paused: no step at all.
    Time::timeScale = 0;
    // Thirty frames would be thirty more steps if the slide counted frames instead of game time,
    // so the distance must still be that of six.
    Frames(30);
    Time::timeScale = 1;
    EXPECT_NEAR(At("board/player").x - start, 6 * player->speed, 1e-4f);
}

TEST_F(SwipeRulesTest, EveryMazeIsWonByItsPathAndLostOnItsDeadlySpot) {
    struct Case {
        int level;
        std::vector<D> path;
    } cases[] = {
        {30, {D::Right, D::Up, D::Left}},
        {42, {D::Right, D::Up, D::Left, D::Down}},
        {60, {D::Right, D::Up, D::Right, D::Up, D::Left}},
        {78, {D::Right, D::Up, D::Left, D::Up, D::Right, D::Down, D::Left}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto* level = dynamic_cast<Level42*>(Load(c.level));
        ASSERT_NE(level, nullptr);
        // Runs all moves but the last, checking after each that the level is still open, so a win
        // that comes too early fails. Writing `i + 1 < size` also avoids subtracting from an
        // unsigned size.
        for (size_t i = 0; i + 1 < c.path.size(); ++i) {
            Slide(level, c.path[i]);
            EXPECT_EQ(level->GetGameState(), GameState::Playing);
        }
        // The last move is not given a full Slide, because Until watches for the win while the
        // player is still moving. An answer of 0 or more counts as reached within the second
        // allowed.
        level->MovePlayer(c.path.back());
        EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Win; }, 1), 0);
        EXPECT_TRUE(Obj("board/player/win")->ActiveSelf());
        EXPECT_FALSE(Obj("board/checkPoint")->ActiveSelf());
        // Winning turns the swipe controller off, so later gestures cannot move the player of a
        // finished level.
        EXPECT_FALSE(level->swipeController->enabled());
        // Clears the won level before the same template is loaded afresh for the losing run.
        Destroy(root_);
        Frames(2);

        // The hasty first move: straight up onto the deadly spot.
        level = dynamic_cast<Level42*>(Load(c.level));
        ASSERT_NE(level, nullptr);
        level->MovePlayer(D::Up);
        EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Lose; }, 1), 0);
        EXPECT_TRUE(Obj("board/player/lose")->ActiveSelf());
        EXPECT_FALSE(Obj("board/losePoint")->ActiveSelf());
        // Taken after the loss, so the check below compares against the place where the player was
        // stopped.
        Vec2 at = At("board/player");
        level->MovePlayer(D::Down); // nothing moves any more
        Frames(20);
        EXPECT_EQ(At("board/player"), at);
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(SwipeRulesTest, NoRunOfSwipesCarriesThePlayerIntoAWallOrOffTheIce) {
    // A fixed seed makes a failure repeatable, as mt19937 gives the same numbers everywhere. The
    // one generator runs on through all four mazes, so changing the list or the number of moves
    // changes the swipes of the later ones.
    std::mt19937 random(42);
    for (int n : {30, 42, 60, 78}) {
        SCOPED_TRACE(n);
        auto* level = dynamic_cast<Level42*>(Load(n));
        ASSERT_NE(level, nullptr);
        // Only solid colliders count as walls. Triggers are left out because the player is allowed
        // to enter them, and the player is left out because it would always overlap itself.
        std::vector<Collider2D*> walls;
        for (auto& child : Obj("board")->Children())
            if (auto* c = child->GetComponent<Collider2D>(); c && !c->isTrigger() && child->name != "player")
                walls.push_back(c);
        Rect ice = Obj("board/ice")->GetComponent<Renderer>()->WorldBounds();
        for (int move = 0; move < 60; ++move) {
            // The previous move may have won or lost the level. A fresh one is loaded and the
            // walls are gathered again, since the old pointers belong to destroyed objects. The
            // ice keeps its bounds because the same template is loaded again.
            if (level->GetGameState() != GameState::Playing) {
                Destroy(root_);
                Frames(2);
                level = dynamic_cast<Level42*>(Load(n));
                walls.clear();
                for (auto& child : Obj("board")->Children())
                    if (auto* c = child->GetComponent<Collider2D>();
                        c && !c->isTrigger() && child->name != "player")
                        walls.push_back(c);
            }
            // Relies on the four directions being numbered 0 to 3. The generator's values are
            // unsigned, so the remainder is never negative.
            level->MovePlayer(static_cast<D>(random() % 4));
            // A refused move leaves the player standing and ends the wait early; a slide gets up
            // to 1.5 seconds to reach its wall.
            Until([&] { return !level->playerController->Sliding(); }, 1.5f);
            Frames(2);
            // A move that ended the level is not measured; the reload at the top of the loop deals
            // with it.
            if (level->GetGameState() != GameState::Playing)
                continue;
            Bounds me = Obj("board/player")->GetComponent<Collider2D>()->bounds();
            EXPECT_FALSE(level->playerController->Sliding()) << "move " << move;
            EXPECT_GE(me.min().x, ice.x - 1e-3f);
            EXPECT_LE(me.max().x, ice.x + ice.w + 1e-3f);
            EXPECT_GE(me.min().y, ice.y - 1e-3f);
            EXPECT_LE(me.max().y, ice.y + ice.h + 1e-3f);
            for (Collider2D* w : walls) {
                Bounds b = w->bounds();
                // The length shared by the two boxes along each axis, negative when there is a
                // gap. Edges at 0.75 and 0.75 give 0, so a player flush against a wall may share a
                // long stretch on one axis and still pass. It is inside only when both lengths
                // exceed 0.01.
                float ox = std::min(me.max().x, b.max().x) - std::max(me.min().x, b.min().x);
                float oy = std::min(me.max().y, b.max().y) - std::max(me.min().y, b.min().y);
                EXPECT_FALSE(ox > 0.01f && oy > 0.01f)
                    << "move " << move << " inside " << w->gameObject->name;
            }
        }
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(SwipeRulesTest, TheCarMovesOnlySidewaysAndItsFirstTouchOfTheFlagWins) {
    auto* level = dynamic_cast<Level37*>(Load(37));
    ASSERT_NE(level, nullptr);
    Vec2 car = At("car");
    // The finger also climbs 2 units, so that the check on y proves the vertical part of the drag
    // is discarded.
    Vec2 to = {car.x + 1.5f, car.y + 2};
    Frame({InputEvent::PointerDown(Screen(car))});
    for (int i = 1; i <= 10; ++i)
        Frame({InputEvent::PointerMove(Screen(Vec2::Lerp(car, to, i / 10.0f)), true)});
    Frame({InputEvent::PointerUp(Screen(to))});
    EXPECT_NEAR(At("car").x, to.x, 0.02f);
    EXPECT_FLOAT_EQ(At("car").y, car.y);
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    Vec2 flag = At("flag");
    Frame({InputEvent::PointerDown(Screen(At("car")))});
    // The start of each step is read from the car again, so a step covers a tenth, then two tenths
    // and so on of the distance still left. The tenth step goes the whole way to the flag's x.
    for (int i = 1; i <= 10; ++i)
        Frame({InputEvent::PointerMove(Screen(Vec2::Lerp(At("car"), {flag.x, car.y}, i / 10.0f)), true)});
    EXPECT_EQ(level->GetGameState(), GameState::Win) << "won at the touch, before the finger lifts";
    Frame({InputEvent::PointerUp(Screen(flag))});
}

TEST_F(SwipeRulesTest, ThePiggyBankBreaksOnlyAfterAReleaseAtTheCheckHeight) {
    auto* level = dynamic_cast<Level41*>(Load(41));
    ASSERT_NE(level, nullptr);
    Q41DragController* bank = level->dragObj.Get();
    float checkY = At("checkPoint").y;
    // Each lift begins at the bank's present position, so it can be used again wherever the last
    // fall ended. The shadow is checked before the release, while the bank is still held.
    auto lift = [&](float y) {
        Vec2 from = At("bank");
        Vec2 to = {from.x, y};
        Frame({InputEvent::PointerDown(Screen(from))});
        for (int i = 1; i <= 10; ++i)
            Frame({InputEvent::PointerMove(Screen(Vec2::Lerp(from, to, i / 10.0f)), true)});
        EXPECT_NEAR(At("shadow").x, to.x, 0.02f);
        Frame({InputEvent::PointerUp(Screen(to))});
    };
    // Low: it lands whole and can be lifted again.
    lift(checkY - 0.5f);
    Frames(90);
    EXPECT_FALSE(bank->willBroken);
    EXPECT_FALSE(Obj("bank/coin")->ActiveSelf());
    EXPECT_TRUE(bank->enabled());
    // Exactly at the height counts.
    lift(checkY);
    // The release settles that the bank will break; the coin and the broken art are checked only
    // after the fall.
    EXPECT_TRUE(bank->willBroken);
    Frames(90);
    EXPECT_TRUE(Obj("bank/coin")->ActiveSelf());
    EXPECT_TRUE(Obj("bank/broken")->ActiveSelf());
    EXPECT_FALSE(bank->enabled());
    // Breaking the bank does not win by itself. The level stays open until the coin is tapped.
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    TapAt(At("bank/coin"));
    EXPECT_EQ(level->GetGameState(), GameState::Win);
    EXPECT_FALSE(Obj("bank/broken")->ActiveSelf());
    EXPECT_FALSE(Obj("shadow")->ActiveSelf());
    // The tapped coin travels to the centre of the world and must have arrived within 20 frames.
    Frames(20);
    EXPECT_NEAR(At("bank/coin").x, 0, 1e-3f);
    EXPECT_NEAR(At("bank/coin").y, 0, 1e-3f);
}

TEST_F(SwipeRulesTest, ABankOnceLetGoHighBreaksAtItsNextLandingEvenIfCaughtAndDroppedLow) {
    auto* level = dynamic_cast<Level41*>(Load(41));
    ASSERT_NE(level, nullptr);
    Q41DragController* bank = level->dragObj.Get();
    float checkY = At("checkPoint").y;
    Vec2 from = At("bank");
    Frame({InputEvent::PointerDown(Screen(from))});
    for (int i = 1; i <= 10; ++i)
        Frame({InputEvent::PointerMove(Screen(Vec2::Lerp(from, {from.x, checkY + 1}, i / 10.0f)), true)});
    Frame({InputEvent::PointerUp(Screen({from.x, checkY + 1}))});
    // Three frames are few enough to catch the bank in the air, before a landing could use up the
    // mark left by the high release.
    Frames(3); // falling
    Vec2 caught = At("bank");
    Frame({InputEvent::PointerDown(Screen(caught))});
    for (int i = 1; i <= 10; ++i)
        Frame(
            {InputEvent::PointerMove(Screen(Vec2::Lerp(caught, {from.x, from.y + 0.3f}, i / 10.0f)), true)});
    // The second release is only 0.3 above the starting place. It must not take back the mark set
    // by the first one.
    Frame({InputEvent::PointerUp(Screen({from.x, from.y + 0.3f}))});
    Frames(60);
    EXPECT_TRUE(bank->willBroken);
    EXPECT_TRUE(Obj("bank/coin")->ActiveSelf());
}

TEST_F(SwipeRulesTest, TheZombieFallsOnTheThirdBulletAndTheGunStopsAfterTheWin) {
    auto* level = dynamic_cast<Level46*>(Load(46));
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->health, 3);
    Image* bar = level->healthImg.Get();
    // The crate takes every bullet.
    Frames(200);
    EXPECT_EQ(level->currentHealth, 3);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1);
    Vec2 crate = At("crate");
    // Pulls the crate 2.5 units down, out of the line of fire.
    Frame({InputEvent::PointerDown(Screen(crate))});
    for (int i = 1; i <= 10; ++i)
        Frame(
            {InputEvent::PointerMove(Screen(Vec2::Lerp(crate, {crate.x, crate.y - 2.5f}, i / 10.0f)), true)});
    Frame({InputEvent::PointerUp(Screen({crate.x, crate.y - 2.5f}))});
    // Keeps each new value of the bar once. With a health of 3 the run is 1, 2/3, 1/3, 0, which
    // makes four entries and shows that no bullet counted twice. The limit of 400 frames ends the
    // loop if the bullets never hit.
    std::vector<float> seen;
    for (int i = 0; i < 400 && level->GetGameState() == GameState::Playing; ++i) {
        Frame();
        if (seen.empty() || seen.back() != bar->fillAmount)
            seen.push_back(bar->fillAmount);
    }
    // An assert, since the lines below index into the list.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[1], 2.0f / 3, 1e-5f);
    EXPECT_NEAR(seen[2], 1.0f / 3, 1e-5f);
    EXPECT_EQ(seen[3], 0);
    EXPECT_EQ(level->GetGameState(), GameState::Win);
    EXPECT_FALSE(Obj("zombie")->ActiveSelf());
    // The gun's animation goes on completing; no new bullet is made.
    auto activeBullets = [&] {
        int n = 0;
        for (auto& child : Obj("muzzle")->Children())
            n += child->ActiveSelf() ? 1 : 0;
        return n;
    };
    // Two counts are needed: a bullet could appear by waking an inactive child, which changes only
    // the first, or by adding a child, which changes the second.
    int before = activeBullets();
    size_t made = Obj("muzzle")->Children().size();
    TrackEntry shot;
    // Raises the animation's completion by hand with an empty entry, instead of waiting for the
    // gun to finish another shot.
    level->gunAnim->AnimationState().Complete(shot);
    EXPECT_EQ(activeBullets(), before);
    EXPECT_EQ(Obj("muzzle")->Children().size(), made);
}
