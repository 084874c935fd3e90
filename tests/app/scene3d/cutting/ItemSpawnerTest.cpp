/*
 * Tests what the spawner puts on its carrier, when it does so and with which template, then how
 * item containers load from files and how the sound manager reports bad set-up. The Supply fixture
 * joins spawner, carrier and container; spawned clones become children of the carrier, so counting
 * children by name counts spawns. Spacing depends on how far the carrier has moved, so the tests
 * steer it through the carrier's speed and the simulated time. The loader test changes the global
 * data root and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/scene3d/cutting/CuttingSoundManager.h"
#include "app/scene3d/cutting/ItemSpawner.h"
#include "app/scene3d/cutting/MovingParent.h"
#include "engine/base/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetLoaders.h"
#include "engine/testing/World.h"

namespace {

using CuttingGame::ItemContainer;
using CuttingGame::ItemSpawner;

// A spawner at the origin over a carrier that moves along +z, with two inactive templates.
struct Supply {
    engine::testing::World world;
    // Owned here because the spawner gets only a Ref made from the raw pointer.
    std::shared_ptr<ItemContainer> container = std::make_shared<ItemContainer>();
    engine::GameObject* apple;
    engine::GameObject* star;
    engine::GameObject* carrier;
    ItemSpawner* spawner;

    Supply() {
        apple = &world.Create("Apple");
        star = &world.Create("Star");
        // The templates are inactive, yet a spawned copy must be active, which the first test
        // checks on the last spawned object.
        apple->SetActive(false);
        star->SetActive(false);
        container->ItemTemplates = {engine::Ref<engine::GameObject>(apple)};
        carrier = &world.Create("Carrier");
        // Speed 0 keeps the carrier still, so distance can't trigger a spawn until a test sets a
        // speed.
        carrier->AddComponent<CuttingGame::MovingParent>().SetSpeed(0.0f);
        spawner = &world.Create("Spawner").AddComponent<ItemSpawner>();
        spawner->_movingParent = engine::Ref<engine::Transform>(&carrier->transform());
        spawner->_itemContainer = engine::Ref<ItemContainer>(container.get());
    }
    // Clones carry the template's name with "(Clone)" added, so the templates themselves don't
    // match.
    int Children(const std::string& name) const {
        int count = 0;
        for (int i = 0; i < carrier->transform().childCount(); ++i)
            count += carrier->transform().GetChild(i).gameObject().name == name + "(Clone)";
        return count;
    }
};

TEST(ItemSpawner, spawns_by_distance_onto_the_carrier_and_stops_when_the_last_item_is_gone) {
    Supply s;
    s.world.Frame(3);
    EXPECT_EQ(s.carrier->transform().childCount(), 0) << "nothing spawns before StartSpawning";
    s.spawner->StartSpawning();
    ASSERT_EQ(s.Children("Apple"), 1);
    EXPECT_TRUE(s.spawner->_lastSpawnedObject->activeSelf());

    s.carrier->GetComponent<CuttingGame::MovingParent>()->SetSpeed(3.0f);
    s.world.Seconds(0.5f);
    EXPECT_EQ(s.Children("Apple"), 1) << "1.5 units is within the 2-unit spacing";
    // 0.75 s at speed 3 is 2.25 units, past the spacing of 2, so the second apple appears.
    s.world.Seconds(0.25f);
    EXPECT_EQ(s.Children("Apple"), 2);

    s.spawner->ChangeSpwaningDistance(100.0f);
    EXPECT_FLOAT_EQ(s.spawner->GetDistance(), 100.0f);
    // The distance is measured from the last item. Once that is gone, 1 s at speed 3 covers 3
    // units, far over the new spacing of 0.5, and still nothing spawns. The count falls from 2 to
    // 1.
    engine::Object::Destroy(s.spawner->_lastSpawnedObject.get());
    s.spawner->ChangeSpwaningDistance(0.5f);
    s.world.Seconds(1.0f);
    EXPECT_EQ(s.Children("Apple"), 1) << "the chain stops with its last item";
}

TEST(ItemSpawner, without_a_container_it_logs_and_spawns_nothing) {
    Supply s;
    // Emptied after the fixture has filled it, so the container is the one thing lacking.
    s.spawner->_itemContainer = {};
    s.spawner->StartSpawning();
    EXPECT_TRUE(s.world.LogContains("ItemContainer is not assgined"));
    EXPECT_EQ(s.carrier->transform().childCount(), 0);
}

TEST(ItemSpawner, the_probability_roll_table) {
    struct Case {
        float chance;
        // Out of 400 rolls over 100 values, a chance of 0 should give about 4 and 49 about 200,
        // since the roll equal to the chance also counts. The ranges leave room for random spread.
        int fewest, most;  // probability items out of 400
    } cases[] = {
        {0.0f, 1, 16},      // a roll of 0 still picks one: about 1 in 100
        {49.0f, 150, 250},  // rolls 0 to 49
        {99.0f, 400, 400},  // every roll
    };
    for (const Case& c : cases) {
        Supply s;
        s.container->ProbabilityItemTemplates = {engine::Ref<engine::GameObject>(s.star)};
        s.spawner->_probabilityItemChances = c.chance;
        // The fixed seed makes every run draw the same rolls, so the ranges can't fail by chance.
        engine::Random::InitState(37);
        for (int i = 0; i < 400; ++i) s.spawner->SpawnObject();
        int stars = s.Children("Star");
        EXPECT_GE(stars, c.fewest) << c.chance;
        EXPECT_LE(stars, c.most) << c.chance;
        // Each SpawnObject call yields exactly one item, so a star replaces an apple and doesn't
        // come on top of it.
        EXPECT_EQ(stars + s.Children("Apple"), 400) << c.chance;
    }
}

TEST(ItemContainer, a_container_file_loads_its_templates_and_a_bad_entry_fails_the_load) {
    engine::testing::World world;
    std::string saved = engine::data::AssetLoaders::dataRoot();
    // The process id keeps test processes that run at the same time out of each other's files.
    auto root = std::filesystem::temp_directory_path() / ("items_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    auto write = [&root](const std::string& name, const std::string& text) {
        std::ofstream(root / name) << text;
    };
    write("apple.template", R"({"name": "Apple", "components": []})");
    write("good.items",
          R"({"ItemTemplates": [{"asset": "apple.template"}], "ProbabilityItemTemplates": []})");
    write("bad.items", R"({"ItemTemplates": [{"asset": "missing.template"}]})");
    write("broken.items", "{");
    engine::data::AssetLoaders::SetDataRoot(root.string());
    std::string error;
    auto good = std::dynamic_pointer_cast<ItemContainer>(
        engine::data::AssetLoaders::Load("good.items", typeid(ItemContainer), error));
    ASSERT_NE(good, nullptr) << error;
    ASSERT_EQ(good->ItemTemplates.size(), 1u);
    // The template is named after its file, "apple", and not after the "Apple" inside it.
    EXPECT_EQ(good->ItemTemplates[0]->name, "apple");
    // Three ways to fail: a reference to a template that doesn't exist, JSON that breaks off, and
    // no file. Each must return null with a message.
    for (const char* file : {"bad.items", "broken.items", "none.items"}) {
        // Cleared so that a message from the file before can't satisfy the check.
        error.clear();
        EXPECT_EQ(engine::data::AssetLoaders::Load(file, typeid(ItemContainer), error), nullptr) << file;
        EXPECT_FALSE(error.empty()) << file;
    }
    engine::data::AssetLoaders::SetDataRoot(saved);
    // The cache would otherwise keep assets from the folder that is about to be removed.
    engine::data::AssetLoaders::ClearCache();
    std::filesystem::remove_all(root);
}

TEST(CuttingSoundManager, a_missing_clip_list_or_source_is_logged) {
    engine::testing::World world;
    auto& object = world.Create("Sounds");
    auto& sounds = object.AddComponent<CustomCutting3D::CuttingSoundManager>();
    auto clip = std::make_shared<engine::AudioClip>();
    sounds.giftSounds = {engine::Ref<engine::AudioClip>(clip.get())};
    sounds.PlayRandomGiftAudio();
    EXPECT_TRUE(world.LogContains("Gift sounds array or audio source is not set up correctly!"));
    sounds._audioSource = engine::Ref<engine::AudioSource>(&object.AddComponent<engine::AudioSource>());
    // Without this the message from the first call would still be in the log and the next check
    // would fail.
    world.ClearLog();
    sounds.PlayRandomGiftAudio();
    EXPECT_FALSE(world.LogContains("not set up correctly"));
    // Now the source is set but the list of bad sounds is empty, the other half of the condition.
    sounds.PlayRandomBadAudio();
    EXPECT_TRUE(world.LogContains("Bad sounds array or audio source is not set up correctly!"));
}

}  // namespace
