/*
 * Checks how a choice made in the menus becomes a running game sequence, and how the player gets
 * out of it again. A test publishes the catalogue, writes the choice into the static preferences,
 * then closes the curtain and adds a loader; from there it steps frames until a mini-game's probe
 * logs its start. The loader puts the sequence driver under itself, and the tests reach the
 * running step through the driver's static instance. Preferences, probe log and rate-us counter
 * are static too, so rounds inside one test reset what they depend on.
 */
#include <gtest/gtest.h>

#include "GameFlowFixture.h"
#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

using gameflowtest::GameFlowFixture;
using YolBase::Core::Scripts::GameSequenceHandler;
using YolBase::Core::Scripts::MiniGame;
using YolBase::MainApp::SelectionScenePreference;
using YolBase::MainApp::SubSelectionScenePreference;
using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;

namespace {

struct LoaderTest : GameFlowFixture {
    GameLoader* loader = nullptr;

    LoaderTest() {
        // Stub scenes with a single object each, such as "InGame", enough for a scene switch to
        // have something to load.
        for (const char* name : {"SubSelection", "Game"}) {
            WriteScene(std::string("scenes/") + name + "Scene.scene",
                       std::string(R"([{"name": "In)") + name + R"("}])");
        }
        // The position in this list is the build index, so LoadScene(0) in the tests opens the
        // splash scene.
        engine::SceneManager::SetBuildList({"scenes/SplashScene.scene", "scenes/HomeScene.scene",
                                            "scenes/SelectionScene.scene", "scenes/SubSelectionScene.scene",
                                            "scenes/GameScene.scene"});
        // One step with confetti and one without: Bake goes through the victory wait before the
        // advance, while Frost ends the sequence at once.
        AddTemplate("Bake", MiniGameText("Bake", true));
        AddTemplate("Frost", MiniGameText("Frost", false));
        AddTemplate("CakeSequence",
                    SequenceText("CakeSequence", {{"miniGameTemplateAddresses", {"Bake", "Frost"}}}));
    }

    // As the menus leave it: the choice written, then the game scene entered behind the curtain.
    void Choose(const std::string& name, int gameIndex = -1) {
        // The index decides which record holds the choice and where back leads: -1 means the
        // category record and the selection screen, while 0 in the back test means the game record
        // and the sub-selection screen.
        SubSelectionScenePreference::GameIndex = gameIndex;
        if (gameIndex == -1)
            SelectionScenePreference::CategoryData = SelectionSceneData::CategoryData{name, "", ""};
        else
            SubSelectionScenePreference::GameData = SubSelectionSceneData::GameData{name, "", name, ""};
    }
    // Adds the loader straight to the current world instead of loading the game scene, so each
    // test controls the frame in which it appears.
    void EnterGameScene() {
        CloseCurtain();
        loader = &world.Create("GameLoader").AddComponent<GameLoader>();
    }
    GameSequenceHandler* Driver() const { return GameSequenceHandler::Instance(); }
    MiniGame* Current() const { return Driver() ? Driver()->currentGame() : nullptr; }
    // Instantiated copies carry the "(Clone)" suffix. ProbeTime gives -1 when nothing matches, so
    // any time from 0 up proves the init ran.
    bool Inited(const std::string& name) const { return ProbeTime(name + "(Clone) init") >= 0.0f; }
};

}  // namespace

// The whole road of one 2D game: each step reports its completion, the sequence end reports
// once, and the loader's leave events go out before the driver's own, as the static event runs first.
TEST_F(LoaderTest, AWholeSequenceSendsOneCompletionPerStepAndOneSequenceCompletion) {
    PublishCatalogue();
    Choose("CakeSequence");
    // The event list is compared as a whole below, so anything queued before the game scene must
    // go.
    Zavrin::Modules::Firebase::Analytics::AnalyticsHandler::EventQueue.clear();
    EnterGameScene();
    for (const char* step : {"Bake", "Frost"}) {
        ASSERT_TRUE(RunUntil([&] { return Inited(step); })) << step;
        Current()->EndGame();
    }
    ASSERT_TRUE(RunUntil([&] { return world.LogContains("Sequence Over"); }));
    EXPECT_EQ(loader->_gameTemplateName, "CakeSequence");
    EXPECT_EQ(Driver()->transform().parent(), &loader->transform());
    // Bake's completion comes first. Frost's is last because its EndGame ends the sequence,
    // queuing the two leave events and the sequence completion, before it queues its own event.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"mini_game_completed", "back_button", "time_spent",
                                                      "game_sequence_completed", "mini_game_completed"}))
        << "the last step has no confetti, so the sequence ends inside its EndGame";
    EXPECT_EQ(SystemBackHandler::_currentScene, SystemBackHandler::Scenes::Game);
}

TEST_F(LoaderTest, TheLoaderWaitsForTheCatalogueBeforeItsFirstLoad) {
    PublishCatalogue();
    // Puts the catalogue front back to its state before Init, so that the loader meets a front
    // that is not ready.
    NEL::AssetCatalogHelper::AssetCatalogHelper::Reset();
    Choose("CakeSequence");
    world.ClearLog();
    EnterGameScene();
    ASSERT_TRUE(RunUntil([&] { return Inited("Bake"); }));
    EXPECT_FALSE(world.LogContains("not initialised yet"));
}

TEST_F(LoaderTest, BackAppliesTheRateUsRuleOnlyAboveTwoAndReturnsToTheChoosingScreen) {
    struct Case {
        int counter;
        int gameIndex;
        int counterAfter;
        bool dialog;
        const char* scene;
    };
    // Three is above two, so the counter drops to 0 and the dialog is asked for; two is not, so it
    // stays 2 and no dialog comes.
    for (const Case& c :
         {Case{3, -1, 0, true, "SelectionScene"}, Case{2, 0, 2, false, "SubSelectionScene"}}) {
        SCOPED_TRACE(c.counter);
        // The previous round ended in a choosing screen, so each round starts over from the splash
        // scene.
        engine::SceneManager::LoadScene(0);
        world.Frame(2);
        PublishCatalogue();
        Choose("CakeSequence", c.gameIndex);
        EnterGameScene();
        ASSERT_TRUE(RunUntil([&] { return Inited("Bake") && hub->IsTouchEnabled(); }));
        // Set only after the first step has started, because that first reveal raises the counter
        // itself and would turn a 3 into a 4.
        GameSequenceHandler::rateUsCounter = c.counter;
        world.ClearLog();
        PressBack();
        EXPECT_EQ(GameSequenceHandler::rateUsCounter, c.counterAfter);
        EXPECT_EQ(world.LogContains("RateUs call on back press"), c.dialog);
        world.Seconds(0.6f);
        EXPECT_EQ(world.LogContains("Custom Rateus Called"), c.dialog);
        EXPECT_TRUE(world.LogContains("logging event"));
        ASSERT_TRUE(RunUntil([&] { return engine::SceneManager::GetActiveScene().name() == c.scene; }, 5.0f));
        // Inited searches the whole log, so this round's "Bake(Clone) init" would end the next
        // round's wait before its game had started.
        gameflowtest::probeLog.clear();
    }
}

// The play-next panel can open a 3D scene, which registers nothing: the game scene's back action
// then runs without its loader and still leaves for the choosing screen.
TEST_F(LoaderTest, BackAfterTheGameSceneIsGoneStillLeavesForTheSelectionScreen) {
    engine::SceneManager::LoadScene(0);
    world.Frame(2);
    PublishCatalogue();
    Choose("CakeSequence");
    EnterGameScene();
    ASSERT_TRUE(RunUntil([&] { return Inited("Bake") && hub->IsTouchEnabled(); }));
    // The driver is a child of the loader, so it goes as well; only the registered back action is
    // left to answer the key.
    engine::Object::Destroy(&loader->gameObject());
    world.Frame(2);
    ASSERT_EQ(SystemBackHandler::_currentScene, SystemBackHandler::Scenes::Game);
    PressBack();
    ASSERT_TRUE(
        RunUntil([&] { return engine::SceneManager::GetActiveScene().name() == "SelectionScene"; }, 5.0f));
}

TEST_F(LoaderTest, AGameSceneEnteredWithoutAChoiceLiftsTheCurtainAndKeepsTheBackKey) {
    PublishCatalogue();
    SubSelectionScenePreference::GameIndex = -1;
    // With the index at -1 the choice would come from this record, so emptying it leaves no choice
    // at all.
    SelectionScenePreference::CategoryData.reset();
    EnterGameScene();
    world.Frame();
    EXPECT_TRUE(world.LogContains("no game was chosen"));
    ASSERT_TRUE(RunUntil([&] { return CurtainLiftedAndTouchFree(); }, 3.0f));
    EXPECT_EQ(SystemBackHandler::_currentScene, SystemBackHandler::Scenes::Game);
    PressBack();
    ASSERT_TRUE(
        RunUntil([&] { return engine::SceneManager::GetActiveScene().name() == "SelectionScene"; }, 5.0f));
}

TEST_F(LoaderTest, AChoiceTheCatalogueCannotDeliverLiftsTheCurtain) {
    AddTemplate("NoDriver", R"({"name": "NoDriver"})");
    PublishCatalogue();
    // "Unknown" has no catalogue entry, while "NoDriver" loads but carries no sequence component;
    // both must end in a loader error and an open curtain.
    for (const char* name : {"Unknown", "NoDriver"}) {
        SCOPED_TRACE(name);
        Choose(name);
        EnterGameScene();
        ASSERT_TRUE(RunUntil([&] { return CurtainLiftedAndTouchFree(); }, 3.0f));
        EXPECT_TRUE(std::any_of(world.log().begin(), world.log().end(), [](const std::string& line) {
            return line.starts_with("error: GameLoader");
        }));
        engine::Object::Destroy(&loader->gameObject());
        world.Frame();
        // Without this, the first name's error line would satisfy the check for the second.
        world.ClearLog();
    }
}
