/*
 * Tests a pool that hands out template copies by type number and takes them back for reuse. Each
 * type has a first-in-first-out queue of waiting objects, which comes into being when that type is
 * first asked for through GetObject; CreateObject makes a copy without one. Whether the queue
 * exists decides if a return, by call or by trigger, has any effect. The copies are children of a
 * shared container.
 */
#include "DragTestUtil.h"

#include "engine/core/Template.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "puzzles/drag/ObjectPoolingManager.h"

using namespace eng;

namespace {
// Position and scale differ from the defaults on purpose, so a copy found at the origin with scale
// 1 proves that the pool resets both. The name goes into the JSON unescaped and must hold no
// quotes.
std::shared_ptr<Template> Prefab(const std::string& name) {
    return Template::Parse(R"({"name": ")" + name + R"(", "position": [3, 4], "scale": 2})", name + ".json");
}
} // namespace

class PoolTest : public DragWorldTest {
protected:
    void SetUp() override {
        DragWorldTest::SetUp();
        auto* obj = GameObject::New("Pool");
        container = GameObject::New("Container", obj);
        pool = obj->AddComponent<ObjectPoolingManager>();
        pool->poolConainer = container;
        pool->RegisterPool(0, Prefab("Coin"));
        pool->RegisterPool(1, Prefab("Bomb"));
    }
    // Looks before indexing, since operator[] on the map would create the very queue whose absence
    // some tests rely on. A missing queue and an empty one both give 0.
    size_t Queued(int type) { return pool->poolDic.count(type) ? pool->poolDic[type].size() : 0; }
    GameObject* container = nullptr;
    ObjectPoolingManager* pool = nullptr;
};

TEST_F(PoolTest, NewCopiesKeepTheTemplateNameAndSitAtTheContainerOrigin) {
    GameObject* coin = pool->GetObject(0);
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->name, "Coin");
    EXPECT_EQ(coin->Parent(), container);
    EXPECT_EQ(coin->transform.localPosition, Vec3(0, 0, 0));
    EXPECT_EQ(coin->transform.localScale, Vec2(1, 1));
    EXPECT_TRUE(coin->ActiveSelf());
    EXPECT_EQ(pool->GetType(coin), 0);
    EXPECT_EQ(Queued(0), 0u);
}

TEST_F(PoolTest, QueuesAreFirstInFirstOutAndReturnedObjectsComeBack) {
    GameObject* a = pool->GetObject(0);
    GameObject* b = pool->GetObject(0);
    ASSERT_NE(a, b);
    // Moved off the origin so that the reset on return can be seen.
    a->transform.localPosition = {5, 5, 0};
    pool->ReturnObject(a, 0);
    pool->ReturnObject(b, 0);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->transform.localPosition, Vec3(0, 0, 0));
    EXPECT_EQ(Queued(0), 2u);
    EXPECT_EQ(pool->GetObject(0), a);
    EXPECT_EQ(pool->GetObject(0), b);
    EXPECT_TRUE(a->ActiveSelf());
    // Still two children after four requests: the last two reused a and b.
    EXPECT_EQ(container->ChildCount(), 2);
}

TEST_F(PoolTest, AnObjectWaitsInItsQueueOnlyOnce) {
    GameObject* a = pool->GetObject(0);
    GameObject* b = pool->GetObject(0);
    GameObject* bomb = pool->GetObject(1);
    pool->ReturnObject(a, 0);
    pool->ReturnObject(a, 0);
    EXPECT_EQ(Queued(0), 1u);
    // Here a already waits while b and the bomb are out, so type 0 ends with two entries, not
    // three. The second call finds everything queued and must add nothing.
    pool->ReturnAllObject();
    EXPECT_EQ(Queued(0), 2u);
    EXPECT_EQ(Queued(1), 1u);
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_FALSE(bomb->ActiveSelf());
    pool->ReturnAllObject();
    EXPECT_EQ(Queued(0), 2u);
    EXPECT_EQ(Queued(1), 1u);
}

TEST_F(PoolTest, UnknownObjectsAndTypesAreLeftAlone) {
    auto* stranger = GameObject::New("Stranger", container);
    EXPECT_EQ(pool->GetType(stranger), -1);
    pool->ReturnObject(stranger, -1);
    EXPECT_TRUE(stranger->ActiveSelf());

    // Type 1 is registered but its queue was never made: returning does nothing.
    GameObject* bomb = pool->CreateObject(1);
    ASSERT_TRUE(bomb);
    pool->ReturnObject(bomb, 1);
    EXPECT_TRUE(bomb->ActiveSelf());
    EXPECT_EQ(pool->poolDic.count(1), 0u);

    EXPECT_EQ(pool->CreateObject(7), nullptr);
    EXPECT_EQ(pool->GetObject(7), nullptr);
    // SetUp cleared the log, so the error comes from this test.
    EXPECT_FALSE(Log::Errors().empty());
}

TEST_F(PoolTest, ObjectsEnteringTheTriggerAreTakenBack) {
    auto* area = pool->gameObject->AddComponent<BoxCollider2D>();
    area->SetSize({20, 1});
    area->SetTrigger(true);
    // The container moves down with the pool, so new copies start inside the area. They are lifted
    // to y -3 before a frame runs, and the coin's lower edge at -3.25 must then fall to the area's
    // top at -5.5.
    pool->gameObject->transform.localPosition = {0, -6, 0};

    GameObject* coin = pool->GetObject(0);
    coin->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    coin->AddComponent<Rigidbody2D>();
    coin->transform.SetPosition(Vec3(0, -3, 0));
    // Never asked for: its queue does not exist, so the trigger leaves it in play.
    GameObject* bomb = pool->CreateObject(1);
    bomb->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    bomb->AddComponent<Rigidbody2D>();
    bomb->transform.SetPosition(Vec3(2, -3, 0));

    for (int i = 0; i < 120 && coin->ActiveSelf(); ++i)
        Frame();
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_EQ(Queued(0), 1u);
    // Gives the bomb, which started at the same height, time to reach the area too.
    Frames(30);
    EXPECT_TRUE(bomb->ActiveSelf());
    EXPECT_EQ(Queued(0), 1u);
}
