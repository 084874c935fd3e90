/*
 * Tests catalogue lookups, asset loading and release, and resources loaded by path, using small
 * files written below the test world's persistent path. The fixture writes the files, sets that
 * folder as the data root and fills the catalogue from JSON text. Catalogue loads return a handle
 * at once and complete during a later world.Frame, so the tests check on both sides of a frame. A
 * Ref turns false once its asset is freed, which is how a release is observed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetLoaders.h"
#include "engine/testing/World.h"

using engine::AssetCatalog;
using engine::TextAsset;

namespace {
struct AssetCatalogTest : ::testing::Test {
    engine::testing::World world;
    // Must stay below world: members are initialised in the order of declaration, and this one
    // asks world for its path.
    std::filesystem::path root = std::filesystem::path(world.persistentPath()) / "data";

    AssetCatalogTest() {
        Write("texts/Game1.json", R"({"game": 1})");
        Write("texts/Game10.json", R"({"game": 10})");
        Write("templates/Card.template", R"({"name": "Card"})");
        Write("resources/ui/label.txt", "hello");
        engine::data::AssetLoaders::SetDataRoot(root.string());
        // Game10 is listed before Game1, the reverse of sorted order, so a test can tell the two
        // orders apart. Json/Missing names a file that is never written.
        AssetCatalog::InitializeFromText(R"({"locations": [
            {"key": "Json/Game10", "labels": ["Json"], "type": "TextAsset", "file": "texts/Game10.json"},
            {"key": "Json/Game1", "labels": ["Json"], "type": "TextAsset", "file": "texts/Game1.json"},
            {"key": "GamePrefabs/Card", "labels": ["GamePrefabs"], "type": "GameObject", "file": "templates/Card.template"},
            {"key": "Json/Missing", "labels": ["Json"], "type": "TextAsset", "file": "texts/missing.json"}]})",
                                         "test catalogue");
    }
    void Write(const std::string& relative, const std::string& text) {
        auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is written out
        // before a test loads it.
        std::ofstream(path) << text;
    }
};
}  // namespace

TEST_F(AssetCatalogTest, LocationsByLabelAndTypeKeepCatalogueOrderAndArriveOnALaterFrame) {
    std::vector<engine::ResourceLocation> found;
    // The list is filled through the pointer when the load completes, so it must stay alive until
    // then.
    auto handle = AssetCatalog::LoadResourceLocations("Json", "TextAsset", &found);
    EXPECT_FALSE(handle.IsDone());
    world.Frame();
    ASSERT_TRUE(handle.IsDone());
    // The entry with the missing file counts too, since a lookup does not check that files exist.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].ToString(), "Json/Game10");
    EXPECT_EQ(found[1].ToString(), "Json/Game1");
    EXPECT_TRUE(AssetCatalog::Locations("Json", "GameObject").empty());
}

TEST_F(AssetCatalogTest, LoadsCompleteOnALaterFrameAndReleaseFreesTheAsset) {
    auto locations = AssetCatalog::Locations("Json", "TextAsset");
    auto handle = AssetCatalog::LoadAsset<TextAsset>(locations[1]);
    bool called = false;
    handle.OnCompleted([&](const engine::AssetHandle<TextAsset>& h) { called = h.Result() != nullptr; });
    EXPECT_FALSE(called) << "never inside the call";
    world.Frame();
    ASSERT_TRUE(called);
    engine::Ref<TextAsset> asset(handle.Result());
    EXPECT_EQ(asset->text(), R"({"game": 1})");
    // The load holds the asset once and Acquire adds a second hold, so it takes two releases to
    // free it.
    AssetCatalog::Acquire(handle);
    AssetCatalog::Release(handle);
    EXPECT_TRUE(asset) << "still held once";
    AssetCatalog::Release(handle);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(asset) << "the last release frees it";
}

TEST_F(AssetCatalogTest, TemplatesLoadAsDormantRootsAndFailuresReportNothing) {
    auto card = AssetCatalog::LoadAsset<engine::GameObject>("GamePrefabs/Card");
    auto missing = AssetCatalog::LoadAsset<TextAsset>(AssetCatalog::Locations("Json", "TextAsset")[2]);
    auto unknown = AssetCatalog::LoadAsset<TextAsset>("Json/NoSuchKey");
    world.Frame();
    ASSERT_NE(card.Result(), nullptr);
    EXPECT_EQ(card.Result()->name, "Card");
    EXPECT_TRUE(card.Result()->IsDormant());
    // A listed key without its file and a key that is not listed both end as Failed, so a caller
    // is not left waiting.
    EXPECT_EQ(missing.Result(), nullptr);
    EXPECT_EQ(missing.Status(), engine::AsyncOperationStatus::Failed);
    EXPECT_TRUE(missing.IsDone());
    EXPECT_EQ(unknown.Status(), engine::AsyncOperationStatus::Failed);
}

TEST_F(AssetCatalogTest, ResourcesLoadByPathWithoutExtensionAndAssetReferencesReleaseWithTheirOwner) {
    // "ui/label" stands for resources/ui/label.txt below the data root, and the result is there
    // without running a frame.
    TextAsset* label = engine::Resources::Load<TextAsset>("ui/label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "hello");
    EXPECT_EQ(engine::Resources::Load<TextAsset>("ui/none"), nullptr);
    // Declared outside the block to outlast the reference; it does not keep the asset alive
    // itself.
    engine::Ref<TextAsset> held;
    {
        engine::AssetReference<TextAsset> reference("Json/Game10");
        reference.LoadAssetAsync();
        world.Frame();
        held = reference.Asset();
        EXPECT_TRUE(held);
    }
    EXPECT_FALSE(held) << "released with its owner";
}
