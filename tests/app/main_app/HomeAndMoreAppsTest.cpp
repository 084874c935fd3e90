/*
 * Runs the home screen, the more-apps screen and the scene-change component inside the menu
 * fixture. The two screens are loaded from small JSON scenes, so their handlers are created by a
 * real scene switch, and each test then finds the handler by type and presses its buttons.
 * Outcomes are read from shared state: the active scene, the curtain, the analytics queue, the
 * log, the mixer and the engine's time scale. Because this state also collects entries while a
 * screen opens, tests clear the queue or log just before the action they measure.
 */
#include "MenuFixture.h"

#include "app/main_app/HomeSceneHandler.h"
#include "app/main_app/MoreAppSceneHandler.h"
#include "app/main_app/SceneChange.h"
#include "app/main_app/TestScript.h"
#include "engine/base/Time.h"
#include "engine/platform/PlayerPrefs.h"

using menutest::AnalyticsHandler;
using menutest::CommonSound;
using YolBase::MainApp::Scripts::HomeScene::HomeSceneHandler;

namespace {

const char* HOME_SCENE = R"json({"objects": [
  {"name": "Screen", "components": [{"type": "YolBase.MainApp.Scripts.HomeScene.HomeSceneHandler"}]}]})json";
// The button object carries the id "play", and the screen's playButton field refers to its
// component as "play/Button", so the two spellings have to stay in step.
const char* MORE_APPS_SCENE = R"json({"objects": [
  {"name": "Play", "id": "play", "components": [{"type": "engine.Button"}]},
  {"name": "Screen", "components": [{"type": "MoreAppSceneHandler", "fields": {"playButton": {"ref": "play/Button"}}}]}]})json";

struct HomeTest : menutest::MenuFixture {
    // The base constructor has already written a plain scene for each name. These two writes
    // replace it with one that contains a handler.
    HomeTest() {
        WriteScene("scenes/HomeScene.scene", HOME_SCENE);
        WriteScene("scenes/MoreAppsScene.scene", MORE_APPS_SCENE);
    }
    void Enter(GameScenes scene) {
        hub->SwitchScene(scene);
        // Gives the switch time to finish, so the new scene's handler can be found as soon as
        // Enter returns.
        world.Seconds(3.0f);
    }
};

}  // namespace

TEST_F(HomeTest, PlayClosesTheCurtainForTheSelectionScreen) {
    Enter(GameScenes::HomeScene);
    auto* home = engine::Object::FindObjectOfType<HomeSceneHandler>();
    ASSERT_NE(home, nullptr);
    int raised = 0;
    home->_onPlayButtonClick.AddListener([&] { ++raised; });
    // With a single sound configured, the voice count of 1 below identifies which sound was
    // played.
    OnlySound(CommonSound::PlayButtonClick);
    AnalyticsHandler::EventQueue.clear();
    home->OnPlayButtonClick();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Voices(), 1) << "PlayButtonClick";
    EXPECT_EQ(Events("play_button_clicked").size(), 1u);
    EXPECT_TRUE(curtain->activeSelf());
    // The curtain is already active right after the press, but the scene changes only in the time
    // that passes here.
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "SelectionScene");
    EXPECT_TRUE(curtain->activeSelf()) << "held closed until the selection screen reveals";
}

TEST_F(HomeTest, SettingsAreLoggedEvenThoughTheGateKeepsThemClosed) {
    Enter(GameScenes::HomeScene);
    auto* home = engine::Object::FindObjectOfType<HomeSceneHandler>();
    ASSERT_NE(home, nullptr);
    world.ClearLog();
    home->OnSettingsButtonClick();
    EXPECT_EQ(Events("setting_button_clicked").size(), 1u);
    EXPECT_TRUE(world.LogContains("ShowParentalGate"));
    EXPECT_FALSE(world.LogContains("ShowSettings")) << "the settings wait for the gate";
}

TEST_F(HomeTest, BackOnHomeAndMoreAppsOpensTheQuitDialog) {
    for (GameScenes scene : {GameScenes::HomeScene, GameScenes::MoreAppsScene}) {
        SCOPED_TRACE(int(scene));
        Enter(scene);
        // Hidden first, so that an active panel afterwards can only come from the back key.
        quitPanel->SetActive(false);
        PressBack();
        EXPECT_TRUE(quitPanel->activeSelf());
        quitPanel->SetActive(false);
        // The current popup is static and would carry over into the next round, so it is put back
        // to None along with hiding the panel.
        Zavrin::Modules::SystemBack::Scripts::SystemBackHandler::_currentPopUp =
            Zavrin::Modules::SystemBack::Scripts::SystemBackHandler::PopUps::None;
    }
}

TEST_F(HomeTest, MoreAppsPlayPulsesAndLeadsHome) {
    Enter(GameScenes::MoreAppsScene);
    auto* screen = engine::Object::FindObjectOfType<MoreAppSceneHandler>();
    ASSERT_NE(screen, nullptr);
    // The scale changes over time, so the peak is gathered across 40 frames. It has to rise above
    // 1.03 and stay within 1.04, with a little slack for float rounding.
    float largest = 0;
    for (int i = 0; i < 40; ++i) {
        world.Frame();
        largest = std::max(largest, screen->playButton->transform().localScale().x);
    }
    EXPECT_GT(largest, 1.03f);
    EXPECT_LE(largest, 1.04f + 1e-4f);
    screen->playButton->Press();
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "HomeScene");
}

TEST_F(HomeTest, SceneChangePausesTimeAndOnlyTheSelectionIndexResumesMusic) {
    OnlySound(CommonSound::MainAppBgMusic);
    audio->PlayDefaultBgMusic();
    auto& first = world.Create("First").AddComponent<SceneManagement::SceneChange>();
    EXPECT_EQ(SceneManagement::SceneChange::Instance(), &first);
    EXPECT_FALSE(audio->bgAudioSource()->isPlaying()) << "the first copy pauses the music";
    EXPECT_TRUE(world.LogContains("GameStarted"));
    // A second copy does not replace the first as Instance, yet its own Pause and LoadScene still
    // work on the shared time and music.
    auto& second = world.Create("Second").AddComponent<SceneManagement::SceneChange>();
    EXPECT_EQ(SceneManagement::SceneChange::Instance(), &first);
    second.Pause();
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // Loading index 3 restores the time scale but leaves the music paused, while index 2, the
    // selection screen in the fixture's build list, resumes it.
    second.LoadScene(3);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(audio->bgAudioSource()->isPlaying());
    // The stored index is compared with that of the scene active at this moment, not with the
    // requested 3.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentSceneIndex", -1),
              engine::SceneManager::GetActiveScene().buildIndex());
    // Paused again so that the time scale starts from 0 and the second load has something to
    // restore.
    second.Pause();
    second.LoadScene(2);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(audio->bgAudioSource()->isPlaying());
}
