/*
 * Checks text lookup, the localization test screen and the bundled translation tables. The fixture
 * writes small English and Turkish tables into the world's own data folder and loads them, so the
 * first two tests know every gap in them. The screen is observed through replaceable widget
 * callbacks that record options, texts and fonts per label object. The last test needs no fixture
 * and reads the shipped JSON files directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "app/Zavrin/Modules/Localization/LocalizationManager.h"
#include "app/Zavrin/Modules/Localization/LocalizationTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetLoaders.h"
#include "engine/platform/LocalizationTables.h"
#include "engine/testing/World.h"

using YolPlugin::Modules::Localization::LocalizationManager;
using YolPlugin::Modules::Localization::LocalizationTest;
namespace fs = std::filesystem;

namespace {

// The Turkish table has gaps on purpose: "empty" is present but blank, "only_en" is absent, and
// only Turkish has a font entry. The world must be declared before the data path, which is built
// from it during member initialization.
struct LocalizationManagerTest : ::testing::Test {
    engine::testing::World world;
    fs::path data = fs::path(world.persistentPath()) / "data";

    LocalizationManagerTest() {
        Table("MainTable", "en", R"({"hello": "Hello", "empty": "Nothing here", "only_en": "English"})");
        Table("MainTable", "tr", R"({"hello": "Merhaba", "empty": ""})");
        Table("FontTable", "tr", R"({"font": "fonts/turkish.ttf"})");
        engine::data::AssetLoaders::SetDataRoot(data.string());
        engine::LocalizationTables::Load(data.string());
    }
    // The widget callbacks are static and capture a test's local variables by reference, so they
    // are cleared before anything can call them after that test has ended.
    ~LocalizationManagerTest() override { LocalizationTest::widgets = {}; }

    void Table(const std::string& table, const std::string& locale, const std::string& text) {
        fs::create_directories(data / "localization" / table);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the constructor loads it.
        std::ofstream(data / "localization" / table / (locale + ".json")) << text;
    }
};

}  // namespace

TEST_F(LocalizationManagerTest, MissingOrEmptyTextsGiveTheFallback) {
    ASSERT_TRUE(engine::LocalizationTables::SetLocale("tr"));
    // A blank text and an absent key take different paths: in Turkish "empty" gives the caller's
    // fallback although English has "Nothing here", while "only_en" gives the English text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"hello", "Merhaba"}, {"empty", "fallback"}, {"only_en", "English"}, {"missing", "fallback"}};
    for (const auto& [key, text] : cases)
        EXPECT_EQ(LocalizationManager::GetLocalizedText(key, "fallback"), text) << key;
    engine::LocalizationTables::SetLocale("en");
    EXPECT_EQ(LocalizationManager::GetLocalizedText("empty", "fallback"), "Nothing here");
}

TEST_F(LocalizationManagerTest, TheTestScreenShowsOneKeyInEveryLocale) {
    std::map<engine::GameObject*, std::string> texts, fonts;
    std::vector<std::string> options;
    LocalizationTest::widgets.setOptions = [&](engine::GameObject&, const std::vector<std::string>& o) {
        options = o;
    };
    LocalizationTest::widgets.setText = [&](engine::GameObject& label, const std::string& t) {
        texts[&label] = t;
    };
    LocalizationTest::widgets.setFont = [&](engine::GameObject& label, const std::string& f) {
        fonts[&label] = f;
    };

    auto& row = world.Create("Row");
    // Child order matters: the lookups below take child 0 as the locale label and child 1 as the
    // text.
    world.Create("Label").transform().SetParent(&row.transform());
    world.Create("Text").transform().SetParent(&row.transform());
    row.SetActive(false);
    auto& content = world.Create("Content");
    auto& screen = world.Create("Screen").AddComponent<LocalizationTest>();
    screen._localizedTextTemplate = &row;
    screen._content = &content;
    screen._dropdown = &world.Create("Dropdown");
    world.Frame(3);

    // The keys keep the order in which the English table lists them; sorted, "empty" would come
    // first.
    EXPECT_EQ(options, (std::vector<std::string>{"hello", "empty", "only_en"}));
    ASSERT_EQ(content.transform().childCount(), 2);
    auto label = [&](int rowIndex, int child) {
        return &content.transform().GetChild(rowIndex).GetChild(child).gameObject();
    };
    EXPECT_EQ(texts[label(0, 0)], "en: ");
    EXPECT_EQ(texts[label(1, 0)], "tr: ");
    EXPECT_EQ(texts[label(0, 1)], "Hello");
    EXPECT_EQ(texts[label(1, 1)], "Merhaba");

    // Index 2 in the recorded options is "only_en", which the Turkish table lacks.
    screen.OnValueChange(2);
    world.Frame(2);
    EXPECT_EQ(texts[label(1, 1)], "English") << "a locale without the key shows the fall-back locale's text";
    EXPECT_EQ(fonts[label(1, 1)], "fonts/turkish.ttf");
    EXPECT_EQ(fonts.count(label(0, 1)), 0u) << "no font entry, no font change";
}

// The bundled "MainTable": every locale has every key of English, none empty, and the keys the
// shell asks for are there.
TEST(BundledLocalization, EveryLocaleTranslatesEveryEnglishKey) {
    const fs::path folder = fs::path(engine::testing::World::SourceDataPath()) / "localization/MainTable";
    auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    };
    auto english = read(folder / "en.json");
    for (const char* key : {"error", "ok", "no-internet-connection", "internal-error-occured", "version"}) {
        EXPECT_TRUE(english.contains(key)) << key;
    }
    int locales = 0;
    for (auto& entry : fs::directory_iterator(folder)) {
        ++locales;
        auto table = read(entry.path());
        for (auto& [key, text] : english.items()) {
            // This has to stop the test, since indexing a missing key would insert a null and the
            // string conversion below would throw.
            ASSERT_TRUE(table.contains(key)) << entry.path().filename() << " lacks " << key;
            EXPECT_FALSE(table[key].get<std::string>().empty()) << entry.path().filename() << ": " << key;
        }
    }
    // Without this count, a folder holding only en.json would pass by being compared with itself.
    EXPECT_GE(locales, 2);
}
