/*
 * Checks an object pool through the hooks it calls. Each hook appends to a list of calls and then
 * creates, activates, deactivates or destroys a game object in the test world. Tests compare that
 * list and the pool's counts after each series of Get, Release and Clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/testing/World.h"

using engine::GameObject;
using engine::ObjectPool;
using engine::Ref;

namespace {
// A pool of game objects whose hooks record what they were asked, as a game would set it up.
struct ObjectPoolTest : ::testing::Test {
    engine::testing::World world;
    std::vector<std::string> calls;
    // Numbers the objects in creation order, so Crumb 2 is the second one the pool had to create.
    int made = 0;

    // The hooks capture this, so a pool made from these settings must not outlive the fixture.
    ObjectPool<GameObject*>::Settings Settings(int maxSize = 10000, bool check = true) {
        ObjectPool<GameObject*>::Settings s;
        s.createFunc = [this] {
            calls.push_back("create");
            return &world.Create("Crumb " + std::to_string(++made));
        };
        s.actionOnGet = [this](GameObject*& o) {
            calls.push_back("get " + o->name);
            o->SetActive(true);
        };
        s.actionOnRelease = [this](GameObject*& o) {
            calls.push_back("release " + o->name);
            o->SetActive(false);
        };
        s.actionOnDestroy = [this](GameObject*& o) {
            calls.push_back("destroy " + o->name);
            // Deferred to the end of the frame, so the object can still be read until the world
            // advances.
            engine::Object::Destroy(o);
        };
        s.collectionCheck = check;
        s.maxSize = maxSize;
        return s;
    }
};
}  // namespace

TEST_F(ObjectPoolTest, GetReusesTheLastReleasedItemAndCreatesOnlyWhenNoneIsFree) {
    ObjectPool<GameObject*> pool(Settings());
    GameObject* a = pool.Get();
    GameObject* b = pool.Get();
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(pool.CountActive(), 2);
    pool.Release(a);
    pool.Release(b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.Get(), b) << "the last released comes out first";
    EXPECT_EQ(pool.Get(), a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"create", "get Crumb 1", "create", "get Crumb 2", "release Crumb 1",
                                        "release Crumb 2", "get Crumb 2", "get Crumb 1"}));
}

TEST_F(ObjectPoolTest, AReleaseBeyondTheMaximumSizeDestroysTheItem) {
    ObjectPool<GameObject*> pool(Settings(2));
    GameObject* items[] = {pool.Get(), pool.Get(), pool.Get()};
    // Taken before the release, because the raw pointer can't tell whether the object still
    // exists.
    Ref<GameObject> third(items[2]);
    // The first two releases fill the pool. The third still runs its release hook, then the item
    // is destroyed and CountAll drops from 3 to 2.
    for (GameObject* item : items) pool.Release(item);
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(calls.back(), "destroy Crumb 3") << "released, then destroyed";
    world.Frame();
    EXPECT_FALSE(third);
}

TEST_F(ObjectPoolTest, ReleasingTwiceIsRefusedWithAnErrorAndChangesNothing) {
    ObjectPool<GameObject*> pool(Settings());
    GameObject* a = pool.Get();
    pool.Release(a);
    calls.clear();
    EXPECT_THROW(pool.Release(a), engine::Error);
    EXPECT_TRUE(calls.empty()) << "no release hook for the refused call";
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.Get(), a);
    // The first Get took the only free item, so this one must create. Had the refused release
    // stored it again, Crumb 1 would come back.
    EXPECT_EQ(pool.Get()->name, "Crumb 2") << "the item was not handed out twice";
}

TEST_F(ObjectPoolTest, ClearDestroysTheFreeItemsAndKeepsCountingThoseOut) {
    ObjectPool<GameObject*> pool(Settings());
    GameObject* out = pool.Get();
    // Crumb 1 is still out, so this Get creates Crumb 2 and hands it straight back as the only
    // free item.
    pool.Release(pool.Get());
    pool.Clear();
    EXPECT_EQ(calls.back(), "destroy Crumb 2");
    EXPECT_EQ(pool.CountInactive(), 0);
    EXPECT_EQ(pool.CountActive(), 1);
    // An item that was out during Clear is still accepted back.
    pool.Release(out);
    EXPECT_EQ(pool.CountInactive(), 1);
}

TEST_F(ObjectPoolTest, BadSettingsAreRefused) {
    EXPECT_THROW(ObjectPool<GameObject*>(Settings(0)), engine::ArgumentOutOfRangeError);
    // A pool without a create function is refused at construction, before the first Get could need
    // it.
    ObjectPool<int>::Settings none;
    EXPECT_THROW(ObjectPool<int>{none}, engine::Error);
}
