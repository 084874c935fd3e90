/*
 * Plays the bundled cupcake sequence from its first game to its last with simulated pointer input
 * and checks the analytics it leaves behind. The test selects the sequence, switches to the game
 * scene and goes through a table of games in the order they must appear. For each one it waits
 * until the game is playable, performs its tap or drag, and waits for the end message before
 * moving on. Input is followed by frames because the games react as the world advances.
 */
#include <gtest/gtest.h>

#include "GameFlowFixture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetLoaders.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

#include <vector>

using gameflowtest::GameFlowFixture;
using YolBase::Core::Scripts::GameSequenceHandler;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;

namespace {

// The demo game scene and catalogue as the app ships them, driven by taps on the buttons.
struct BundledSequenceTest : GameFlowFixture {
    BundledSequenceTest() {
        engine::data::AssetLoaders::SetDataRoot(BAKERY_BUILT_DATA);
        engine::data::LoadProjectSettings(std::string(BAKERY_BUILT_DATA) + "/settings/project.json");
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::SceneManager::SetBuildList({"scenes/SplashScene.scene", "scenes/HomeScene.scene",
                                            "scenes/SelectionScene.scene", "scenes/SubSelectionScene.scene",
                                            "scenes/GameScene.scene"});
        EXPECT_TRUE(
            engine::AssetCatalog::Initialize(std::string(BAKERY_BUILT_DATA) + "/catalog/catalog.json"));
        NEL::AssetCatalogHelper::AssetCatalogHelper::Reset();
    }
    // Press and release fall in separate frames, so the input code gets to see the pointer held
    // down before it is lifted.
    void Tap(engine::Vector2 at) {
        engine::Input::PointerDown(at);
        world.Frame();
        engine::Input::PointerUp(at);
        world.Frame();
    }
};

}  // namespace

TEST_F(BundledSequenceTest, TheDemoSequenceRunsToItsEndThroughItsButtons) {
    YolBase::MainApp::SubSelectionScenePreference::GameIndex = -1;
    YolBase::MainApp::SelectionScenePreference::CategoryData =
        SelectionSceneData::CategoryData{"CupcakeSequence", "", ""};
    // Cleared before the run, so the counts at the end cover this sequence alone.
    AnalyticsHandler::EventQueue.clear();
    hub->SwitchSceneAndWait(GameScenes::GameScene, true);
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "GameScene"; }, 5.0f));
    // Each picture game takes one action: tap the cupcake, tap the shaker, drag the piping bag.
    struct Step {
        const char* game;
        std::vector<engine::Vector2> path;  // one point: a tap
    };
    const Step steps[] = {
        {"GameFlowBake(Clone)", {{340, 270}}},
        {"GameFlowSprinkle(Clone)", {{670, 530}}},
        {"GameFlowFrost(Clone)", {{940, 460}, {800, 410}, {660, 360}, {520, 310}, {380, 270}}}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.game);
        ASSERT_TRUE(RunUntil(
            [&] {
                // Checking the name as well as the loading state keeps the loop from acting on the
                // previous game, which can still be current just after its end was logged.
                auto* driver = GameSequenceHandler::Instance();
                return driver && driver->currentGame() &&
                       driver->currentGame()->gameObject().name == step.game && !driver->isGameLoading() &&
                       CurtainLiftedAndTouchFree();
            },
            15.0f))
            << [&] {
                   // Evaluated only when the wait fails; it adds the whole world log to the
                   // failure message, showing how far the sequence got.
                   std::string all;
                   for (const auto& line : world.log()) all += line + "\n";
                   return all;
               }();
        world.Seconds(0.2f);
        if (step.path.size() == 1) {
            // A second tap while the first one's animation runs must not end the game again.
            Tap(step.path[0]);
            world.Seconds(0.2f);
            Tap(step.path[0]);
        } else {
            // The drag begins at the first point and holds still there for two frames, then moves
            // on point by point with two frames each, and is released at the last point, on the
            // cupcake.
            engine::Input::PointerDown(step.path[0]);
            world.Frame();
            for (const engine::Vector2& at : step.path) {
                engine::Input::PointerMove(at);
                world.Frame(2);
            }
            engine::Input::PointerUp(step.path.back());
            world.Frame();
        }
        ASSERT_TRUE(
            RunUntil([&] { return world.LogContains(std::string("Game Ended: ") + step.game); }, 4.0f));
    }
    ASSERT_TRUE(RunUntil([&] { return world.LogContains("Sequence Over"); }, 8.0f));
    // One event per game, even though the first two were tapped twice: a repeated tap must not
    // record a second completion.
    EXPECT_EQ(CountEvents("mini_game_completed"), 3);
    EXPECT_EQ(CountEvents("game_sequence_completed"), 1);
    // The sequence's own event has to come after those of its games, so it is expected at the back
    // of the queue. Its name is asserted before its second parameter is read, as another event
    // could hold something else there.
    const auto& last = AnalyticsHandler::EventQueue.back();
    ASSERT_EQ(last.EventName, "game_sequence_completed");
    EXPECT_EQ(std::get<std::string>(last.Parameters[1].value()), "CupcakeSequence");
    EXPECT_TRUE(GameSequenceHandler::Instance()->victoryAnimator)
        << "the bundled Confetti_1 has its animator";
}
