/*
 * Checks how a mini-game reports its end: the time bracket and cleaned-up name it sends, the order
 * of the completion event and analytics, and a delayed end that follows game time. Most cases
 * create a MiniGame in a test world, advance frames, call EndGame and inspect the static analytics
 * queue. That queue outlives individual tests, so cases that read it by position clear it first. A
 * last case covers the gate in front of sound playback.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFlowFixture.h"
#include "app/YolBase/Core/Scripts/MiniGameAudioHandler.h"
#include "engine/reflect/TypeRegistry.h"

using gameflowtest::GameFlowFixture;
using YolBase::Core::Scripts::MiniGame;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;

// The strings are the names the methods are registered under. Renaming a C++ method does not
// change them, so anything that refers to a method by its string has to be kept in step by hand.
ENGINE_REFLECT(gameflowtest::Probe, "test.Probe") {
    type.Base<engine::Behaviour>();
    type.Method("Inited", &gameflowtest::Probe::Inited);
    type.Method("Unloaded", &gameflowtest::Probe::Unloaded);
}
ENGINE_REFLECT(gameflowtest::RecordingInterstitial, "test.RecordingInterstitial") {
    type.Base<engine::Behaviour>();
}

// The lower bound belongs to the bracket although the labels suggest otherwise: 5.0 already counts
// as "6-10 seconds". Brackets of five seconds run up to 45, then one covers 45 to 60, and from 60
// on there is a single open-ended one.
TEST(MiniGameTimeGroups, BoundariesFallIntoTheNextGroup) {
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0-5 seconds"},    {4.99f, "0-5 seconds"},   {5.0f, "6-10 seconds"},
        {14.0f, "11-15 seconds"}, {44.9f, "41-45 seconds"}, {45.0f, "46-60 seconds"},
        {59.9f, "46-60 seconds"}, {60.0f, "1+ minute"},     {600.0f, "1+ minute"}};
    for (auto& [time, group] : cases) EXPECT_EQ(MiniGame::GetTimeGroups(time), group) << time;
}

TEST(MiniGameNames, SlashesAndTheCopySuffixAreDroppedAndThePartsRunTogether) {
    // The slash, ".template" and "(Clone)" all go, but the folder name stays and is joined to the
    // rest: "Games" + "Cake" gives "GamesCake".
    EXPECT_EQ(MiniGame::RemoveTemplateAndCloneText("Games/Cake.template(Clone)"), "GamesCake");
    EXPECT_EQ(MiniGame::RemoveTemplateAndCloneText("a/b/c(Clone)"), "abc");
}

TEST_F(GameFlowFixture, EndGameRaisesCompletionThenSendsItsPlayTimeEveryTimeItIsCalled) {
    engine::GameObject& object = world.Create("Pick/Cherry(Clone)");
    MiniGame& game = object.AddComponent<MiniGame>();
    std::vector<size_t> queueAtCompletion;
    game.onGameComplete.AddListener(
        [&] { queueAtCompletion.push_back(AnalyticsHandler::EventQueue.size()); });
    // Slightly more than five seconds, so the expected bracket does not depend on rounding at the
    // 5.0 boundary.
    world.Seconds(5.05f);
    AnalyticsHandler::EventQueue.clear();
    game.EndGame();
    game.EndGame();
    // The listener notes the queue size while it runs. It sees 0 on the first call because that
    // call's event is not queued yet, and 1 on the second because only the first call's event is
    // there.
    ASSERT_EQ(queueAtCompletion, (std::vector<size_t>{0, 1})) << "the event is raised before analytics";
    ASSERT_EQ(CountEvents("mini_game_completed"), 2);
    const auto& first = AnalyticsHandler::EventQueue[0].Parameters;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].name(), "time_taken");
    EXPECT_EQ(std::get<std::string>(first[0].value()), "6-10 seconds");
    EXPECT_EQ(first[1].name(), "game_name");
    EXPECT_EQ(std::get<std::string>(first[1].value()), "PickCherry");
    EXPECT_TRUE(world.LogContains("Game Ended: Pick/Cherry(Clone)"));
    EXPECT_FALSE(game.gameSequenceHandler) << "no ordered driver above it";
}

TEST(MiniGameTiming, ExactlyFiveSecondsOfPlayIsTheSecondGroupFromEveryStartFrame) {
    // 20 mini-games created 23 frames apart from 5 s on, each ended 300 frames of 1/60 s later.
    engine::testing::World world;
    std::vector<MiniGame*> games;
    std::vector<std::string> groups;
    AnalyticsHandler::EventQueue.clear();
    // Games start at frames 300, 323, ... 737 and end at 600, 623, ... 1037, which is why the
    // bound is 300 + 23 * 19 + 300 and inclusive. Different start frames give different rounding
    // in the subtracted times; a play time a hair under 5.0 would land in "0-5 seconds" and fail
    // the count of 20.
    for (int frame = 0; frame <= 300 + 23 * 19 + 300; ++frame) {
        const int sinceFirst = frame - 300;
        if (sinceFirst >= 0 && sinceFirst % 23 == 0 && sinceFirst / 23 < 20) {
            games.push_back(&world.Create("Timed").AddComponent<MiniGame>());
        }
        const int sinceEnd = frame - 600;
        if (sinceEnd >= 0 && sinceEnd % 23 == 0 && sinceEnd / 23 < 20) {
            // Ends overlap with later starts, so the game is looked up by its number: frame 623
            // gives 23 / 23 = 1. Its bracket is read from the back of the queue at once, before
            // another game can add an event.
            games[size_t(sinceEnd / 23)]->EndGame();
            groups.push_back(
                std::get<std::string>(AnalyticsHandler::EventQueue.back().Parameters[0].value()));
        }
        world.Frame();
    }
    ASSERT_EQ(groups.size(), 20u);
    EXPECT_EQ(std::count(groups.begin(), groups.end(), "6-10 seconds"), 20);
}

TEST_F(GameFlowFixture, EndGameWithADelayWaitsInGameTime) {
    MiniGame& game = world.Create("Late").AddComponent<MiniGame>();
    // The negative value stands for "not ended yet", which game time itself cannot produce here.
    double endedAt = -1;
    game.onGameComplete.AddListener([&] { endedAt = engine::Time::timeAsDouble; });
    const double start = engine::Time::timeAsDouble;
    // With a scale of 0, the hundred frames pass without using up any of the delay. Once the scale
    // is back at 1, the full second still has to elapse, so the end falls at start + 1.0.
    engine::Time::timeScale = 0.0f;
    game.EndGame(1.0f);
    world.Frame(100);
    EXPECT_LT(endedAt, 0.0) << "frozen game time holds the delayed end";
    engine::Time::timeScale = 1.0f;
    world.Seconds(1.2f);
    EXPECT_NEAR(endedAt, start + 1.0, 1e-6) << "on the frame the second of game time is up";
}

TEST_F(GameFlowFixture, TheSoundGateSilencesPlaysButNotStops) {
    auto& handler = world.Create("Sounds").AddComponent<YolBase::Core::Scripts::MiniGameAudioHandler>();
    handler.CanPlaySound = false;
    // Cleared so that the two log checks see only what the calls below write. Stopping has to pass
    // even with the gate shut, or a sound already playing could not be silenced after the gate
    // closes.
    world.ClearLog();
    handler.PlaySound(nullptr);
    EXPECT_FALSE(world.LogContains("PlaySound")) << "the gate stops the call before the hub";
    handler.StopSound();
    EXPECT_TRUE(world.LogContains("StopSound")) << "the fixture hub has no audio module, so the forward logs";
}
