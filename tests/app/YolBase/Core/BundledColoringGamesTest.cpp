/*
 * Plays the dots, number and coloring games from the built data and checks that each one ends and
 * reports itself once. The fixture's constructor points the engine at that data, its scenes and
 * its catalogue. PlayToTheEnd then opens the game scene for a one-game sequence, waits until the
 * game can be played, runs the steps passed in by the test, and looks for the end in the log and
 * in the analytics queue. The steps call handlers and button events directly instead of sending
 * pointer input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "GameFlowFixture.h"
#include "app/YolBase/GameTemplates/ColorByNumber/Scripts/ColorByNumberManager.h"
#include "app/YolBase/GameTemplates/ConnectTheDots/Scripts/CTDHandler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetLoaders.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"

using gameflowtest::GameFlowFixture;
using YolBase::Core::Scripts::GameSequenceHandler;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;

namespace {

// The three coloring games as the app ships them, each played to its end through the operations
// its scene data binds; each end records "mini_game_completed" with the game's name.
struct BundledColoringGamesTest : GameFlowFixture {
    // Project settings, the scene list and the catalogue must be in place before a test switches
    // scenes, because the sequence and its game are looked up through them.
    BundledColoringGamesTest() {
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

    // Opens the sequence, waits for its one mini-game, plays it with `play` and waits for the end.
    void PlayToTheEnd(const std::string& sequence, const std::string& game,
                      const std::function<void()>& play) {
        YolBase::MainApp::SubSelectionScenePreference::GameIndex = -1;
        YolBase::MainApp::SelectionScenePreference::CategoryData =
            SelectionSceneData::CategoryData{sequence, "", ""};
        // Emptied before the game opens, so the single "mini_game_completed" expected below can
        // only come from this game.
        AnalyticsHandler::EventQueue.clear();
        hub->SwitchSceneAndWait(GameScenes::GameScene, true);
        ASSERT_TRUE(
            RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "GameScene"; }, 5.0f));
        ASSERT_TRUE(RunUntil(
            [&] {
                // The driver and its current game are both null for a while during loading, so
                // they are tested before the name is read. The instance carries the template's
                // name plus "(Clone)": "LinkStarGame" is awaited as "LinkStarGame(Clone)".
                auto* driver = GameSequenceHandler::Instance();
                return driver && driver->currentGame() &&
                       driver->currentGame()->gameObject().name == game + "(Clone)" &&
                       !driver->isGameLoading() && CurtainLiftedAndTouchFree();
            },
            15.0f));
        world.Seconds(2.0f);  // entrances and picture builds
        // A failed ASSERT inside `play` returns from that lambda alone; this function carries on,
        // and the wait below then usually reports a second failure.
        play();
        ASSERT_TRUE(RunUntil([&] { return world.LogContains("Game Ended: " + game + "(Clone)"); }, 8.0f));
        ASSERT_EQ(CountEvents("mini_game_completed"), 1);
        for (const auto& event : AnalyticsHandler::EventQueue) {
            if (event.EventName != "mini_game_completed") continue;
            // The event carries the plain name, without "(Clone)". std::get throws if the
            // parameter holds anything but a string.
            EXPECT_EQ(std::get<std::string>(event.Parameters[1].value()), game);
        }
    }
};

}  // namespace

TEST_F(BundledColoringGamesTest, TheDotsGameEndsAfterItsLastDot) {
    PlayToTheEnd("LinkStarSequence", "LinkStarGame", [&] {
        auto* handler = YolBase::GameTemplates::ConnectTheDots::Scripts::CTDHandler::Instance();
        ASSERT_TRUE(handler);
        ASSERT_EQ(handler->dotsCount(), 5);
        // Five dots take four hovers, since the loop starts at 1: the first dot needs none, and
        // the fourth hover reaches the last one.
        for (int i = 1; i < 5; ++i) {
            handler->OnPenHover();
            world.Seconds(0.6f);
        }
    });
}

TEST_F(BundledColoringGamesTest, TheNumberGameEndsWhenEveryAreaHasItsColour) {
    PlayToTheEnd("NumberColorSequence", "NumberColorGame", [&] {
        auto* manager = GameSequenceHandler::Instance()
                            ->currentGame()
                            ->gameObject()
                            .GetComponent<YolBase::GameTemplates::ColorByNumber::ColorByNumberManager>();
        ASSERT_TRUE(manager);
        auto& picture = *manager->coloringManager();
        ASSERT_TRUE(picture.Loaded());
        ASSERT_EQ(picture.paintManagerReferences().size(), 5u);
        // Runs on across the colours and is not reset per entry, because the picture keeps its
        // parts in one flat list. If the first colour has two areas they use parts 0 and 1, and
        // the second colour starts at part 2. The areas must therefore be listed in the same order
        // as the parts.
        int key = 0;
        for (size_t entry = 0; entry < manager->_colorData.size(); ++entry) {
            // The colour is chosen first; the presses that follow paint its areas with it.
            manager->buttons()[entry]->onClick.Invoke();
            for (size_t area = 0; area < manager->_colorData[entry].ColorAreas.size(); ++area, ++key) {
                libs::paint::PaintManager* part =
                    picture.paintManagerReferences()[static_cast<size_t>(key)].get();
                // A press and a release on the same part make one tap on that area.
                picture.OnPointerDown.Invoke(part);
                picture.OnPointerUp.Invoke(part);
            }
        }
        EXPECT_TRUE(manager->gameCompleteInvoked());
    });
}

TEST_F(BundledColoringGamesTest, TheColoringScreenEndsOnItsDoneButton) {
    PlayToTheEnd("ColorPadSequence", "ColorPadGame", [&] {
        engine::GameObject& game = GameSequenceHandler::Instance()->currentGame()->gameObject();
        engine::Button* done = nullptr;
        // Searches the whole game by object name and, if several buttons are called "Done", keeps
        // the last one found.
        for (engine::Button* button : game.GetComponentsInChildren<engine::Button>())
            if (button->gameObject().name == "Done") done = button;
        ASSERT_TRUE(done);
        done->onClick.Invoke();
        world.Frame();
        EXPECT_FALSE(done->gameObject().activeSelf());  // a second tap cannot end it twice
    });
}
