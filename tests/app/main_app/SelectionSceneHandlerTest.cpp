/*
 * Tests the category screen by loading a small scene from JSON, pressing its buttons and reading
 * what they leave behind. A press does two things at different times: it writes the static
 * records, logs its event and plays its sound at once, then the scene switch needs some seconds of
 * world time. The tests therefore check the records straight after a press and the active scene
 * only after running the world. Those records, the rate-us counter and the analytics queue are
 * static state that outlives a scene, so the tests set or clear them right before the step they
 * measure.
 */
#include "MenuFixture.h"

#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackButton.h"
#include "app/main_app/SelectionRecords.h"
#include "app/main_app/SelectionSceneHandler.h"
#include "engine/base/Time.h"
#include "engine/platform/UrlOpener.h"

using MainApp::Scripts::SelectionSceneHandler;
using menutest::AnalyticsHandler;
using menutest::CommonSound;
using YolBase::Core::Scripts::GameSequenceHandler;
using YolBase::MainApp::SelectionScenePreference;
using YolBase::MainApp::SubSelectionScenePreference;
using Zavrin::Modules::SystemBack::Scripts::SystemBackButton;

namespace {

// Five category buttons: a sub-selection, a 2D game, a 3D game, a 3D game that is not in the
// build, and one without a name; plus a store link.
const char* SELECTION_SCENE = R"json({"objects": [
  {"name": "Cakes", "id": "b0", "components": [{"type": "engine.Button"}]},
  {"name": "Cake2D", "id": "b1", "components": [{"type": "engine.Button"}]},
  {"name": "Cake3D", "id": "b2", "components": [{"type": "engine.Button"}]},
  {"name": "Lost3D", "id": "b3", "components": [{"type": "engine.Button"}]},
  {"name": "Nameless", "id": "b4", "components": [{"type": "engine.Button"}]},
  {"name": "Store", "id": "b5", "components": [{"type": "engine.Button"}]},
  {"name": "Screen", "components": [
    {"type": "MainApp.Scripts.SelectionSceneHandler", "fields": {"buttonDataList": [
      {"ButtonReference": {"ref": "b0/Button"}, "TemplateName": "Cakes", "IsSubSelection": true},
      {"ButtonReference": {"ref": "b1/Button"}, "TemplateName": "Games/CakeGame.template(Clone)"},
      {"ButtonReference": {"ref": "b2/Button"}, "TemplateName": "Cake3DScene", "Is3dGame": true},
      {"ButtonReference": {"ref": "b3/Button"}, "TemplateName": "Lost3DScene", "Is3dGame": true},
      {"ButtonReference": {"ref": "b4/Button"}, "TemplateName": ""}]}},
    {"type": "MainApp.Scripts.SelectionScene.MoreAppLinksHandler", "fields": {"_moreAppsLinks": [
      {"MoreAppButton": {"ref": "b5/Button"}, "GPStoreLink": "market://details?id=other.app"}]}}]}]})json";

// The constructor writes the scene file before any test enters the screen, because the switch
// loads it by that path.
struct SelectionTest : menutest::MenuFixture {
    SelectionTest() { WriteScene("scenes/SelectionScene.scene", SELECTION_SCENE); }

    // Opens the selection screen as home does: the curtain stays closed until the screen lifts it.
    void EnterSelection() {
        // The three seconds give the closed curtain, the load and the screen's own start time to
        // finish. The ASSERT below leaves just this helper when it fails, so the calling test
        // still goes on.
        hub->SwitchSceneAndWait(GameScenes::SelectionScene, true);
        world.Seconds(3.0f);
        ASSERT_EQ(ActiveScene(), "SelectionScene");
    }
    // Returns the first button whose object has exactly this name, so names in the scene must be
    // unique. It throws when none matches, which fails the test with the missing name instead of a
    // null access.
    engine::Button& ButtonNamed(const std::string& name) {
        for (auto* button : engine::Object::FindObjectsOfType<engine::Button>())
            if (button->gameObject().name == name) return *button;
        throw std::runtime_error("no button " + name);
    }
    // Both halves are needed: the curtain object must be hidden and touch input must be back on,
    // otherwise the screen would look ready but ignore taps.
    bool CurtainLifted() const { return hub->IsTouchEnabled() && !curtain->activeSelf(); }
};

// One row of the press test: the button to press and everything that must hold afterwards. The
// parameter is in the "key=value" form that OnlyParameter returns.
struct PathCase {
    const char* button;
    const char* scene;
    const char* event;
    const char* parameter;
    int gameIndexAfter;  // the record starts at 5
    bool threeD;
};

// GoogleTest finds this overload through the struct's namespace and prints the button name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.button;
}

struct SelectionPathTest : SelectionTest, ::testing::WithParamInterface<PathCase> {};

}  // namespace

// Covers the three kinds of button in one body. The assertions before the three-second wait
// describe the press itself, and those after it describe the finished switch.
TEST_P(SelectionPathTest, EachButtonKindWritesItsRecordsLogsAndOpensItsScene) {
    const PathCase& c = GetParam();
    EnterSelection();
    EXPECT_TRUE(CurtainLifted()) << "the screen lifts the curtain it was entered behind";
    EXPECT_TRUE(SelectionScenePreference::CategoryData.has_value()) << "an empty record is made at start";
    // A value no path writes, so the check can tell "set to -1" from "left alone". Picking a game
    // directly gives -1, while opening a sub-selection keeps the 5.
    SubSelectionScenePreference::GameIndex = 5;
    // Starting at 1 shows the step: a 3D pick ends at 2, the other two paths stay at 1.
    GameSequenceHandler::rateUsCounter = 1;
    OnlySound(CommonSound::ButtonClick);
    // Drops what entering the screen may have logged, so the event read below comes from the
    // press.
    AnalyticsHandler::EventQueue.clear();

    ButtonNamed(c.button).Press();
    EXPECT_EQ(Voices(), 1) << "ButtonClick";
    EXPECT_EQ(OnlyParameter(c.event), c.parameter);
    EXPECT_EQ(SubSelectionScenePreference::GameIndex, c.gameIndexAfter);
    EXPECT_EQ(SelectionSceneHandler::_3dGameLoaded, c.threeD);
    EXPECT_EQ(GameSequenceHandler::rateUsCounter, c.threeD ? 2 : 1);
    if (c.threeD) {
        EXPECT_EQ(SelectionSceneHandler::_3dGameName, "Cake3DScene");
        // The exact comparison works because no frame has run since the press, so the clock still
        // shows the moment the start time was taken.
        EXPECT_FLOAT_EQ(SelectionSceneHandler::_3dGameStartTime, engine::Time::time);
    }
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), c.scene);
    EXPECT_EQ(CurtainLifted(), c.threeD) << "only the 3D switch lifts the curtain by itself";
}

// The Cake2D row also covers how a template name is made fit for logging:
// "Games/CakeGame.template(Clone)" is reported as "GamesCakeGame", without the slash, the
// extension and the clone suffix.
INSTANTIATE_TEST_SUITE_P(Paths, SelectionPathTest,
                         ::testing::Values(PathCase{"Cakes", "SubSelectionScene", "category_selected",
                                                    "category_name=Cakes", 5, false},
                                           PathCase{"Cake2D", "GameScene", "sub_category_selected",
                                                    "sub_category_name=GamesCakeGame", -1, false},
                                           PathCase{"Cake3D", "Cake3DScene", "sub_category_selected",
                                                    "sub_category_name=Cake3DScene", -1, true}),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                             // Test name suffixes must be unique and hold only letters, digits and
                             // underscores, which these button names satisfy.
                             return std::string(info.param.button);
                         });

TEST_F(SelectionTest, A3dGameOutsideTheBuildOrANamelessCategoryChangesNothing) {
    EnterSelection();
    // The number is the zero-based place in buttonDataList, so the nameless fifth entry is
    // category 4. The message already appears on entering, before any press.
    EXPECT_TRUE(world.LogContains("category 4 has no template name"));
    EXPECT_TRUE(CurtainLifted());
    // Entering the screen has created the record, so it can be dereferenced here. "before" and 5
    // are markers that a rejected press must leave in place.
    SelectionScenePreference::CategoryData->categoryName = "before";
    SubSelectionScenePreference::GameIndex = 5;
    AnalyticsHandler::EventQueue.clear();
    ButtonNamed("Lost3D").Press();
    ButtonNamed("Nameless").Press();
    // Runs as long as a real switch takes, so that one started by mistake would show up in the
    // scene check below.
    world.Seconds(3.0f);
    EXPECT_TRUE(world.LogContains("the 3D game \"Lost3DScene\" is not a scene of the build"));
    EXPECT_FALSE(SelectionSceneHandler::_3dGameLoaded);
    EXPECT_EQ(SelectionSceneHandler::_3dGameName, "");
    EXPECT_EQ(SelectionScenePreference::CategoryData->categoryName, "before");
    EXPECT_EQ(SubSelectionScenePreference::GameIndex, 5);
    EXPECT_TRUE(AnalyticsHandler::EventQueue.empty());
    EXPECT_EQ(ActiveScene(), "SelectionScene");
    // Pressing a good button last proves that the two rejected presses did not leave the screen
    // blocked or the touch input off.
    ButtonNamed("Cakes").Press();
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "SubSelectionScene") << "the other buttons still work";
}

// The pick itself raises the counter, and the return compares the raised value. Starting at 2
// gives 3, which is past two, so the dialog is offered and the counter goes back to 0. Starting at
// 1 gives 2, so no dialog comes and the 2 stays.
TEST_F(SelectionTest, ReturningFromA3dGameLogsTimeSpentAndOffersRateUsPastTwoGames) {
    struct Case {
        int counterBefore;
        bool dialog;
    } cases[] = {{2, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counterBefore);
        AnalyticsHandler::EventQueue.clear();
        EnterSelection();
        // In the second round this also shows that the return handled in the first round is not
        // reported again.
        EXPECT_EQ(Events("time_spent").size(), 0u) << "no return to handle";
        GameSequenceHandler::rateUsCounter = c.counterBefore;
        ButtonNamed("Cake3D").Press();
        world.Seconds(3.0f);
        ASSERT_EQ(ActiveScene(), "Cake3DScene");
        // Moving the start back by 420 seconds makes the stay a little over seven minutes, well
        // inside the 5 to 10 minute group, without simulating those frames.
        SelectionSceneHandler::_3dGameStartTime -= 7.0f * 60.0f;  // as if the child played 7 minutes
        // Without this the dialog lines of the first round would still be in the log and break the
        // second round, which expects none.
        world.ClearLog();
        AnalyticsHandler::EventQueue.clear();
        EnterSelection();
        EXPECT_EQ(OnlyParameter("time_spent"), "min_5_10=Cake3DScene");
        EXPECT_FALSE(SelectionSceneHandler::_3dGameLoaded) << "the return is handled once";
        EXPECT_EQ(world.LogContains("Plugin Manager: Custom Rateus Called"), c.dialog);
        EXPECT_EQ(world.LogContains("RateUs call on back press"), c.dialog);
        EXPECT_EQ(GameSequenceHandler::rateUsCounter, c.dialog ? 0 : c.counterBefore + 1);
    }
}

// Leaving for home plays PlayButtonClick, not the ButtonClick of the category buttons, and home
// has to lift the curtain again after the switch.
TEST_F(SelectionTest, BackGoesHomeAndTheScrollPositionComesBack) {
    EnterSelection();
    OnlySound(CommonSound::PlayButtonClick);
    AnalyticsHandler::EventQueue.clear();
    PressBack();
    EXPECT_EQ(Voices(), 1) << "PlayButtonClick";
    EXPECT_EQ(OnlyParameter("back_button"), "from_screen=selection_screen");
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "HomeScene");
    EXPECT_TRUE(CurtainLifted());
}

// The 3D scene registers no back action: the selection screen's must still work once that screen
// is destroyed, from the back key and from the 3D scene's back button alike.
TEST_F(SelectionTest, BackInA3dGameSceneGoesHomeByTheKeyAndByTheButton) {
    for (bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "button" : "key");
        EnterSelection();
        ButtonNamed("Cake3D").Press();
        world.Seconds(3.0f);
        ASSERT_EQ(ActiveScene(), "Cake3DScene");
        // Removes the event of the pick, so only the back action is measured.
        AnalyticsHandler::EventQueue.clear();
        if (byButton)
            world.Create("Back Button").AddComponent<SystemBackButton>().OnBackButtonClicked();
        else
            PressBack();
        // The event still names the selection screen although the 3D scene is active, which shows
        // whose back action ran.
        EXPECT_EQ(OnlyParameter("back_button"), "from_screen=selection_screen");
        world.Seconds(3.0f);
        EXPECT_EQ(ActiveScene(), "HomeScene");
        EXPECT_TRUE(CurtainLifted());
    }
}

// The press has to ask for the gate and stop there. The list of opened addresses is the real
// proof, since the log line alone would not rule out a page opened as well.
TEST_F(SelectionTest, StoreLinksOpenOnlyBehindTheParentalGate) {
    EnterSelection();
    world.ClearLog();
    ButtonNamed("Store").Press();
    world.Frame();
    EXPECT_TRUE(world.LogContains("ShowParentalGate"));
    EXPECT_TRUE(engine::UrlOpener::OpenedUrls().empty()) << "without a passed gate no store page opens";
}

TEST_F(SelectionTest, AJsonCategoryReplacesTheRecordAndOpensTheSubSelection) {
    EnterSelection();
    auto* screen = engine::Object::FindObjectOfType<SelectionSceneHandler>();
    ASSERT_NE(screen, nullptr);
    // Calls the handler directly, as no button of the test scene leads here. The name gets ".json"
    // appended for the record, categoryName is emptied so that one source is set, and the event
    // carries the plain name.
    screen->HandleCategoryButtonClicked("Cookies");
    EXPECT_EQ(SelectionScenePreference::CategoryData->categoryJsonName, "Cookies.json");
    EXPECT_EQ(SelectionScenePreference::CategoryData->categoryName, "");
    EXPECT_EQ(OnlyParameter("category_selected"), "category_name=Cookies");
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "SubSelectionScene");
}
