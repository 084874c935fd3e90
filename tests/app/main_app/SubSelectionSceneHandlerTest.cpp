/*
 * Tests the screen that shows the games of one category, and the popup that offers new games. The
 * category travels in a static record: the tests fill it, switch scenes, and the screen loads the
 * menu template of that name from the asset catalog and wires its buttons. Each button's object
 * name carries the game and, after a tilde, an optional index; the parser for these names is
 * tested alone first. A press writes the chosen game to static records before the game scene
 * opens, so those can be checked without running a frame.
 */
#include "MenuFixture.h"

#include <nlohmann/json.hpp>

#include "app/extensions/AssetCatalogHelper.h"
#include "app/main_app/NewGamePopupHandler.h"
#include "app/main_app/SelectionRecords.h"
#include "app/main_app/SubSelectionSceneHandler.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/ui/Canvas.h"

using menutest::AnalyticsHandler;
using menutest::CommonSound;
using NEL::AssetCatalogHelper::AssetCatalogHelper;
using YolBase::Core::Scripts::GameSequenceHandler;
using YolBase::MainApp::SelectionScenePreference;
using YolBase::MainApp::SubSelectionSceneHandler;
using YolBase::MainApp::SubSelectionScenePreference;

namespace {

// Button objects named as content names them, in the order the scene search finds them.
const char* MENU_TEMPLATE = R"json({"name": "CakesMenu", "children": [
  {"name": "Canvas", "components": [{"type": "engine.Canvas", "enabled": false}], "children": [
    {"name": "CakeGame ~ 3", "components": [{"type": "engine.Button"}, {"type": "MainApp.Scripts.SubSelectionScene.SubSelectionButton"}]},
    {"name": "CookieGame", "components": [{"type": "engine.Button"}, {"type": "MainApp.Scripts.SubSelectionScene.SubSelectionButton"}]},
    {"name": "DonutGame~7~extra", "components": [{"type": "engine.Button"}, {"type": "MainApp.Scripts.SubSelectionScene.SubSelectionButton"}]},
    {"name": "BrokenGame~x", "components": [{"type": "engine.Button"}, {"type": "MainApp.Scripts.SubSelectionScene.SubSelectionButton"}]},
    {"name": " Pie ", "components": [{"type": "engine.Button"}, {"type": "MainApp.Scripts.SubSelectionScene.SubSelectionButton"}]}]}]})json";

// Holds just the handler; the buttons arrive with the menu the handler loads.
const char* SUB_SELECTION_SCENE = R"json({"objects": [
  {"name": "Screen", "components": [{"type": "YolBase.MainApp.SubSelectionSceneHandler"}]}]})json";

// Prepares a catalog with a single menu. The files must be written before the catalog entry that
// points to them is used.
struct SubSelectionTest : menutest::MenuFixture {
    SubSelectionTest() {
        WriteScene("scenes/SubSelectionScene.scene", SUB_SELECTION_SCENE);
        WriteScene("catalog/prefabs/CakesMenu.template", MENU_TEMPLATE);
        // An array with one entry. Its key joins the "GamePrefabs" label and the menu name, so the
        // category "CakesMenu" finds it and another name does not.
        nlohmann::json locations = nlohmann::json::array({{{"key", "GamePrefabs/CakesMenu"},
                                                           {"labels", {"GamePrefabs"}},
                                                           {"type", "GameObject"},
                                                           {"file", "catalog/prefabs/CakesMenu.template"}}});
        engine::AssetCatalog::InitializeFromText(nlohmann::json{{"locations", locations}}.dump(), "menus");
        AssetCatalogHelper::Init(AssetCatalogHelper::AppLabelTable());
        // Start-up of the catalog takes frames. The limit of ten keeps a start that never finishes
        // from hanging the test run.
        for (int i = 0; i < 10 && AssetCatalogHelper::WaitForInit()->keepWaiting(); ++i) world.Frame();
    }

    // The record has to be filled before the switch, since the screen reads it when it starts. The
    // emplace replaces the whole record, so nothing of an earlier category remains.
    void EnterSubSelection(const std::string& category) {
        SelectionScenePreference::CategoryData.emplace();
        SelectionScenePreference::CategoryData->categoryName = category;
        hub->SwitchSceneAndWait(GameScenes::SubSelectionScene, true);
        world.Seconds(3.0f);
        ASSERT_EQ(ActiveScene(), "SubSelectionScene");
    }
    // Compares the full object name, including the spaces and tildes that the parser removes.
    engine::Button& ButtonNamed(const std::string& name) {
        for (auto* button : engine::Object::FindObjectsOfType<engine::Button>())
            if (button->gameObject().name == name) return *button;
        throw std::runtime_error("no button " + name);
    }
    bool CurtainLifted() const { return hub->IsTouchEnabled() && !curtain->activeSelf(); }
};

}  // namespace

// The first tilde ends the game name and a second one ends the index, so "A~3~x" gives A and 3.
// Spaces next to a tilde are dropped, but a name without a tilde is kept as it is, as " A " shows.
// After a tilde a whole number is required, negative ones included, so "A~", "A~x" and "A ~ 3.5"
// are rejected, as is an empty game name.
TEST(SubSelectionButtonName, ReadsTheGameAndTheIndexAroundTheFirstTilde) {
    struct Case {
        const char* objectName;
        bool valid;
        const char* game;
        int index;  // -1: no index, the screen numbers the button
    } cases[] = {
        {"A ~ 3", true, "A", 3}, {"A", true, "A", -1},      {"A~3~x", true, "A", 3},
        {"A~x", false, "", 0},   {"A~", false, "", 0},      {" A ", true, " A ", -1},
        {"~3", false, "", 0},    {"A ~ -2", true, "A", -2}, {"A ~ 3.5", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectName);
        auto parsed = SubSelectionSceneHandler::ParseButtonName(c.objectName);
        // Must stop the test on a mismatch, because the lines below dereference the result.
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(parsed->gameName, c.game);
        // A missing index is read as -1 here, so a row with -1 means that the parser returned
        // none.
        EXPECT_EQ(parsed->index.value_or(-1), c.index);
    }
}

// Buttons without an index are numbered among themselves. CookieGame is second in the menu but
// gets 0, and " Pie " is fifth but gets 1, because the buttons with their own index and the badly
// named one use up no number.
TEST_F(SubSelectionTest, EachPressStoresTheGameAndItsIndexAndOpensTheGameScene) {
    EnterSubSelection("CakesMenu");
    EXPECT_TRUE(CurtainLifted());
    auto* screen = engine::Object::FindObjectOfType<SubSelectionSceneHandler>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->menuInstance(), nullptr);
    // The template stores this canvas switched off, so finding it enabled proves that the screen
    // turned it on.
    auto* canvas = screen->menuInstance()->GetComponentInChildren<engine::Canvas>(true);
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->enabled()) << "the menu's canvas is turned on";
    EXPECT_TRUE(world.LogContains("the button name \"BrokenGame~x\" is not"));

    struct Case {
        const char* button;
        const char* game;
        int index;
    } cases[] = {{"CakeGame ~ 3", "CakeGame", 3},
                 {"CookieGame", "CookieGame", 0},
                 {"DonutGame~7~extra", "DonutGame", 7},
                 {" Pie ", " Pie ", 1}};
    // No frame runs between the presses, so the menu is still there for all four although the
    // first one has already asked for the game scene.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        AnalyticsHandler::EventQueue.clear();
        ButtonNamed(c.button).Press();
        EXPECT_EQ(SubSelectionScenePreference::GameIndex, c.index);
        ASSERT_TRUE(SubSelectionScenePreference::GameData.has_value());
        EXPECT_EQ(SubSelectionScenePreference::GameData->gameTemplateName, c.game);
        EXPECT_EQ(Events("sub_category_selected").size(), 1u);
    }
    // A marker that none of the wired buttons would write; it survives only if the press does
    // nothing.
    SubSelectionScenePreference::GameIndex = 42;
    ButtonNamed("BrokenGame~x").Press();
    EXPECT_EQ(SubSelectionScenePreference::GameIndex, 42) << "the badly named button is not wired";
    // Completes the switch that the valid presses asked for.
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "GameScene");
}

// An unknown name and an empty one must end alike: a logged message and a lifted curtain. If the
// curtain waited for a menu, the player would be locked out, so the back action is tried as well.
TEST_F(SubSelectionTest, AMissingMenuLogsAndLeavesTheScreenUsable) {
    for (const char* category : {"NoSuchMenu", ""}) {
        SCOPED_TRACE(category);
        // Makes sure the message found below belongs to this category and not to the round before.
        world.ClearLog();
        EnterSubSelection(category);
        EXPECT_TRUE(world.LogContains("SubSelectionSceneHandler: "));
        EXPECT_TRUE(CurtainLifted()) << "the curtain lifts without a menu";
    }
    OnlySound(CommonSound::ButtonClick);
    AnalyticsHandler::EventQueue.clear();
    PressBack();
    EXPECT_EQ(Voices(), 1) << "ButtonClick";
    EXPECT_EQ(OnlyParameter("back_button"), "from_screen=sub_selection_screen");
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "SelectionScene");
    EXPECT_FALSE(CurtainLifted()) << "the selection screen lifts it itself; this one has no handler";
}

namespace {

// Builds the popup in code with one 2D game, one 3D game, and one 3D game whose scene does not
// exist.
struct PopupTest : menutest::MenuFixture {
    NewPopupPanel::NewGamePopupHandler* popup = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Button* close = nullptr;
    engine::Button* game2d = nullptr;
    engine::Button* game3d = nullptr;
    engine::Button* lost3d = nullptr;

    // Can be called again in the same test to act as a later visit: it makes new objects, while
    // the static flag of the popup keeps its value.
    void Build() {
        engine::GameObject& object = world.Create("Popup");
        object.SetActive(false);
        panel = &world.Create("Panel");
        close = &MakeButton("Close");
        game2d = &MakeButton("Game2D");
        game3d = &MakeButton("Game3D");
        lost3d = &MakeButton("Lost3D");
        popup = &object.AddComponent<NewPopupPanel::NewGamePopupHandler>();
        popup->newPopupGamePanel = panel;
        popup->_closeButton = close;
        // Each entry is a button, the template or scene it opens, and whether that is a 3D game.
        // The list must be complete before activation.
        popup->buttonDataList = {
            {game2d, "DonutGame", false}, {game3d, "Cake3DScene", true}, {lost3d, "Lost3D", true}};
        object.SetActive(true);
        world.Frame();
    }
};

}  // namespace

// The flag is what hides the popup for the rest of the run. The second Build comes after a scene
// change and makes a fresh panel, which the popup hides because the flag is already false.
TEST_F(PopupTest, ShowsUntilAPickOrCloseThenStaysHiddenForTheRun) {
    Build();
    EXPECT_TRUE(panel->activeSelf()) << "first visit";
    SubSelectionScenePreference::GameIndex = 4;
    game2d->Press();
    EXPECT_FALSE(PluginManager::isPannelActive);
    EXPECT_FALSE(panel->activeSelf());
    // The popup starts a game directly, not from a numbered menu, so the 4 set above must give way
    // to -1.
    EXPECT_EQ(SubSelectionScenePreference::GameIndex, -1);
    EXPECT_EQ(SelectionScenePreference::CategoryData->categoryName, "DonutGame");
    EXPECT_TRUE(world.LogContains("****************: False"));
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "GameScene");
    Build();
    EXPECT_FALSE(panel->activeSelf()) << "a later visit";
}

TEST_F(PopupTest, A3dPickCountsTowardsRateUsAndAnUnknownSceneOpensNothing) {
    Build();
    GameSequenceHandler::rateUsCounter = 1;
    // Pressed first because a rejected pick leaves the panel open and the counter at 1; the valid
    // pick after it then shows a single step to 2.
    lost3d->Press();
    world.Frame();
    EXPECT_TRUE(world.LogContains("the 3D game \"Lost3D\" is not a scene of the build"));
    EXPECT_EQ(GameSequenceHandler::rateUsCounter, 1);
    EXPECT_TRUE(panel->activeSelf());
    game3d->Press();
    EXPECT_EQ(GameSequenceHandler::rateUsCounter, 2);
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "Cake3DScene");
}

// Closing without a pick must count as seen too, and it takes effect at once, with no frame in
// between.
TEST_F(PopupTest, CloseClearsTheFlag) {
    Build();
    close->Press();
    EXPECT_FALSE(PluginManager::isPannelActive);
}
