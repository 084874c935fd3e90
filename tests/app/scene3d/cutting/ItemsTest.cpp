/*
 * Cuts a non-sliceable item twice and checks that its OnCut event is raised once, that it then
 * reports itself as invoked, and that its tag is "normal".
 */
#include <gtest/gtest.h>

#include "app/scene3d/cutting/Items.h"
#include "engine/testing/World.h"

namespace {

TEST(Items, a_non_sliceable_item_hit_twice_reacts_once) {
    engine::testing::World world;
    auto& item = world.Create("Bad").AddComponent<CuttingGame::NonSliceableItem>();
    int raised = 0;
    item.OnCut.AddListener([&raised] { ++raised; });
    EXPECT_FALSE(item.isInvoked());
    item.Cut();
    item.Cut();
    EXPECT_TRUE(item.isInvoked());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(item.GetTag(), "normal");
}

}  // namespace
