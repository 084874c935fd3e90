/*
 * Drives a counter and a sprite renderer group through their public methods in a running engine
 * world. The counter tests collect raised events in a string or a list, so both order and carried
 * values are compared. The group tests set renderer fields directly, call the group, then read the
 * fields back. Delays and fades advance only with world time, so such a call is followed by frames
 * before its result is checked.
 */
#include <string>
#include <vector>

#include "TouchKitFixture.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Counter.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "engine/render/SortingGroup.h"

using YolBase::GameUtils::Scripts::Counter;
using YolBase::GameUtils::Scripts::CounterValueEvent;
using YolBase::GameUtils::Scripts::SpriteRendererGroup;

namespace {
struct KitPartsTest : TouchKitFixture {};
}  // namespace

TEST_F(KitPartsTest, TheCounterRaisesValuesEntriesAndTheTargetOnEveryCallPastIt) {
    auto& counter = world.Create("Counter").AddComponent<Counter>();
    std::string log;
    counter.onValueIncreased.AddListener([&](int v) { log += "v" + std::to_string(v) + " "; });
    counter.onTargetReached.AddListener([&](int v) { log += "T" + std::to_string(v) + " "; });
    // Two entries share the value 2 and the entry for 1 comes last, so the log shows that
    // duplicates both fire in list order and that the list needs no sorting by value.
    counter.onValueReachedEvents.resize(3);
    counter.onValueReachedEvents[0].value = 2;
    counter.onValueReachedEvents[0].onValueReached.AddListener([&] { log += "a "; });
    counter.onValueReachedEvents[1].value = 2;
    counter.onValueReachedEvents[1].onValueReached.AddListener([&] { log += "b "; });
    counter.onValueReachedEvents[2].value = 1;
    counter.onValueReachedEvents[2].onValueReached.AddListener([&] { log += "one "; });
    // The target is left at its default, which the expected log places at 3. The calls giving 3
    // and 4 both raise it, since the condition is reaching or passing the target.
    for (int i = 0; i < 4; ++i) counter.IncreaseValueBy(1);
    EXPECT_EQ(log, "v1 one v2 a b v3 T3 v4 T4 ");
    log.clear();
    // The step takes 4 back to 0. The increase event is raised for a negative step as well, while
    // the target event stays quiet below 3.
    counter.IncreaseValueBy(-4);  // below the entry for 1: it does not fire
    EXPECT_EQ(log, "v0 ");
}

TEST_F(KitPartsTest, ADelayedTargetEventCarriesTheValueWhenItFires) {
    auto& counter = world.Create("Counter").AddComponent<Counter>();
    counter.targetValue = 1;
    counter.targetReachedDelay = 1.0f;
    std::vector<std::pair<int, float>> fired;
    counter.onTargetReached.AddListener([&](int v) { fired.emplace_back(v, engine::Time::time); });
    world.Frame();
    const float start = engine::Time::time;
    // This call reaches the target with value 1, and the one a frame later with value 2. Each
    // starts its own one-second wait, and both report 2 because the value is read on firing.
    counter.IncreaseValueBy(1);
    world.Frame();
    counter.IncreaseValueBy(1);
    world.Seconds(0.9f);
    EXPECT_TRUE(fired.empty());
    world.Seconds(0.3f);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].first, 2);
    EXPECT_EQ(fired[1].first, 2);
    EXPECT_NEAR(fired[0].second - start, 1.0f, 0.05f);
}

TEST_F(KitPartsTest, TheGroupReadsItsFirstRendererAndWritesThemAll) {
    auto& root = world.Create("Cake");
    root.AddComponent<engine::SortingGroup>();
    auto& first = root.AddComponent<engine::SpriteRenderer>();
    first.color = {1, 0, 0, 0.5f};
    auto& child = world.Create("Icing");
    child.transform().SetParent(&root.transform());
    // The child is switched off before the group collects its renderers, so a size of 2 proves
    // that inactive children are included.
    child.SetActive(false);
    auto& second = child.AddComponent<engine::SpriteRenderer>();
    second.color = {0, 0, 1, 1};
    auto& group = root.AddComponent<SpriteRendererGroup>();
    group.PopulateSpriteRenderersWithChildren();
    ASSERT_EQ(group.spriteRenderers.size(), 2u);
    EXPECT_TRUE(group.useSortingGroup());

    EXPECT_EQ(group.Color(), engine::Color(1, 0, 0, 0.5f));
    group.SetAlpha(1);
    EXPECT_EQ(first.color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(second.color, engine::Color(0, 0, 1, 1));
    group.SetColor(engine::Color(1, 1, 1, 1));
    EXPECT_EQ(second.color, engine::Color(1, 1, 1, 1));

    // The order 7 differs from the 5 written below, which shows that the group passes the layer on
    // to the SortingGroup but leaves that component's order alone.
    root.GetComponent<engine::SortingGroup>()->sortingOrder = 7;
    group.SetSortingLayer("Selection");
    group.SetSortingOrder(5);
    EXPECT_EQ(second.sortingLayerName(), "Selection");
    EXPECT_EQ(root.GetComponent<engine::SortingGroup>()->sortingLayerName(), "Selection");
    EXPECT_EQ(root.GetComponent<engine::SortingGroup>()->sortingOrder, 7);
    EXPECT_EQ(group.SortingOrder(), 5);

    group.FadeOut(0.5f);
    world.Seconds(0.6f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(second.color.a, 0.0f);
}

TEST_F(KitPartsTest, AnEmptyGroupAnswersWithAFreshRenderersValues) {
    auto& group = world.Create("Empty").AddComponent<SpriteRendererGroup>();
    EXPECT_TRUE(group.Enabled());
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    EXPECT_EQ(group.Color(), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(group.SortingLayer(), "Default");
    EXPECT_EQ(group.SortingOrder(), 0);
    group.SetAlpha(0.5f);
    // With no renderers to write to, setting alpha and running a fade must simply pass without
    // failing, so no check follows.
    group.FadeIn(0.2f, 0, 1);
    world.Seconds(0.3f);
}
