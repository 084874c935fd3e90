/*
 * Checks how PluginManager finds and loads assets by type and partial name. The fixture writes
 * three text files, installs a catalogue that lists them and then creates the hub. Loads succeed
 * only after some frames, because the hub has to start and then list the labels. From then on the
 * requested type selects a list of locations, and the names are matched against it as substrings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Zavrin/PluginManager.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetLoaders.h"
#include "engine/testing/World.h"

namespace fs = std::filesystem;

namespace {

// A hub whose own catalogue front lists a small catalogue of text assets.
struct AssetCatalogHandlerTest : ::testing::Test {
    engine::testing::World world;
    fs::path data = fs::path(world.persistentPath()) / "data";
    PluginManager* hub = nullptr;

    AssetCatalogHandlerTest() {
        engine::data::AssetLoaders::SetDataRoot(data.string());
        std::string locations;
        // The order matters: Game10 contains the text Game1 and comes before it, so a search for
        // Game1 meets Game10 first.
        for (const char* key : {"Json/Game10", "Json/Game1", "Json/Cake"}) {
            // key + 5 skips the "Json/" prefix, so Json/Cake is stored as json/Cake.txt.
            std::string file = std::string("json/") + (key + 5) + ".txt";
            fs::create_directories(data / "json");
            // Each file holds its own key, so a loaded text tells which location it came from.
            std::ofstream(data / file) << key;
            if (!locations.empty()) locations += ",";
            locations += std::string(R"({"key": ")") + key +
                         R"(", "labels": ["Json"], "type": "TextAsset", "file": ")" + file + R"("})";
        }
        engine::AssetCatalog::InitializeFromText(R"({"locations": [)" + locations + "]}", "test catalogue");
        hub = &world.Create("Hub").AddComponent<PluginManager>();
    }

    // A missing result becomes the text "null", so a failed load shows up as a mismatch instead of
    // a null dereference.
    static std::vector<std::string> Texts(const engine::AssetHandle<engine::TextAsset>& handle) {
        std::vector<std::string> texts;
        for (auto* asset : handle.Results()) texts.push_back(asset ? asset->text() : "null");
        return texts;
    }
};

}  // namespace

TEST_F(AssetCatalogHandlerTest, BeforeTheHubStartsOrTheLabelsAreListedALoadGivesAnEmptyHandle) {
    EXPECT_FALSE(hub->LoadAsset<engine::TextAsset>("Cake").IsValid()) << "no front before the hub starts";
    // One frame is enough to create the front but not to finish listing, so the load below still
    // finds no label.
    world.Frame();  // the hub starts and starts listing
    ASSERT_NE(hub->_assetCatalogHandler, nullptr);
    EXPECT_FALSE(hub->LoadAsset<engine::TextAsset>("Cake").IsValid());
    EXPECT_TRUE(world.LogContains("Plugin Manager: No label found: TextAsset"));
}

TEST_F(AssetCatalogHandlerTest, TheHubLoadsTheFirstLocationContainingTheName) {
    // Leaves enough frames for the label listing to finish before the first load.
    world.Frame(8);
    auto handle = hub->LoadAsset<engine::TextAsset>("Game1");
    ASSERT_TRUE(handle.IsValid());
    EXPECT_TRUE(world.LogContains("Plugin Manager: Loading asset: Json/Game10")) << "Game10 is listed first";
    world.Frame(2);
    EXPECT_EQ(Texts(handle), std::vector<std::string>{"Json/Game10"});

    EXPECT_FALSE(hub->LoadAsset<engine::TextAsset>("Pie").IsValid());
    EXPECT_TRUE(world.LogContains("Plugin Manager: No asset found: Pie"));
    world.ClearLog();
    EXPECT_FALSE(hub->LoadAsset<engine::GameObject>("Cake").IsValid());
    EXPECT_TRUE(world.LogContains("Plugin Manager: No asset found: Cake"))
        << "a label without locations has an empty list";
    EXPECT_FALSE(hub->LoadAsset<engine::Transform>("Cake").IsValid());
    EXPECT_TRUE(world.LogContains("Plugin Manager: No label found: Transform"));
}

// Results follow the order of the requested names, then catalogue order within each name: Cake
// comes first although it is listed last. Nothing is merged, so Game10 gives one match and Game1
// two, three results in all.
TEST_F(AssetCatalogHandlerTest, ALoadOfSeveralNamesGathersEveryMatchNameByName) {
    world.Frame(8);
    auto handle = hub->LoadAssets<engine::TextAsset>({"Cake", "Game"});
    world.Frame(2);
    EXPECT_EQ(Texts(handle), (std::vector<std::string>{"Json/Cake", "Json/Game10", "Json/Game1"}));
    auto twice = hub->LoadAssets<engine::TextAsset>({"Game10", "Game1"});
    world.Frame(2);
    EXPECT_EQ(Texts(twice), (std::vector<std::string>{"Json/Game10", "Json/Game10", "Json/Game1"}))
        << "a location matching two names is loaded twice";
}
