#pragma once
// A headless world with a temporary data folder, small sticker pictures listed in a catalogue of
// "Sprites" locations, and a sequence driver whose pool the cake steps hand objects through.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/YolBase/Core/Scripts/NamedObjectPool.h"
#include "app/extensions/AssetCatalogHelper.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderPass.h"
#include "engine/testing/World.h"

namespace bakerytest {

struct BakeryFixture : ::testing::Test {
    engine::testing::World world{1.0 / 50.0};
    std::filesystem::path root = std::filesystem::path(world.persistentPath()) / "data";
    std::vector<std::shared_ptr<engine::data::TemplateAsset>> templates;
    bool drawScreen = engine::RenderPass::drawScreen;

    BakeryFixture() {
        engine::RenderPass::drawScreen = false;
        std::filesystem::create_directories(root);
        engine::data::AssetLoaders::SetDataRoot(root.string());
    }
    ~BakeryFixture() override { engine::RenderPass::drawScreen = drawScreen; }

    // Writes a 4x4 picture of one colour per name and lists each as "Sprites/<name>".
    void PublishSprites(const std::vector<std::pair<std::string, engine::Color32>>& sprites) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [name, colour] : sprites) {
            const std::string file = "art/" + name + ".png";
            std::filesystem::create_directories(root / "art");
            std::string error;
            EXPECT_TRUE(engine::ImageCodec::WritePngFile(
                (root / file).string(), engine::Image(4, 4, engine::ImageFormat::RGBA32, colour), &error))
                << error;
            list.push_back(
                {{"key", "Sprites/" + name}, {"labels", {"Sprites"}}, {"type", "Sprite"}, {"file", file}});
        }
        ASSERT_TRUE(
            engine::AssetCatalog::InitializeFromText(nlohmann::json{{"locations", list}}.dump(), "test"));
        using NEL::AssetCatalogHelper::AssetCatalogHelper;
        AssetCatalogHelper::Init(AssetCatalogHelper::AppLabelTable());
        for (int i = 0; i < 20 && AssetCatalogHelper::WaitForInit()->keepWaiting(); ++i) world.Frame();
    }

    // A template from JSON text; the fixture keeps it alive.
    engine::GameObject& Template(const std::string& text) {
        std::string error;
        auto asset = engine::data::SceneLoader::LoadTemplateFromText(text, "test", error);
        EXPECT_TRUE(asset) << error;
        templates.push_back(asset);
        return asset->root();
    }

    // A sequence driver that never starts its sequence: only its pool is used.
    YolBase::Core::Scripts::GameSequenceHandler& Driver() {
        engine::GameObject& object = world.Create("Sequence");
        auto& driver = object.AddComponent<YolBase::Core::Scripts::GameSequenceHandler>();
        driver.SetEnabled(false);
        return driver;
    }

    engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& object = world.Create(name);
        object.transform().SetParent(&parent.transform(), false);
        return object;
    }
};

}  // namespace bakerytest
