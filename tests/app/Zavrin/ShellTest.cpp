/*
 * Runs the app shell in a simulated world and checks scene switches behind a curtain, touch
 * blocking, the back key, the log switch and the shuffle helper. A test triggers something on the
 * hub, the curtain handler or the back handler, lets simulated time pass with world.Seconds, and
 * then reads the result from object state, counters or the captured log. In a switch the curtain
 * handler blocks touch, closes, and frees touch again once it has revealed. The curtain handler,
 * the back handler and the scene table are reached through statics, so a test sees whatever its
 * earlier steps left in them.
 */
#include "ShellFixture.h"

#include <functional>
#include <memory>

#include "app/Zavrin/Log.h"
#include "app/extensions/CustomExtensions.h"
#include "engine/base/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

using shelltest::ShellFixture;
using Zavrin::SceneTransitionEventHandler;
using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;

namespace {
struct ShellTest : ShellFixture {};
}  // namespace

TEST_F(ShellTest, HubCreationLogsTheConfigurationAndFillsTheSceneTable) {
    EXPECT_TRUE(world.LogContains(
        "Plugin Manager: App configuration\nBackground thread priority: HIGH\nTarget frame rate: MAX\n"
        "Multitouch enabled: FALSE\nSleep mode: NEVER SLEEP"));
    EXPECT_EQ(PluginManager::SceneDictionary.at("HomeScene"), 1);
    EXPECT_EQ(PluginManager::SceneDictionary.at("SplashScene"), 0);
    // The hub sits in the persistent scene rather than in the active one, which is what lets it go
    // on working after SwitchScene has replaced the active scene.
    EXPECT_EQ(hub->gameObject().scene(), &engine::Runtime::Get().persistentScene());
}

TEST_F(ShellTest, ASecondHubDestroysItselfAndChangesNothing) {
    auto* curtainHandler = Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler::Instance();
    // The first hub has already logged its configuration, so without this the check that the
    // second hub logs nothing would find the old text.
    world.ClearLog();
    // Held by Ref rather than by plain pointer because SetActive(true) destroys the object. The
    // Ref then tests false, where a plain pointer would dangle.
    engine::Ref<engine::GameObject> secondObject(&MakeHub("Hub2"));
    secondObject->SetActive(true);
    EXPECT_FALSE(secondObject) << "the second hub is gone before its modules wake";
    EXPECT_EQ(Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler::Instance(), curtainHandler);
    EXPECT_EQ(PluginManager::Instance(), hub);
    EXPECT_FALSE(world.LogContains("App configuration"));
    EXPECT_EQ(PluginManager::SceneDictionary.size(), 3u);
    // The hub's curtain handler is Instance again once the short-lived second one is gone.
    hub->SwitchScene(GameScenes::HomeScene);
    world.Seconds(3.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "HomeScene");
}

// With the start at 0 s, touch is blocked and the curtain is active at once, the behind action
// runs at about 0.5 s, the load ends between 1.0 and 1.1 s, and the reveal action follows about
// 0.5 s after that. The whole switch is thus over by about 1.65 s, well inside the 3.45 s
// simulated here.
TEST_F(ShellTest, SwitchSceneRunsTheCurtainTimeline) {
    bool behind = false;
    float behindAt = -1, loadedAt = -1, revealedAt = -1;
    auto afterReveal = [&] { revealedAt = engine::Time::time; };
    engine::SceneManager::sceneLoaded.AddListener(
        [&](engine::Scene&, engine::LoadSceneMode) { loadedAt = engine::Time::time; });
    float start = engine::Time::time;
    hub->SwitchScene(
        GameScenes::HomeScene,
        [&] {
            behind = true;
            behindAt = engine::Time::time;
        },
        afterReveal);
    EXPECT_FALSE(hub->IsTouchEnabled()) << "touch is blocked at once";
    EXPECT_TRUE(curtain->activeSelf());
    // Stops just short of the 0.5 s mark, so the check below proves that the behind action waits
    // and is not run by SwitchScene itself.
    world.Seconds(0.45f);
    EXPECT_FALSE(behind);
    world.Seconds(3.0f);
    EXPECT_NEAR(behindAt - start, 0.5f, 0.03f);
    EXPECT_GE(loadedAt - start, 1.0f) << "the load starts at 1.0 s";
    EXPECT_LT(loadedAt - start, 1.1f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "HomeScene");
    EXPECT_TRUE(world.LogContains("Plugin Manager: Scene Loaded."));
    EXPECT_NEAR(revealedAt - loadedAt, 0.5f, 0.05f) << "reveal waits 0.5 s after the close animation ended";
    EXPECT_TRUE(hub->IsTouchEnabled());
    EXPECT_FALSE(curtain->activeSelf());
    EXPECT_TRUE(SceneTransitionEventHandler::IsLoadAnimationComplete) << "the reveal does not lower the flag";
}

TEST_F(ShellTest, SwitchSceneAndWaitKeepsTheCurtainUntilRevealSceneAndNeverRaisesAfterReveal) {
    int raised = 0;
    hub->SwitchSceneAndWait(GameScenes::SelectionScene, true, nullptr, [&] { ++raised; });
    world.Seconds(3.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "SelectionScene");
    EXPECT_FALSE(hub->IsTouchEnabled()) << "the curtain stays closed until the scene reveals";
    // Three seconds would have been enough for a plain SwitchScene to reveal by itself. Here touch
    // is still blocked after that time, and this call is what ends the wait.
    hub->RevealScene();
    world.Seconds(0.6f);
    EXPECT_TRUE(hub->IsTouchEnabled());
    // The after-reveal action given to SwitchSceneAndWait is not run, even though the reveal has
    // finished and touch is free. Code that needs a callback at that point cannot rely on this
    // argument.
    EXPECT_EQ(raised, 0);
}

TEST_F(ShellTest, RevealWithNoCurtainClosingDoesNotHang) {
    // No close animation has run in this run, and nothing is closing: the reveal passes on.
    hub->SwitchSceneAndWait(GameScenes::HomeScene, false, nullptr, nullptr);
    world.Seconds(1.5f);
    // Blocks touch by hand, so that finding it free below shows that the reveal ran to its end
    // instead of waiting for a closing curtain.
    hub->BlockTouch(true);
    hub->RevealScene();
    world.Seconds(0.6f);
    EXPECT_TRUE(hub->IsTouchEnabled());
    EXPECT_TRUE(world.LogContains("no curtain is closing"));
}

TEST_F(ShellTest, TheCurtainKeepsItsEndActionUntilTheRevealEndsAndDropsItWhenItDies) {
    using Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler;
    // The shared counter serves two checks: its value tells how often the action ran, and its use
    // count tells whether a copy of the action still exists, because every copy of the lambda
    // holds one reference.
    auto runs = std::make_shared<int>(0);
    LoadingSceneHandler::Instance()->StartLoading(
        Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType::DefaultTransition);
    world.Seconds(1.0f);
    {
        // The caller's copy ends here; the curtain's own copy runs once the reveal is over.
        std::function<void()> action = [runs] { ++*runs; };
        LoadingSceneHandler::Instance()->StopLoading(action);
    }
    // StopLoading only starts the reveal. The end action runs later, when simulated time has
    // passed, not inside the call.
    EXPECT_EQ(*runs, 0);
    world.Seconds(1.0f);
    EXPECT_EQ(*runs, 1);
    EXPECT_TRUE(hub->IsTouchEnabled());

    LoadingSceneHandler::Instance()->StartLoading(
        Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType::DefaultTransition);
    world.Seconds(1.0f);
    LoadingSceneHandler::Instance()->StopLoading([runs] { ++*runs; });
    // Destroys the handler while its reveal is still under way, with the second action stored and
    // not yet run.
    engine::Object::DestroyImmediate(LoadingSceneHandler::Instance());
    world.Seconds(1.0f);
    EXPECT_EQ(*runs, 1) << "a destroyed curtain runs no end action";
    // A count of 1 leaves the test's own pointer as the sole holder, so the copies from both the
    // finished and the interrupted reveal have been released.
    EXPECT_EQ(runs.use_count(), 1) << "and holds none";
}

// The curtain reaches the touch blocker beside it itself: with the hub gone, a curtain still
// blocks touch while it closes and frees it when it has revealed.
TEST_F(ShellTest, TheCurtainBlocksAndFreesTouchWithoutTheHub) {
    using Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler;
    // Fetched while the hub still exists. Only the hub component is destroyed next, so its game
    // object and the blocker on it remain, but the hub pointer must not be used after that.
    auto* touchBlocker = hub->gameObject().GetComponent<Zavrin::TouchBlockHandler>();
    ASSERT_NE(touchBlocker, nullptr);
    engine::Object::DestroyImmediate(hub);
    ASSERT_EQ(PluginManager::Instance(), nullptr);
    LoadingSceneHandler::Instance()->StartLoading(
        Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType::DefaultTransition);
    EXPECT_FALSE(touchBlocker->IsTouchEnabled());
    world.Seconds(1.0f);
    bool ended = false;
    LoadingSceneHandler::Instance()->StopLoading([&ended] { ended = true; });
    world.Seconds(1.0f);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(touchBlocker->IsTouchEnabled());
}

TEST_F(ShellTest, WithoutACurtainTheRevealFreesTouchAndRunsTheEndActionAtOnce) {
    using Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler;
    engine::Object::DestroyImmediate(LoadingSceneHandler::Instance());
    ASSERT_EQ(LoadingSceneHandler::Instance(), nullptr);
    hub->BlockTouch(true);
    int runs = 0;
    // A static call, so it works with Instance() null. It then does the two things a finished
    // reveal would do, and does them before returning, which is why no time is simulated before
    // the checks.
    LoadingSceneHandler::RevealOrFreeTouch([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(hub->IsTouchEnabled());
}

TEST_F(ShellTest, AFailedLoadRevealsFreesTouchAndKeepsTheCurrentScene) {
    std::string before = engine::SceneManager::GetActiveScene().name();
    hub->SwitchScene(7);  // outside the build
    world.Seconds(3.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), before);
    EXPECT_TRUE(hub->IsTouchEnabled());
    EXPECT_TRUE(world.LogContains("could not be loaded"));
}

TEST_F(ShellTest, TouchBlockIsOneSwitchNotACounter) {
    // A counter would stand at 2 - 1 = 1 here and leave touch blocked. With one switch, the last
    // call decides, so nested blocks do not add up.
    hub->BlockTouch(true);
    hub->BlockTouch(true);
    hub->BlockTouch(false);
    EXPECT_TRUE(hub->IsTouchEnabled());
}

// In each scene the back key runs the registered scene action once. Home and MoreApps also open
// the quit dialog and record it as the current pop-up.
TEST_F(ShellTest, BackKeyDispatchByScene) {
    struct Case {
        SystemBackHandler::Scenes scene;
        bool opensQuit;
    };
    const Case cases[] = {
        {SystemBackHandler::Scenes::Home, true},       {SystemBackHandler::Scenes::MoreApps, true},
        {SystemBackHandler::Scenes::Selection, false}, {SystemBackHandler::Scenes::SubSelection, false},
        {SystemBackHandler::Scenes::Game, false},      {SystemBackHandler::Scenes::None, false}};
    for (const auto& c : cases) {
        int actions = 0;
        // Clears what the previous case left behind. With the quit dialog still recorded as open,
        // the next press would close it instead of running the scene's action.
        SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::None, nullptr);
        quitPanel->SetActive(false);
        // The action refers to a counter that lives for one turn of the loop, so a new one is
        // registered before every press.
        SystemBackHandler::SetCurrentScene(c.scene, [&] { ++actions; });
        PressBack();
        EXPECT_EQ(actions, 1) << int(c.scene);
        EXPECT_EQ(quitPanel->activeSelf(), c.opensQuit) << int(c.scene);
        EXPECT_EQ(SystemBackHandler::_currentPopUp == SystemBackHandler::PopUps::ApplicationQuit,
                  c.opensQuit);
    }
}

TEST_F(ShellTest, BackKeyClosesTheQuitDialogAndIsIgnoredWhileTouchIsBlocked) {
    int homeActions = 0;
    SystemBackHandler::SetCurrentScene(SystemBackHandler::Scenes::Home, [&] { ++homeActions; });
    PressBack();
    EXPECT_TRUE(quitPanel->activeSelf());
    PressBack();
    EXPECT_FALSE(quitPanel->activeSelf()) << "the second press closes the quit dialog";
    EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::None);
    // Still 1 after two presses: the second was spent on closing the dialog and did not reach the
    // scene's action.
    EXPECT_EQ(homeActions, 1);
    hub->BlockTouch(true);
    PressBack();
    EXPECT_EQ(homeActions, 1) << "dropped while touch is blocked";
    EXPECT_FALSE(quitPanel->activeSelf());
    hub->BlockTouch(false);
    PressBack();
    EXPECT_EQ(homeActions, 2) << "the blocked press was not kept for later";
}

TEST_F(ShellTest, LogObeysTheHubSwitch) {
    world.ClearLog();
    hub->showLog = false;
    Log::Print("hidden");
    Log::PrintError("hidden too");
    // Covers both calls above, since "hidden too" contains "hidden" as well. The switch silences
    // errors too, not just plain messages.
    EXPECT_FALSE(world.LogContains("hidden"));
    hub->showLog = true;
    Log::PrintError("shown");
    EXPECT_TRUE(world.LogContains("Plugin Manager: shown"));
}

TEST_F(ShellTest, ShuffleIsAPermutationDrawnFromTheSharedGenerator) {
    std::vector<int> values{1, 2, 3, 4, 5, 6, 7, 8};
    // Shuffle takes no generator argument and draws from the shared one, so seeding that one fixes
    // the order. The same seed is set again before the second shuffle because the first has moved
    // the generator on.
    engine::Random::InitState(99);
    CustomExtensions::Shuffle(values);
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<int> again{1, 2, 3, 4, 5, 6, 7, 8};
    engine::Random::InitState(99);
    CustomExtensions::Shuffle(again);
    EXPECT_EQ(again, values) << "the same seed of the shared generator gives the same order";
}
