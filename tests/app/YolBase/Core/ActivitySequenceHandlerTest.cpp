/*
 * Runs the activity loop on templates built in memory and checks its timing, its confetti rule and
 * its way out on failure. StartActivities registers the templates, publishes the catalogue,
 * selects the sequence and creates the game loader, in that order, then waits for the driver to
 * appear. The tests end activities by calling EndGame on the current game and follow the effect
 * through the log, the probe entries and the driver's counters. Waits are measured in game time,
 * which advances as the fixture runs frames.
 */
#include <gtest/gtest.h>

#include "GameFlowFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

using gameflowtest::GameFlowFixture;
using YolBase::Core::Scripts::ActivitySequenceHandler;
using YolBase::Core::Scripts::GameSequenceHandler;
using YolBase::Core::Scripts::MiniGame;

namespace {

// `driver` and `loader` are set by StartActivities and stay null until then. `driver` is also null
// if no handler appeared within the two seconds allowed, so a test that depends on it should check
// it first.
struct ActivityTest : GameFlowFixture {
    ActivitySequenceHandler* driver = nullptr;
    GameLoader* loader = nullptr;

    // The activity template runs under a game loader, as in the game scene.
    void StartActivities(nlohmann::json fields,
                         const std::vector<std::string>& activities = {"Roll", "Knead"}) {
        for (const auto& name : activities) AddTemplate(name, MiniGameText(name, true));
        // A test that brings its own address list keeps it; otherwise the names of the templates
        // just added become the list.
        if (!fields.contains("miniGameTemplateAddresses")) fields["miniGameTemplateAddresses"] = activities;
        AddTemplate("Activities",
                    SequenceText("Activities", fields, "YolBase.Core.Scripts.ActivitySequenceHandler"));
        PublishCatalogue();
        YolBase::MainApp::SubSelectionScenePreference::GameIndex = -1;
        // The category names the sequence to load, so it has to match the "Activities" template
        // added above.
        YolBase::MainApp::SelectionScenePreference::CategoryData =
            SelectionSceneData::CategoryData{"Activities", "", ""};
        CloseCurtain();
        loader = &world.Create("GameLoader").AddComponent<GameLoader>();
        RunUntil([&] { return ActivitySequenceHandler::Instance() != nullptr; }, 2.0f);
        driver = ActivitySequenceHandler::Instance();
    }
    // Counts the activities started since the probes began recording; a restarted activity counts
    // again, so the number is the position in the loop and not the number of different games.
    int Inits() const {
        int n = 0;
        for (auto& what : ProbeWhats()) n += what.ends_with(" init");
        return n;
    }
    bool LeftForSelection() {
        return RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "SelectionScene"; },
                        5.0f);
    }
};

}  // namespace

TEST(ActivityConfettiRule, WithDivisorThreeItSkipsAfterOneFourAndSeven) {
    // Indexed by the number of completed games, with 0 for the start. The false entries are those
    // where n % 3 is 1: 4 % 3 = 1 skips the confetti, while 5 % 3 = 2 and 6 % 3 = 0 show it.
    const bool expected[] = {true, false, true, true, false, true, true, false, true, true};
    for (int n = 0; n <= 9; ++n) EXPECT_EQ(ActivitySequenceHandler::ShowsConfetti(n, 3), expected[n]) << n;
    // With a divisor of 1 the remainder is 0 for any count, so nothing is skipped; a divisor of 0
    // must behave the same way and not divide by zero.
    EXPECT_TRUE(ActivitySequenceHandler::ShowsConfetti(1, 0)) << "a divisor below 1 counts as 1";
}

// Start: three templates loaded, the curtain opens, then 4.5 s of confetti over the empty scene,
// then the first activity. Every completion is followed by the next activity after the rule's wait.
TEST_F(ActivityTest, TheLoopPreloadsOpensTheCurtainAndFollowsTheConfettiRule) {
    StartActivities({{"randomizeActivitySequence", false}});
    ASSERT_TRUE(driver);
    ASSERT_TRUE(RunUntil([&] { return world.LogContains("Starting activity sequence"); }));
    EXPECT_EQ(world.CountLog("Cached Size increased to"), 3)
        << "a list of two refills while pre-loading three";
    ASSERT_TRUE(RunUntil([&] { return CurtainLiftedAndTouchFree(); }, 2.0f));
    EXPECT_EQ(Inits(), 0) << "the start's confetti plays over the empty scene first";
    EXPECT_EQ(driver->confettiAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Burst"), true);
    ASSERT_TRUE(RunUntil([&] { return Inits() == 1; }, 5.0f));
    EXPECT_EQ(GameSequenceHandler::rateUsCounter, 1);
    world.Frame(3);
    EXPECT_EQ(driver->cachedCount(), 3u) << "one more template is loaded behind each started activity";
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        // A Ref turns false once its object is destroyed, which lets the check at the end of the
        // pass show that the finished activity was unloaded. A raw pointer could not tell.
        engine::Ref<MiniGame> finished(driver->currentGame());
        float done = engine::Time::time;
        finished->EndGame();
        ASSERT_TRUE(RunUntil([&] { return Inits() == n + 1; }, 6.0f));
        float wait = engine::Time::time - done;
        // After the first completion the next activity must start within 0.1 s; after the second
        // and third it must wait out the 4.5 s of confetti. The rule itself is pinned by the table
        // test above, so it can be used here to choose the expected wait.
        if (ActivitySequenceHandler::ShowsConfetti(n, 3))
            EXPECT_NEAR(wait, 4.5f, 0.1f);
        else
            EXPECT_LT(wait, 0.1f);
        world.Frame();
        EXPECT_FALSE(finished);
    }
    EXPECT_EQ(GameSequenceHandler::rateUsCounter, 1) << "only the start counts";
    EXPECT_EQ(ProbeWhats()[2], "Knead(Clone) init") << "list order without shuffling";
}

TEST_F(ActivityTest, ASecondCompletionNeverUnloadsTheNextActivity) {
    StartActivities({{"randomizeActivitySequence", false}, {"showConfettiAfterGames", 3}});
    ASSERT_TRUE(RunUntil([&] { return Inits() == 1; }, 8.0f));
    MiniGame* first = driver->currentGame();
    first->EndGame();  // n = 1: no confetti, the next one starts at once
    ASSERT_TRUE(RunUntil([&] { return Inits() == 2; }, 1.0f));
    engine::Ref<MiniGame> second(driver->currentGame());
    first->EndGame();  // still readable until the frame ends
    world.Frame();
    engine::Ref<MiniGame> keep = second;
    second->EndGame();  // n = 2: confetti
    second->EndGame();
    // Four EndGame calls are made but two of them come too late: the repeated one on the first
    // activity, and the second of the pair on the second activity. Each of these logs the message
    // once and is otherwise ignored.
    EXPECT_EQ(world.CountLog("is no longer the current activity"), 2);
    ASSERT_TRUE(RunUntil([&] { return Inits() == 3; }, 6.0f));
    engine::Ref<MiniGame> third(driver->currentGame());
    // Longer than the 4.5 s confetti wait, so an extra advance queued by a repeated call would
    // have fired by now.
    world.Seconds(6.0f);
    EXPECT_TRUE(third) << "no stray advance destroyed the next activity";
    EXPECT_EQ(Inits(), 3);
    EXPECT_EQ(driver->gamesCompleted(), 2);
}

TEST_F(ActivityTest, ADivisorBelowOneIsWarnedAndCountsAsOne) {
    StartActivities({{"showConfettiAfterGames", 0}});
    world.Frame(2);
    EXPECT_TRUE(world.LogContains("showConfettiAfterGames 0 is below 1; using 1."));
    EXPECT_EQ(driver->showConfettiAfterGames, 1);
}

TEST_F(ActivityTest, FailuresLogAndLeaveTheGame) {
    struct Case {
        const char* label;
        nlohmann::json fields;
        const char* error;
    };
    // Two templates for the rows below: "Crumbled" has a location whose load fails, and "Bare"
    // loads but carries no MiniGame component.
    AddBrokenLocation("Crumbled");
    AddTemplate("Bare", R"({"name": "Bare"})");
    const std::vector<Case> cases = {
        {"empty list", {{"miniGameTemplateAddresses", nlohmann::json::array()}}, "activity list"},
        {"blank address", {{"miniGameTemplateAddresses", {"  "}}}, "Invalid address in activity sequence"},
        {"no match", {{"miniGameTemplateAddresses", {"Nowhere"}}}, "Invalid address in activity sequence"},
        {"failed load",
         {{"miniGameTemplateAddresses", {"Crumbled"}}},
         "Invalid address in activity sequence"},
        {"no MiniGame", {{"miniGameTemplateAddresses", {"Bare"}}}, "Invalid address in activity sequence"},
        {"nothing pre-loaded", {{"activityPrecacheCount", 0}}, "no mini game is loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Returns to the first scene and empties the log, so a message or a scene left by the
        // previous row cannot satisfy this row's checks.
        engine::SceneManager::LoadScene(0);
        world.Frame(2);
        world.ClearLog();
        // Drops the "Activities" location registered by the previous row, so the template with
        // this row's fields is the one found. On the first row there is nothing to remove.
        locations.erase(std::remove_if(locations.begin(), locations.end(),
                                       [](auto& l) { return l.first == "GamePrefabs/Activities"; }),
                        locations.end());
        StartActivities(c.fields, {});
        ASSERT_TRUE(RunUntil([&] { return world.LogContains(c.error); }, 8.0f));
        EXPECT_TRUE(LeftForSelection());
        // Leaving after a failure must also give touch input back, or the player would be stuck on
        // the selection screen.
        EXPECT_TRUE(RunUntil([&] { return hub->IsTouchEnabled(); }, 3.0f));
    }
}
