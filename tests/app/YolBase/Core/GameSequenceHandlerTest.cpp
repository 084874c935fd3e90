/*
 * Checks the sequence driver: it starts mini-games one after another, plays the victory and
 * curtain timeline between them, and ends or stops the sequence. StartSequence builds templates,
 * publishes them, closes the curtain and spawns a driver; tests then end the current step and step
 * frames until the next one's probe logs its init. Most timing is read from game time stored by
 * the probes and the recording interstitial, and compared with the moment EndGame was called. The
 * rate-us counter and one completion event are static, so tests that depend on them set or unhook
 * them.
 */
#include <gtest/gtest.h>

#include "GameFlowFixture.h"
#include "engine/anim/Animator.h"

using gameflowtest::GameFlowFixture;
using YolBase::Core::Scripts::GameSequenceHandler;
using YolBase::Core::Scripts::MiniGame;
using YolBase::Core::Scripts::NamedObjectPool;

namespace {

struct SequenceTest : GameFlowFixture {
    GameSequenceHandler* driver = nullptr;

    explicit SequenceTest(float step = 1.0f / 50.0f) : GameFlowFixture(step) {}

    // Two or more steps built from (name, confetti) pairs, started behind a closed curtain.
    void StartSequence(const std::vector<std::pair<std::string, bool>>& steps, nlohmann::json fields = {}) {
        // Made an array explicitly so that an empty step list gives [] and not null.
        nlohmann::json addresses = nlohmann::json::array();
        for (auto& [name, confetti] : steps) {
            AddTemplate(name, MiniGameText(name, confetti));
            addresses.push_back(name);
        }
        // Group tests bring their own addresses and get no plain list. The default null value
        // works here too: contains answers false, and the index operator turns null into an
        // object.
        if (!fields.contains("_miniGameGroupTemplateAddresses"))
            fields["miniGameTemplateAddresses"] = addresses;
        // Templates must be listed before this call, as the catalogue is built from the locations
        // gathered so far. The curtain closes before the spawn because the driver's first reveal
        // is what opens it.
        PublishCatalogue();
        CloseCurtain();
        driver = Spawn("Seq", SequenceText("Seq", fields)).GetComponent<GameSequenceHandler>();
    }

    MiniGame* Current() const { return driver->currentGame(); }
    bool Inited(const std::string& name) const { return ProbeTime(name + "(Clone) init") >= 0.0f; }
};

}  // namespace

TEST_F(SequenceTest, TheFirstStepStartsOnceTheCurtainHasLiftedAndRaisesTheRateUsCounter) {
    StartSequence({{"StepOne", true}, {"StepTwo", true}});
    // A few frames are enough to create the step but not to finish opening the curtain, which
    // separates loading a step from starting it.
    world.Frame(3);
    ASSERT_TRUE(Current());
    EXPECT_FALSE(Inited("StepOne")) << "the curtain is still opening";
    EXPECT_EQ(GameSequenceHandler::rateUsCounter, 0);
    ASSERT_TRUE(RunUntil([&] { return Inited("StepOne"); }, 3.0f));
    EXPECT_TRUE(CurtainLiftedAndTouchFree());
    EXPECT_EQ(GameSequenceHandler::rateUsCounter, 1);
    EXPECT_EQ(Current()->gameSequenceHandler.get(), driver);
    EXPECT_EQ(Current()->transform().parent(), &driver->transform());
    EXPECT_EQ(driver->objectPool->gameObject().name, "Game Object Pool");
}

// The between-games timeline: victory (2 + 2 + 0.5 + 0.5 s) when the finished step asks for it,
// then the curtain closes, 0.5 s later the interstitial request, unload and the next load.
struct TimelineTest : SequenceTest, ::testing::WithParamInterface<bool> {};

TEST_P(TimelineTest, TheBetweenGamesTimelineFollowsTheFinishedStepsConfettiSwitch) {
    const bool confetti = GetParam();
    StartSequence({{"StepOne", confetti}, {"StepTwo", true}});
    // The victory animator is waited for as well, because the test reads its state right after the
    // step ends.
    ASSERT_TRUE(RunUntil([&] { return Inited("StepOne") && driver->victoryAnimator; }));
    // A Ref turns false once its object is destroyed, and Current() moves on to the second step,
    // so this handle is what shows the first one's fate.
    engine::Ref<MiniGame> first(Current());
    float curtainAt = -1;
    float done = engine::Time::time;
    // The four victory waits add up to 5 s. With confetti the curtain is due at 5.0 s and the
    // interstitial and unload at 5.5 s; without it they are due at 0 and 0.5 s.
    const float victory = confetti ? 5.0f : 0.0f;
    first->EndGame();
    // Without confetti the curtain can close inside EndGame itself, so it is looked at before any
    // frame runs.
    if (curtain->activeSelf()) curtainAt = engine::Time::time;
    // Gives the animator time to act on the trigger before its state is read.
    world.Frame(2);
    EXPECT_EQ(driver->victoryAnimator->GetCurrentAnimatorStateInfo(0).IsName("Burst"), confetti);
    ASSERT_TRUE(RunUntil([&] {
        // Keeps only the first sighting, since the curtain stays active over many frames.
        if (curtainAt < 0 && curtain->activeSelf()) curtainAt = engine::Time::time;
        return Inited("StepTwo");
    }));
    // Each wait resumes on the first frame at or past its end: up to a frame late per wait.
    const float tolerance = 0.12f;
    EXPECT_NEAR(curtainAt - done, victory, tolerance);
    ASSERT_EQ(interstitial->shows.size(), 1u);
    EXPECT_NEAR(interstitial->shows[0] - done, victory + 0.5f, tolerance);
    EXPECT_NEAR(ProbeTime("StepOne(Clone) unload") - done, victory + 0.5f, tolerance);
    EXPECT_FALSE(first) << "the finished step is destroyed";
    EXPECT_GT(ProbeTime("StepTwo(Clone) init"), ProbeTime("StepOne(Clone) unload") + 0.5f)
        << "the next step starts only once the curtain has opened again";
    EXPECT_TRUE(CurtainLiftedAndTouchFree());
    EXPECT_EQ(GameSequenceHandler::rateUsCounter, 1) << "only the first reveal counts";
}

INSTANTIATE_TEST_SUITE_P(Confetti, TimelineTest, ::testing::Bool());

TEST_F(SequenceTest, TheLastStepStaysWithNoCurtainNoInterstitialAndTheSequenceEnds) {
    StartSequence({{"OnlyStep", true}});
    ASSERT_TRUE(RunUntil([&] { return Inited("OnlyStep"); }));
    std::vector<std::string> order;
    // One listener on the static event and one on the driver's own event write to the same list,
    // which shows the order in which the two are raised.
    int loaderListener =
        GameSequenceHandler::OnSequenceCompleteEvent.AddListener([&] { order.push_back("static"); });
    driver->onSequenceComplete.AddListener([&] { order.push_back("own"); });
    // Set after the step has started, as the reveal raises the counter. A count of 5 makes the
    // sequence end ask for a rating and put the counter back to 0.
    GameSequenceHandler::rateUsCounter = 5;
    engine::Ref<MiniGame> last(Current());
    float done = engine::Time::time;
    last->EndGame();
    // Stops just short of the 5 s victory routine; the wait below then catches the frame in which
    // the sequence ends.
    world.Seconds(4.9f);
    EXPECT_TRUE(order.empty()) << "the victory routine runs first";
    ASSERT_TRUE(RunUntil([&] { return !order.empty(); }, 1.0f));
    EXPECT_NEAR(engine::Time::time - done, 5.0f, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"static", "own"}));
    EXPECT_TRUE(world.LogContains("Sequence Over"));
    EXPECT_EQ(GameSequenceHandler::rateUsCounter, 0);
    EXPECT_FALSE(world.LogContains("Custom Rateus Called"));
    world.Seconds(0.6f);
    EXPECT_TRUE(world.LogContains("Plugin Manager: Custom Rateus Called"))
        << "the rate-us request 0.5 s later";
    EXPECT_TRUE(last) << "the last step stays on screen";
    EXPECT_FALSE(curtain->activeSelf());
    EXPECT_TRUE(interstitial->shows.empty());
    // ProbeTime answers -1 for a missing record, so a negative value means the step was never
    // unloaded.
    EXPECT_LT(ProbeTime("OnlyStep(Clone) unload"), 0.0f);
    // Counted before the extra EndGame below, which would queue another mini-game completion.
    EXPECT_EQ(CountEvents("mini_game_completed"), 1);
    EXPECT_EQ(CountEvents("game_sequence_completed"), 1);
    world.ClearLog();
    last->EndGame();
    EXPECT_TRUE(world.LogContains("Next Game is already loading"))
        << "the ended sequence ignores completions";
    // The event is static and the listener refers to a local list, so it must not stay registered
    // after the test.
    GameSequenceHandler::OnSequenceCompleteEvent.RemoveListener(loaderListener);
}

// A second curtain style beside the default one, at the app's 1/60 s frames.
struct CurtainStyleTest : SequenceTest {
    engine::GameObject* fadeCurtain = nullptr;

    CurtainStyleTest() : SequenceTest(1.0f / 60.0f) {
        fadeCurtain = &world.Create("FadeCurtain");
        fadeCurtain->transform().SetParent(&hub->transform());
        // Hidden from the start, so that an active object later proves this style was chosen.
        fadeCurtain->SetActive(false);
        fadeCurtain->AddComponent<Zavrin::SceneTransitionEventHandler>();
        fadeCurtain->AddComponent<engine::Animator>().SetRuntimeAnimatorController(
            engine::Ref<engine::RuntimeAnimatorController>(controller.get()));
        // Makes the style known to the loading handler, which picks the curtain object by its
        // transition type.
        Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler::Instance()->transitionDictionary.push_back(
            {Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType::FadeTransition, fadeCurtain});
    }
};

TEST_F(CurtainStyleTest, TheCurtainClosesInTheStyleTheFinishedMiniGameHoldsWhenItEnds) {
    using Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType;
    StartSequence({{"StepOne", false}, {"StepTwo", false}, {"StepThree", false}});
    ASSERT_TRUE(RunUntil([&] { return Inited("StepOne"); }));
    // Loaded with the default style, switched while it runs.
    ASSERT_EQ(Current()->nextGameTransitionType, LoadingTransitionType::DefaultTransition);
    Current()->nextGameTransitionType = LoadingTransitionType::FadeTransition;
    Current()->EndGame();
    world.Frame();
    EXPECT_TRUE(fadeCurtain->activeSelf());
    EXPECT_FALSE(curtain->activeSelf());
    EXPECT_EQ(driver->loadingTransitionType, LoadingTransitionType::FadeTransition);

    // Also waits for the fade curtain to hide; otherwise the last check could still see it from
    // the first change.
    ASSERT_TRUE(RunUntil([&] { return Inited("StepTwo") && !fadeCurtain->activeSelf(); }));
    Current()->EndGame();
    world.Frame();
    EXPECT_TRUE(curtain->activeSelf()) << "the next mini-game keeps its own loaded style";
    EXPECT_FALSE(fadeCurtain->activeSelf());
}

TEST_F(SequenceTest, ASecondEndGameDuringTheAdvanceIsLoggedAndChangesNothing) {
    StartSequence({{"First", false}, {"Second", false}, {"Third", false}});
    ASSERT_TRUE(RunUntil([&] { return Inited("First"); }));
    Current()->EndGame();
    Current()->EndGame();
    // The first EndGame starts the advance. The second one and this skip are both refused, giving
    // two log lines, but each EndGame has already queued its completion event.
    driver->SkipCurrentGame();
    EXPECT_EQ(world.CountLog("Next Game is already loading"), 2);
    EXPECT_EQ(CountEvents("mini_game_completed"), 2) << "EndGame itself stays unguarded";
    ASSERT_TRUE(RunUntil([&] { return Inited("Second"); }));
    // Leaves time for a wrongly queued second advance to show itself.
    world.Seconds(2.0f);
    // The index reads 2 while the second of the three steps is running.
    EXPECT_EQ(driver->currentStepIndex(), 2) << "one advance, to the second step only";
    EXPECT_LT(ProbeTime("Third(Clone) init"), 0.0f);
    EXPECT_EQ(interstitial->shows.size(), 1u);
}

TEST_F(SequenceTest, RandomGroupsPickOneMemberPerGroup) {
    // StartSequence gets no steps here, so the templates must be listed by hand before it
    // publishes the catalogue.
    for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta"})
        AddTemplate(name, MiniGameText(name, false));
    nlohmann::json groups = nlohmann::json::array({{{"miniGamesGroup", {"Alpha"}}},
                                                   {{"miniGamesGroup", {"Bravo", "Charlie"}}},
                                                   {{"miniGamesGroup", {"Delta"}}}});
    StartSequence({}, {{"haveRandomGame", true}, {"_miniGameGroupTemplateAddresses", groups}});
    EXPECT_EQ(driver->StepCount(), 3);
    for (int step = 0; step < 3; ++step) {
        // Each replaced step leaves an init and an unload record, so step n has started once the
        // log holds 2n + 1 entries: 1, 3, then 5. This works without knowing which member of the
        // second group was picked.
        ASSERT_TRUE(RunUntil([&] { return Current() && int(gameflowtest::probeLog.size()) >= 2 * step + 1; }))
            << step;
        Current()->EndGame();
    }
    ASSERT_TRUE(RunUntil([&] { return world.LogContains("Sequence Over"); }));
    std::vector<std::string> inits;
    for (auto& what : ProbeWhats()) {
        if (what.ends_with(" init")) inits.push_back(what);
    }
    ASSERT_EQ(inits.size(), 3u);
    EXPECT_EQ(inits[0], "Alpha(Clone) init");
    EXPECT_TRUE(inits[1] == "Bravo(Clone) init" || inits[1] == "Charlie(Clone) init") << inits[1];
    EXPECT_EQ(inits[2], "Delta(Clone) init");
}

TEST_F(SequenceTest, PooledObjectsOutliveTheirStepAndAreHandedOutOnce) {
    StartSequence({{"Maker", false}, {"User", false}});
    ASSERT_TRUE(RunUntil([&] { return Inited("Maker"); }));
    NamedObjectPool& pool = *driver->objectPool;
    engine::GameObject& cake = world.Create("Cake");
    // Placed under the running step, so it would be destroyed with that step if the pool did not
    // take it over.
    cake.transform().SetParent(&Current()->transform(), false);
    cake.transform().SetPosition({1, 2, 0});
    engine::GameObject& other = world.Create("Other");
    engine::GameObject& holder = world.Create("Holder");
    // Given a parent of its own so that a refused put can be seen to leave it in place.
    other.transform().SetParent(&holder.transform());
    EXPECT_TRUE(pool.PutObject("CompletedIcing", &cake));
    // The key is already taken, so the second object is refused; the pool holds one object per
    // name.
    EXPECT_FALSE(pool.PutObject("CompletedIcing", &other));
    EXPECT_TRUE(other.activeSelf());
    EXPECT_EQ(other.transform().parent(), &holder.transform()) << "a refused object stays where it is";
    EXPECT_FALSE(cake.activeSelf());
    Current()->EndGame();
    ASSERT_TRUE(RunUntil([&] { return Inited("User"); }));
    engine::GameObject* handed = pool.GetObject("CompletedIcing");
    ASSERT_EQ(handed, &cake) << "the pooled object survived the destruction of its step";
    // The object comes back inactive, without a parent and at its old world position, so the
    // caller has to place and activate it.
    EXPECT_FALSE(handed->activeSelf());
    EXPECT_EQ(handed->transform().parent(), nullptr);
    EXPECT_EQ(handed->transform().position(), engine::Vector3(1, 2, 0));
    // Handing out empties the entry, so a second request gets null, just like a name that was
    // never filled.
    EXPECT_EQ(pool.GetObject("CompletedIcing"), nullptr);
    EXPECT_EQ(pool.GetObject("DecorationCompleted"), nullptr);
}

// Every way a step can fail leaves the child in front of an open curtain with touch free.
TEST_F(SequenceTest, AFailedStepLogsStopsAndLiftsTheCurtain) {
    // The arrange step may add templates or locations and so runs before the catalogue is
    // published; null means nothing to add. The last field marks a failure that shows only after
    // the first step has been played and ended.
    struct Case {
        const char* label;
        std::function<void(SequenceTest&)> arrange;
        nlohmann::json addresses;
        bool atSecondStep;
    };
    const std::vector<Case> cases = {
        {"no match", nullptr, {"Nowhere"}, false},
        {"empty address", nullptr, {" "}, false},
        {"no MiniGame",
         [](SequenceTest& t) { t.AddTemplate("Plain", R"({"name": "Plain"})"); },
         {"Plain"},
         false},
        {"failed load", [](SequenceTest& t) { t.AddBrokenLocation("Broken"); }, {"Broken"}, false},
        {"empty list", nullptr, nlohmann::json::array(), false},
        {"second step missing",
         [](SequenceTest& t) { t.AddTemplate("Fine", MiniGameText("Fine", false)); },
         {"Fine", "Nowhere"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The driver of the previous case must be gone before the next one spawns; the frame below
        // lets the destruction take effect.
        if (driver) engine::Object::Destroy(&driver->gameObject());
        world.Frame();
        if (c.arrange) c.arrange(*this);
        PublishCatalogue();
        CloseCurtain();
        // Cleared last, so that the log lines searched below come from this case's driver.
        world.ClearLog();
        driver = Spawn("Seq", SequenceText("Seq", {{"miniGameTemplateAddresses", c.addresses}}))
                     .GetComponent<GameSequenceHandler>();
        if (c.atSecondStep) {
            ASSERT_TRUE(RunUntil([&] { return Current() && Inited("Fine"); }));
            Current()->EndGame();
        }
        // The longer limit leaves room for the case that first has to close the curtain between
        // two steps.
        ASSERT_TRUE(RunUntil([&] { return world.LogContains("Going Back Is Disabled"); }, 10.0f));
        EXPECT_TRUE(std::any_of(world.log().begin(), world.log().end(),
                                [](const std::string& line) { return line.starts_with("error: "); }));
        EXPECT_TRUE(RunUntil([&] { return CurtainLiftedAndTouchFree(); }, 3.0f));
        world.ClearLog();
        driver->SkipCurrentGame();
        EXPECT_TRUE(world.LogContains("Next Game is already loading")) << "a stopped sequence stays stopped";
    }
}
