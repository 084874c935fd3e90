/*
 * Covers the two older list menus, one for categories and one for games, from their JSON data to
 * the scene that a press leads to. A test assembles a button template, a parent for the list and
 * the menu itself, activates the menu, lets time pass and then inspects the generated buttons. A
 * press is expected to store the chosen record in static preferences, to log an event and to
 * switch the scene. The last test feeds in unusable data and checks that the back button still
 * works.
 */
#include "MenuFixture.h"

#include <nlohmann/json.hpp>

#include "app/extensions/AssetCatalogHelper.h"
#include "app/main_app/OldSelectionSceneHandler.h"
#include "app/main_app/OldSubSelectionSceneHandler.h"
#include "app/main_app/SelectionButtonHandler.h"
#include "app/main_app/SubSelectionButtonHandler.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TextAsset.h"
#include "engine/ui/Text.h"

using menutest::AnalyticsHandler;
using NEL::AssetCatalogHelper::AssetCatalogHelper;
using YolBase::MainApp::OldSelectionSceneHandler;
using YolBase::MainApp::OldSubSelectionSceneHandler;
using YolBase::MainApp::SelectionScenePreference;
using YolBase::MainApp::SubSelectionScenePreference;

namespace {

struct LegacyMenuTest : menutest::MenuFixture {
    // Has to be set by the test before Buttons() is called, since the list is read from its
    // children.
    engine::GameObject* parent = nullptr;

    // A button template with the menu's button handler wired to its own button and label.
    template <class Handler>
    engine::GameObject& ButtonTemplate() {
        engine::GameObject& object = world.Create("MenuButton");
        auto& button = object.AddComponent<engine::Button>();
        auto& title = object.AddComponent<engine::Text>();
        auto& handler = object.AddComponent<Handler>();
        // The handler gets plain pointers to components on its own object, so copies made from
        // this template need theirs to lead to the copy's button and label.
        handler._button = &button;
        handler._title = &title;
        return object;
    }
    // Returns one entry per child in child order, so index 1 stands for the second record. The
    // game menu attaches SubSelectionButtonHandler, and the lookup relies on finding it through
    // this type as well.
    std::vector<YolBase::MainApp::SelectionButtonHandler*> Buttons() {
        std::vector<YolBase::MainApp::SelectionButtonHandler*> found;
        for (int i = 0; i < parent->transform().childCount(); ++i)
            found.push_back(parent->transform()
                                .GetChild(i)
                                .gameObject()
                                .GetComponent<YolBase::MainApp::SelectionButtonHandler>());
        return found;
    }
};

}  // namespace

TEST_F(LegacyMenuTest, TheCategoryMenuBuildsOneButtonPerRecordAndLiftsTheCurtain) {
    // Leaves touch disabled, as the check below confirms, so that touch being enabled later can be
    // put down to the menu's reveal.
    hub->SwitchSceneAndWait(GameScenes::HomeScene, true);
    world.Seconds(3.0f);
    ASSERT_FALSE(hub->IsTouchEnabled());
    // The third record has no thumbnail name, which must not cost it its button.
    auto& json = engine::NewObject<engine::TextAsset>(
        R"({"categoryDataArray": [
              {"categoryName": "Cakes", "categoryThumbnailName": "c", "categoryJsonName": "CakesJson"},
              {"categoryName": "Cookies", "categoryThumbnailName": "k", "categoryJsonName": "CookiesJson"},
              {"categoryName": "Donuts", "categoryJsonName": "DonutsJson"}]})",
        "categories");
    parent = &world.Create("List");
    engine::GameObject& object = world.Create("Menu");
    // Kept inactive while its fields are filled in, because an active object could start building
    // the list before the JSON, template and parent are set.
    object.SetActive(false);
    auto& menu = object.AddComponent<OldSelectionSceneHandler>();
    menu._selectionSceneJson = &json;
    menu.selectionButtonTemplate = &ButtonTemplate<YolBase::MainApp::SelectionButtonHandler>();
    menu.selectionButtonsParentTransform = &parent->transform();
    object.SetActive(true);
    world.Seconds(2.0f);
    EXPECT_TRUE(hub->IsTouchEnabled()) << "a switch that waits for the reveal does not stay closed";

    auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->_title->text, "Cakes");
    EXPECT_EQ(buttons[2]->_title->text, "Donuts");
    AnalyticsHandler::EventQueue.clear();
    buttons[1]->_button->Press();
    // The event reports categoryJsonName, so pressing "Cookies" logs CookiesJson and not the title
    // shown on the button.
    EXPECT_EQ(OnlyParameter("category_selected"), "category_name=CookiesJson");
    EXPECT_EQ(SelectionScenePreference::CategoryData->categoryName, "Cookies");
    EXPECT_EQ(SelectionScenePreference::CategoryData->categoryThumbnailName, "k");
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "SubSelectionScene");
}

TEST_F(LegacyMenuTest, TheGameMenuLoadsItsFixedListAndStoresTheGameWithItsPosition) {
    WriteScene("catalog/json/LegacyGameList.json",
               R"json({"thumbnailsSpriteAtlasName": "Atlas", "gameDataArray": [
                     {"gameName": "Cake", "gameTemplateName": "CakeGame", "bgMusicName": "m"},
                     {"gameName": "Cookie", "gameTemplateName": "CookieGame.template(Clone)"}]})json");
    // The outer array holds one location, and the nested pairs with string keys become the members
    // of its object. The key "Json/LegacyGameList" leads to the file written just above.
    nlohmann::json locations = nlohmann::json::array({{{"key", "Json/LegacyGameList"},
                                                       {"labels", {"Json"}},
                                                       {"type", "TextAsset"},
                                                       {"file", "catalog/json/LegacyGameList.json"}}});
    engine::AssetCatalog::InitializeFromText(nlohmann::json{{"locations", locations}}.dump(), "legacy");
    // Comes after the catalog has been initialised, so the helper starts with this location
    // present, and before the menu that loads from it is activated.
    AssetCatalogHelper::Init(AssetCatalogHelper::AppLabelTable());

    parent = &world.Create("List");
    engine::GameObject& object = world.Create("Menu");
    object.SetActive(false);
    auto& menu = object.AddComponent<OldSubSelectionSceneHandler>();
    menu.selectionButtonTemplate = &ButtonTemplate<YolBase::MainApp::SubSelectionButtonHandler>();
    menu.selectionButtonsParentTransform = &parent->transform();
    object.SetActive(true);
    // Time for the list to load and for the buttons to be built, as this menu is given no JSON
    // asset directly.
    world.Seconds(1.0f);
    EXPECT_EQ(menu._subSelectionSceneData.thumbnailsSpriteAtlasName, "Atlas");
    auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1]->_title->text, "Cookie");
    AnalyticsHandler::EventQueue.clear();
    buttons[0]->_button->Press();
    // The stored index is the position in the list, counted from 0, and the second press has to
    // overwrite both index and record.
    EXPECT_EQ(SubSelectionScenePreference::GameIndex, 0);
    EXPECT_EQ(SubSelectionScenePreference::GameData->bgMusicName, "m");
    buttons[1]->_button->Press();
    EXPECT_EQ(SubSelectionScenePreference::GameIndex, 1);
    // The preference keeps the template name in full, while the event below carries only the part
    // before the first dot: "CookieGame.template(Clone)" is logged as "CookieGame".
    EXPECT_EQ(SubSelectionScenePreference::GameData->gameTemplateName, "CookieGame.template(Clone)");
    // Two presses have been logged under this name, so the latest is taken from the back.
    EXPECT_EQ(Events("sub_category_selected").back().Parameters[0].name(), "sub_category_name");
    EXPECT_EQ(std::get<std::string>(Events("sub_category_selected").back().Parameters[0].value()),
              "CookieGame");
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "GameScene");
}

TEST_F(LegacyMenuTest, BackGoesHomeFromBothMenusAndBrokenListsLeaveThemEmpty) {
    // The key is present but holds a number, so the text parses as JSON and is turned down only
    // because an array is needed.
    auto& broken = engine::NewObject<engine::TextAsset>("{\"categoryDataArray\": 3}", "broken");
    engine::GameObject& object = world.Create("Menu");
    object.SetActive(false);
    auto& menu = object.AddComponent<OldSelectionSceneHandler>();
    menu._selectionSceneJson = &broken;
    object.SetActive(true);
    world.Frame();
    EXPECT_TRUE(world.LogContains("cannot be read (\"categoryDataArray\" is missing or not an array)"));
    // OnlyParameter accepts exactly one matching event, so earlier entries are removed before each
    // back press.
    AnalyticsHandler::EventQueue.clear();
    menu.OnBackButtonClicked();
    EXPECT_EQ(OnlyParameter("back_button"), "from_screen=selection_screen");
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "HomeScene");
    EXPECT_EQ(Zavrin::Modules::SystemBack::Scripts::SystemBackHandler::_currentScene,
              Zavrin::Modules::SystemBack::Scripts::SystemBackHandler::Scenes::None)
        << "the legacy menus register no back-key scene";

    engine::GameObject& gameMenu = world.Create("GameMenu");
    // Added to an active object with no template or parent set, since no list is expected to load
    // and so no button has to be built.
    auto& games = gameMenu.AddComponent<OldSubSelectionSceneHandler>();
    world.Seconds(0.5f);
    EXPECT_TRUE(world.LogContains("the game list \"LegacyGameList\" could not be loaded"));
    AnalyticsHandler::EventQueue.clear();
    games.OnBackButtonClicked();
    EXPECT_EQ(OnlyParameter("back_button"), "from_screen=sub_selection_screen");
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "HomeScene");
}
