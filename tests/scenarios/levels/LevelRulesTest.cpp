// The rules of the drop-on-target and choose-and-place levels, played on their real templates with
// pointer gestures: what flies back and how fast, what stays, what locks, the countdown and colours.
#include "tests/drag/LevelTemplateTest.h"

#include "core/LevelMapBase.h"
#include "core/StaticData.h"
#include "core/UserData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Template.h"
#include "engine/locale/LocalizationManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzles/drag/Level26.h"
#include "puzzles/drag/Level28.h"
#include "puzzles/drag/Level9.h"
#include "puzzles/drag/WinFace.h"
#include "services/GameAudioMgr.h"
#include "services/TimerHelper.h"

#include <filesystem>
#include <string>

using namespace eng;

// Plays a level through pointer gestures and looks its objects up by name or path. The tests load
// a level, drag pieces, let frames pass and then read positions, active flags and the game state.
// Tests that try several levels destroy the old root before they load the next one.
class LevelRulesTest : public LevelTemplateTest {
protected:
    using LevelTemplateTest::Drag;
    // Both positions are looked up before the gesture starts, so a target that moves is aimed at
    // where it stood. The using line above keeps the inherited overloads visible, which this one
    // would otherwise hide.
    void Drag(const std::string& piece, const std::string& target) { Drag(At(piece), At(target)); }
    bool Near(Vec2 a, Vec2 b, float tol = 0.02f) const { return Vec2::Distance(a, b) <= tol; }
};

TEST_F(LevelRulesTest, AWrongPieceFliesBackInDistanceTimesATenthOfASecond) {
    struct Case {
        int level;
        const char* piece;
        const char* target; ///< where the wrong drop goes; null: at `point`
        Vec2 point;
        float before; ///< seconds the piece spends on the target before it is sent back
    } cases[] = {
        {22, "square", "holeCircle", {}, 0},      // another piece's hole
        {22, "triangle", nullptr, {0, -0.9f}, 0}, // off every hole
        {28, "keyA", "lock", {}, 0.2f},           // the wrong key is tried in the lock first
        {28, "keyC", nullptr, {2.6f, -0.5f}, 0},  // off the lock
        {9, "panda", "shelf", {}, 0},             // off the map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.piece);
        ASSERT_TRUE(Load(c.level));
        Vec2 home = At(c.piece);
        Vec2 drop = c.target ? At(c.target) : c.point;
        Drag(At(c.piece), drop);
        Vec2 landed = At(c.piece);
        // The flight takes a tenth of a second per unit: a piece 3 units from home needs 0.3 s. A
        // key that is first tried in the lock starts from the lock and adds its 0.2 s there. Other
        // pieces are measured from where they are once the drag returns.
        float expected = c.before + Vec2::Distance(c.before > 0 ? drop : landed, home) * 0.1f;
        float took = Until([&] { return Near(At(c.piece), home, 0.005f); }, 3);
        // Time is counted in whole frames, so three frames of slack are allowed.
        EXPECT_NEAR(took, expected, 3 * kFrame);
        EXPECT_EQ(Obj(c.piece)->transform.localScale, (Vec2{1, 1}));
        EXPECT_EQ(root_->GetComponent<LevelMapBase>()->GetGameState(), GameState::Playing);
        // Levels 22 and 28 come up twice. A fresh load for each case gives the second piece an
        // untouched level, with its home position read anew.
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(LevelRulesTest, ADropBesideTheTargetStaysWhereItWasLetGo) {
    struct Case {
        int level;
        const char* piece;
        Vec2 to;
    } cases[] = {{2, "bottle", {-2, -1.5f}},   {4, "ball", {-0.9f, 0.2f}},    {11, "bird", {0, -1}},
                 {14, "iceCream", {0, -1.5f}}, {25, "clownMask", {-1, 1.1f}}, {26, "bulb0", {0, -1}},
                 {32, "pieceKnob", {0, -1}},   {52, "pot", {0, -0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(Load(c.level));
        // The starting point is kept because it also serves as the goal of the second drag.
        Vec2 grab = At(c.piece);
        Drag(grab, c.to);
        // The wait gives a piece that is sent home time to leave, so a wrong return shows up in
        // the next check.
        Frames(60);
        EXPECT_TRUE(Near(At(c.piece), c.to, 0.05f)) << At(c.piece).x << ", " << At(c.piece).y;
        EXPECT_EQ(root_->GetComponent<LevelMapBase>()->GetGameState(), GameState::Playing);
        // And it can be picked up again from there.
        Drag(c.to, grab);
        EXPECT_TRUE(Near(At(c.piece), grab, 0.05f));
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(LevelRulesTest, TheCountdownRunsForTheCooldownClipThenAWrongPieceReturnsAndARightOneWins) {
    float clip = GameAudioMgr::GetInstance()->GetAudioByType(AudioType::Cooldown)->Length();
    // The countdown is measured against this clip, so a missing or very short sound has to stop
    // the test before its timings mean nothing.
    ASSERT_GT(clip, 1.0f);
    LevelMapBase* level = Load(9);
    ASSERT_TRUE(level);
    auto* fill = Obj("UI/coolDownCanvas/fill")->GetComponent<Image>();
    Vec2 home = At("panda");
    Drag("panda", "map");
    // Locked while it counts: another piece cannot be taken.
    EXPECT_GT(Until([&] { return fill->fillAmount > 0; }, 1), 0);
    // The elephant's place is noted before the drag, and it must be unchanged afterwards although
    // the gesture pulled at it.
    Vec2 elephant = At("elephant");
    Drag(elephant, {0, -1});
    EXPECT_TRUE(Near(At("elephant"), elephant));
    float counted = Until([&] { return Obj("xObj")->ActiveSelf(); }, clip + 1);
    // Counting starts after the elephant's drag, when the countdown has already been running. The
    // 11 frames add that time back before the sum is compared with the clip's length.
    EXPECT_NEAR(counted + 11 * kFrame, clip, 0.15f);
    EXPECT_NEAR(fill->fillAmount, 1.0f, 1e-4f);
    // The countdown canvas is put away by shrinking it to zero, so its scale is checked and not
    // its active flag.
    EXPECT_EQ(Obj("UI/coolDownCanvas")->transform.localScale, (Vec2{0, 0}));
    // After the mark the panda flies home and every piece can be tried again.
    EXPECT_GE(Until([&] { return Near(At("panda"), home, 0.005f); }, 3), 0);
    // The wrong mark has to be gone by the time the panda is home, or it would still stand there
    // during the next try.
    EXPECT_FALSE(Obj("xObj")->ActiveSelf());
    Drag("kangaroo", "map");
    EXPECT_GE(Until([&] { return Obj("vObj")->ActiveSelf(); }, clip + 1), 0);
    EXPECT_EQ(level->GetGameState(), GameState::Playing) << "the win waits for the right mark's end";
    EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Win; }, 2), 0);
}

TEST_F(LevelRulesTest, APlacedBulbLightsItsSocketInTheExactColour) {
    ASSERT_TRUE(Load(26));
    auto* socket = Obj("socket0")->GetComponent<SpriteRenderer>();
    // This unlit colour is also compared with socket1 below, so the two sockets must start out
    // alike.
    Color before = socket->color;
    Drag("bulb0", "socket1"); // not its own: it stays, nothing lights
    Frames(30);
    EXPECT_EQ(Obj("socket1")->GetComponent<SpriteRenderer>()->color, before);
    EXPECT_FALSE(Obj("glow1")->ActiveSelf());
    // The bulb is taken from wherever the wrong drop left it, as its position is looked up again
    // here.
    Drag("bulb0", "socket0");
    Frames(30);
    Color lit = socket->color;
    // These are the colour bytes 179, 248 and 255, each divided by 255.
    EXPECT_FLOAT_EQ(lit.r, 0.7019608f);
    EXPECT_FLOAT_EQ(lit.g, 0.972549f);
    EXPECT_FLOAT_EQ(lit.b, 1.0f);
    EXPECT_FLOAT_EQ(lit.a, 1.0f);
    EXPECT_TRUE(Obj("glow0")->ActiveSelf());
    // The bulb has to end on its seat to within 0.02 units, not just somewhere near the socket.
    EXPECT_TRUE(Near(At("bulb0"), At("seat0")));
    Vec2 placed = At("bulb0");
    Drag(placed, {0, -2}); // locked
    EXPECT_TRUE(Near(At("bulb0"), placed));
}

TEST_F(LevelRulesTest, ClearingTheMatWinsAtTheContactThatEmptiesItEvenMidDrag) {
    LevelMapBase* level = Load(4);
    ASSERT_TRUE(level);
    Drag("ball", "floor");
    Drag(At("teddy"), {-1, -3.6f});
    Drag(At("shoe"), {1, -3.6f});
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    // The last argument keeps the pointer down, so the win checked below cannot come from letting
    // go.
    Drag(At("bone"), {2.7f, -3.2f}, false); // still held
    Frames(2);
    EXPECT_EQ(level->GetGameState(), GameState::Win);
    EXPECT_TRUE(Obj("zzz")->ActiveSelf());
    // The gesture is still open, so the release is sent by hand at the point where the drag ended.
    Frame({InputEvent::PointerUp(Screen({2.7f, -3.2f}))});
}

TEST_F(LevelRulesTest, TheWrongTargetShowsItsPictureAndLoses) {
    LevelMapBase* level = Load(14);
    ASSERT_TRUE(level);
    Drag("iceCream", "snowman");
    EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Lose; }, 1), 0);
    EXPECT_TRUE(Obj("melted")->ActiveSelf());
    // Locked: the ice cream cannot be taken to the right one any more.
    Drag("iceCream", "child");
    // The wide tolerance makes this check stricter: the ice cream must be more than 0.3 units away
    // from the child.
    EXPECT_FALSE(Near(At("iceCream"), At("child"), 0.3f));
}

TEST_F(LevelRulesTest, OnTheCandleAPieceGoesToItsRestingPlaceAndJoiningTheWrongPairDoesNothing) {
    struct Case {
        const char* piece;
        const char* rest;
    } cases[] = {{"torch", "leftPoint"}, {"matchbox", "rightPoint"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        LevelMapBase* level = Load(56);
        ASSERT_TRUE(level);
        Drag(At("torch"), At("match")); // pieces 1 and 0
        Frames(10);
        EXPECT_FALSE(Obj("litMatch")->ActiveSelf());
        Drag(At(c.piece), At("candle"));
        // The order of these checks matters. The piece is first seen at its resting point, then
        // the level is lost, and by then the piece is hidden.
        EXPECT_GE(Until([&] { return Near(At(c.piece), At(c.rest)); }, 2), 0);
        EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Lose; }, 4), 0);
        EXPECT_FALSE(Obj(c.piece)->ActiveSelf());
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(LevelRulesTest, OnlyTheCurrentChickCountsAndTheNextPairAppears) {
    LevelMapBase* level = Load(12);
    ASSERT_TRUE(level);
    // The second chick shown by hand and dropped on its egg is not its turn.
    Obj("chick2")->SetActive(true);
    Obj("egg2")->SetActive(true);
    Drag("chick2", "egg2");
    Frames(30);
    // A chick that counts is hidden, as chick1 is below, so one that is still visible was not
    // accepted.
    EXPECT_TRUE(Obj("chick2")->ActiveSelf());
    Drag("chick1", "egg1");
    Frames(30);
    EXPECT_FALSE(Obj("chick1")->ActiveSelf());
    EXPECT_EQ(Obj("egg1")->GetComponent<SpriteRenderer>()->maskInteraction, SpriteMaskInteraction::None);
    EXPECT_FALSE(Obj("chick3")->ActiveSelf());
    // Chick2 still lies where it was dropped out of turn. It is carried off first, so that the
    // next line is a new drop on the egg.
    Drag(At("chick2"), {0, -3});
    Drag("chick2", "egg2");
    Frames(30);
    EXPECT_TRUE(Obj("chick3")->ActiveSelf());
    Drag("chick3", "egg3");
    EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Win; }, 2), 0);
    EXPECT_FALSE(Obj("egg1")->ActiveSelf());
    EXPECT_TRUE(Obj("art")->ActiveSelf());
}

TEST_F(LevelRulesTest, TheMaskMustCoverTheWholeFace) {
    LevelMapBase* level = Load(25);
    ASSERT_TRUE(level);
    Vec2 face = At("devil/head/PointCheckOverlap");
    // Half a unit to the side leaves part of the face uncovered, so a mask that merely touches the
    // face must not win.
    Drag(At("clownMask"), face + Vec2{0.5f, 0}); // half on
    Frames(30);
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    Drag(At("clownMask"), face);
    Frames(2);
    EXPECT_EQ(level->GetGameState(), GameState::Win);
}

TEST_F(LevelRulesTest, APiecePlacedForTheWinCannotBePulledOutAgain) {
    struct Case {
        int level;
        const char* piece;
        const char* target;
    } cases[] = {{1, "window", "picture/slot"}, {2, "bottle", "baby/mouth"}, {11, "bird", "tree/nest"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelMapBase* level = Load(c.level);
        ASSERT_TRUE(level);
        // Placed pieces move under the scene they join, so keep the object itself.
        GameObject* piece = Obj(c.piece);
        Drag(c.piece, c.target);
        EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Win; }, 2), 0);
        // The world position is read because the piece may have a new parent by now, which would
        // make its local position mean something else.
        Vec2 placed = piece->transform.Position().xy();
        Drag(placed, placed + Vec2{0, -2.5f});
        // The wait lets a late movement show before the position is compared.
        Frames(30);
        Vec2 now = piece->transform.Position().xy();
        EXPECT_TRUE(Near(now, placed, 0.05f)) << now.x << ", " << now.y;
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(LevelRulesTest, APieceHeldWhileAnotherIsJudgedFliesBackWhenLetGo) {
    for (int n : {9, 49, 77}) {
        SCOPED_TRACE(n);
        LevelMapBase* level = Load(n);
        ASSERT_TRUE(level);
        // The cast is not checked at run time, so a level number may be added to this list only if
        // its map is a Level9.
        auto* l = static_cast<Level9*>(level);
        // The test needs a right piece, a wrong one and a third to hold. With fewer than three the
        // search below would run past the end of the list.
        ASSERT_GE(l->dragObjs.size(), 3u);
        int wrong = l->trueIndex == 0 ? 1 : 0;
        int held = 0;
        // Takes the first index that is neither of the two: with the right piece at 0 the wrong
        // one is 1 and 2 is held, and with the right piece at 2 the wrong one is 0 and 1 is held.
        while (held == wrong || held == l->trueIndex)
            ++held;
        // Pieces are reached through the level's own list, so the test does not depend on names
        // that differ between levels.
        eng::GameObject* wrongObj = l->dragObjs[wrong]->gameObject;
        eng::GameObject* heldObj = l->dragObjs[held]->gameObject;
        Vec2 home = heldObj->transform.Position().xy();
        // Dropped on the map's edge, so it still has a way to fly in.
        Drag(wrongObj->transform.Position().xy(), At("map") + Vec2{0, -1.5f});
        // The other piece is taken up while the first flies in, and held through the countdown.
        Drag(home, {0, -1}, false);
        // The piece stays in hand all this time, so its release comes after the first piece has
        // been judged.
        Frames(150);
        Frame({InputEvent::PointerUp(Screen({0, -1}))});
        EXPECT_GE(Until([&] { return Near(heldObj->transform.Position().xy(), home, 0.005f); }, 2), 0)
            << heldObj->transform.Position().x << ", " << heldObj->transform.Position().y;
        EXPECT_EQ(level->GetGameState(), GameState::Playing);
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(LevelRulesTest, TheRightPieceDroppedWhileAWrongOneIsSentBackIsTaken) {
    for (int n : {28, 57}) {
        SCOPED_TRACE(n);
        auto* level = static_cast<Level28*>(Load(n));
        ASSERT_TRUE(level);
        // Any piece but the right one will do: index 1 if the right one is 0, otherwise index 0.
        int wrong = level->trueIndex == 0 ? 1 : 0;
        Vec2 lock = level->checkPoint->transform().Position().xy();
        Drag(level->dragObjs[wrong]->transform().Position().xy(), lock);
        // No frames are run between the two drags, so the right key arrives while the wrong one is
        // still being dealt with.
        Drag(level->dragObjs[level->trueIndex]->transform().Position().xy(), lock);
        EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Win; }, 2), 0);
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(LevelRulesTest, OnlyTheMatchStruckOnTheBoxLightsIt) {
    LevelMapBase* level = Load(56);
    ASSERT_TRUE(level);
    // The torch left lying on the box must not lend its contact to the next drag.
    Drag(At("torch"), At("matchbox"));
    Frames(10);
    Drag(At("match"), {-1.5f, -1.8f});
    Frames(30);
    EXPECT_FALSE(Obj("litMatch")->ActiveSelf());
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    // The box is pulled out from under the torch, so the match meets it alone in the next drag.
    Drag(At("matchbox"), {2.6f, -1.6f});
    Frames(10);
    Drag(At("match"), At("matchbox"));
    EXPECT_GE(Until([&] { return Obj("litMatch")->ActiveSelf(); }, 1), 0);
    EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Win; }, 8), 0);
}

TEST_F(LevelRulesTest, TheWordToCompleteIsThePlayersOwnAndItsQuestionAndHintAgree) {
    for (const char* lang : {"en", "es", "fr", "de", "pt", "ru"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(LocalizationManager::SetLanguageCode(lang));
        LevelMapBase* level = Load(5);
        ASSERT_TRUE(level);
        auto letter = [&](const std::string& path) {
            return Obj(path + "/t")->GetComponent<TextMesh>()->text;
        };
        std::string first = letter("pieceK"), last = letter("pieceI");
        // The outer letters are the pieces to place, and the two between them are already on the
        // board.
        std::string middle = letter("letter1") + letter("letter2");
        std::string question = Obj("UI/question")->GetComponent<Text>()->text;
        // The question shows the word with its outer letters blanked: for a word ABCD it has to
        // end in "_BC_".
        EXPECT_TRUE(question.ends_with("_" + middle + "_")) << question;
        Obj("done")->SetActive(true); // as the win shows it
        EXPECT_NE(Obj("done")->GetComponent<TextMesh>()->text.find(first + middle + last), std::string::npos);
        // The hint is stored as text that still has to go through the localization, so it is
        // looked up in the language set above.
        std::string hint = LocalizationManager::Localize(level->hintData.text);
        EXPECT_NE(hint.find(first), std::string::npos) << hint;
        EXPECT_NE(hint.find(last), std::string::npos) << hint;
        Destroy(root_);
        Frames(2);
        // The number row of the same puzzle is one unbreakable run after its colon.
        ASSERT_TRUE(Load(47));
        std::string numbers = Obj("UI/question")->GetComponent<Text>()->text;
        size_t colon = numbers.rfind(':');
        ASSERT_NE(colon, std::string::npos) << numbers;
        // The search starts two places after the last colon, which skips the colon and one
        // character after it. An ordinary space found further on would let the row of numbers
        // break across lines.
        EXPECT_EQ(numbers.find(' ', colon + 2), std::string::npos) << numbers;
        Destroy(root_);
        Frames(2);
    }
    LocalizationManager::Reload();
}

TEST_F(LevelRulesTest, TheZombieComesForTheFamilyAndTheHelpedFacesCheerUpAtTheWin) {
    LevelMapBase* level = Load(52);
    ASSERT_TRUE(level);
    // The head is looked up at the time of the call, so the helper also works for the second level
    // loaded below.
    auto head = [&](const char* who) {
        return Obj(std::string(who) + "/head")->GetComponent<SpriteRenderer>();
    };
    // The sprite itself is kept, so the later comparison shows whether the head was given another
    // picture.
    auto scared = head("man")->sprite;
    float start = At("zombie").x;
    Frames(120);
    float walked = At("zombie").x;
    EXPECT_GT(walked, start + 0.15f);
    Drag(At("pot"), At("zombie/hitBox"));
    // The zombie may walk on during the drag, so its place is read after the drop and not before.
    float hit = At("zombie").x;
    Frames(10);
    EXPECT_NEAR(At("zombie").x, hit, 1e-4f) << "a hit zombie stops";
    EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Win; }, 4), 0);
    EXPECT_NE(head("man")->sprite, scared);
    // The cheerful picture is stored on the person, but it is the head's renderer that has to show
    // it.
    EXPECT_EQ(head("man")->sprite, Obj("man")->GetComponent<WinFace>()->sprite);
    EXPECT_EQ(head("woman")->sprite, Obj("woman")->GetComponent<WinFace>()->sprite);
    Destroy(root_);
    Frames(2);

    level = Load(25);
    ASSERT_TRUE(level);
    Drag(At("clownMask"), At("devil/head/PointCheckOverlap"));
    EXPECT_GE(Until([&] { return level->GetGameState() == GameState::Win; }, 1), 0);
    EXPECT_EQ(head("girl")->sprite, Obj("girl")->GetComponent<WinFace>()->sprite);
}
