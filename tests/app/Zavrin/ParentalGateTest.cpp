/*
 * Tests the age gate, first as a plain rule on a typed year and then through the whole panel. A
 * test opens the gate, types a year on the keypad and steps the world while the gate blocks input,
 * shows its result and either runs the requested action or resets. Along the way the tests watch
 * who owns the back key, because the gate must hand it back before the action runs.
 */
#include <gtest/gtest.h>

#include "app/Zavrin/Modules/Testing/TestingPluginHandler.h"
#include "engine/base/Time.h"
#include "tests/app/Zavrin/GateFixture.h"

using gatetest::YEAR;
using Zavrin::Modules::ParentalGate::Scripts::ParentalGateHandler;
using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;
using Status = ParentalGateHandler::AccessStatus;
using GateTest = gatetest::GateFixture;

// Age is the current year minus the typed one, with both limits included. A year in the future is
// denied like a child's, while text that is no number, is empty or is too large for an int gives
// the unknown status instead of an exception.
TEST(ParentalGateRule, AgesAtTheBoundsAreInsideAndOneYearBeyondAreOutside) {
    struct Case {
        std::string dob;
        Status status;
    } cases[] = {
        {std::to_string(YEAR - ParentalGateHandler::MinAge), Status::AccessGranted},
        {std::to_string(YEAR - ParentalGateHandler::MaxAge), Status::AccessGranted},
        {std::to_string(YEAR - ParentalGateHandler::MinAge + 1), Status::AccessDenied},
        {std::to_string(YEAR - ParentalGateHandler::MaxAge - 1), Status::AccessDenied},
        {"2026", Status::AccessDenied},
        {"9999", Status::AccessDenied},
        {"19-8", Status::AccessUnknown},
        {"", Status::AccessUnknown},
        {"99999999999", Status::AccessUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dob);
        EXPECT_EQ(ParentalGateHandler::Evaluate(c.dob, YEAR), c.status);
    }
}

TEST_F(GateTest, KeysReadOneToNineThenZeroAndEverySlotStartsEmpty) {
    std::string labels;
    for (auto* key : keys) labels += key->GetComponentInChildren<engine::Text>(true)->text;
    EXPECT_EQ(labels, "1234567890");
    EXPECT_EQ(Shown(), "----");
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(GateTest, AnAdultsYearRunsTheActionTwoSecondsAfterTheLastDigit) {
    Open();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::ParentalGate);
    Type(std::to_string(YEAR - 30));
    const float lastDigit = engine::Time::time;
    EXPECT_TRUE(Blocked()) << "no key is read while the year is checked";
    world.Seconds(0.6f);
    EXPECT_FALSE(keypad->activeSelf());
    EXPECT_TRUE(tick->activeSelf());
    EXPECT_TRUE(world.LogContains("Plugin Manager: Access granted!"));
    world.Seconds(1.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::None)
        << "a hidden gate gives the back key back before the action runs";
    while (granted == 0 && engine::Time::time - lastDigit < 3.0f) world.Frame();
    EXPECT_EQ(granted, 1);
    // The loop above steps single frames and stops at the grant, so the delay is measured to
    // within a frame; it gives up after 3 s if the action never runs.
    EXPECT_NEAR(engine::Time::time - lastDigit, 2.02f, 0.05f);
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(Shown(), "----");
}

TEST_F(GateTest, AChildsYearShakesResetsAndLetsTheAdultTryAgain) {
    Open();
    // Kept to show that the shake ends exactly where it began and does not leave the panel
    // displaced.
    const engine::Vector3 rest = panel->transform().localPosition();
    Type(std::to_string(YEAR - 6));
    world.Seconds(0.2f);
    EXPECT_TRUE(world.LogContains("Plugin Manager: Access denied!"));
    EXPECT_NE(panel->transform().localPosition(), rest) << "the panel shakes";
    EXPECT_EQ(slots[0]->color(), engine::Color(1, 0, 0, 1));
    // At 0.6 s the slots are empty and keys work again, but the shake may still be running, so the
    // position is compared only a second later.
    world.Seconds(0.4f);
    EXPECT_EQ(Shown(), "----");
    EXPECT_FALSE(Blocked());
    world.Seconds(1.0f);
    EXPECT_EQ(panel->transform().localPosition(), rest);
    Type(std::to_string(YEAR - 40));
    world.Seconds(2.5f);
    EXPECT_EQ(granted, 1);
}

TEST_F(GateTest, DeleteEmptiesTheLastFilledSlotAndAFifthKeyIsIgnored) {
    Open();
    backspace->Press();
    EXPECT_EQ(Shown(), "----");
    // Three digits only: a fourth would start the check and block the keys before the delete could
    // be tried.
    Type("198");
    backspace->Press();
    EXPECT_EQ(Shown(), "19--");
    Type("80");
    EXPECT_EQ(Shown(), "1980");
    // Calls the gate directly, past the blocked touch input, so the gate itself must refuse the
    // fifth digit.
    gate->OnButtonClicked(7);
    EXPECT_EQ(Shown(), "1980");
    world.Seconds(2.5f);
    EXPECT_EQ(granted, 1);
}

TEST_F(GateTest, TheBackKeyAndTheCloseButtonCloseWithoutAccess) {
    for (bool byBack : {true, false}) {
        SCOPED_TRACE(byBack);
        Open();
        world.Seconds(0.5f);
        Type("19");
        if (byBack)
            PressBack();
        else
            close->Press();
        world.Frame();
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::None);
        // Longer than the 2 s between the last digit and the action, so an action that closing
        // failed to cancel would show up in the count.
        world.Seconds(3.0f);
        EXPECT_EQ(granted, 0);
    }
    // The next back press is the scene's again, not swallowed by a hidden gate.
    int sceneBacks = 0;
    SystemBackHandler::SetCurrentScene(SystemBackHandler::Scenes::Selection, [&] { ++sceneBacks; });
    PressBack();
    EXPECT_EQ(sceneBacks, 1);
}

TEST_F(GateTest, AGrantedGateLeavesTheBackKeyToTheDialogItsActionOpens) {
    // The action claims the back key for its own dialog. A gate that released the key after
    // running the action would wipe that claim and leave None.
    hub->ShowParentalGate(
        [] { SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::Settings, nullptr); });
    Type(std::to_string(YEAR - 30));
    world.Seconds(2.5f);
    EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::Settings);
}

TEST_F(GateTest, AtTimeScaleZeroTheCheckStillEndsAndTouchIsFreed) {
    Open();
    engine::Time::timeScale = 0.0f;
    // World::Seconds counts game time, which stands still: step frames (50 a second) instead.
    Type(std::to_string(YEAR - 6));
    world.Frame(50);
    EXPECT_FALSE(Blocked());
    Type(std::to_string(YEAR - 30));
    // 125 frames at 50 a second are 2.5 s, more than the 2 s the grant takes; the 50 above give
    // the denial one second.
    world.Frame(125);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(Blocked());
    // The time scale is static, so it is restored for the tests that follow.
    engine::Time::timeScale = 1.0f;
}

TEST_F(GateTest, ThePromptLowersTheMusicForItsLengthAndClosingCutsIt) {
    for (bool sounds : {true, false}) {
        SCOPED_TRACE(sounds);
        Zavrin::PreferencesHandler::SetPrefValue(Zavrin::PrefsAttribute::SoundsStatus, sounds);
        Open();
        world.Seconds(0.8f);
        EXPECT_NEAR(MusicVolume(*audio), 0.2f, 0.01f);
        EXPECT_EQ(engine::AudioDevice::mixer().VoiceCount() > 0, sounds)
            << "the prompt plays only with sounds on";
        close->Press();
        world.Frame();
        EXPECT_EQ(engine::AudioDevice::mixer().VoiceCount(), sounds ? 1 : 0)
            << "the prompt is cut; the click plays";
        // 0.8 + 1.4 = 2.2 s after opening the music is still low, although the prompt was cut; at
        // 3.7 s, past the prompt's length, it is back at 0.85. The same holds with sounds off.
        world.Seconds(1.4f);
        EXPECT_NEAR(MusicVolume(*audio), 0.2f, 0.01f) << "still within the prompt's 3 s";
        world.Seconds(1.5f);
        EXPECT_NEAR(MusicVolume(*audio), 0.85f, 0.01f);
    }
}

TEST_F(GateTest, TheDeveloperPanelOpensTheGateAndLogsAfterAccess) {
    auto& panelObject = world.Create("Test Panel");
    auto& testing = panelObject.AddComponent<TestingPluginHandler>();
    // The panel opens the gate with its own action, so the fixture's grant counter is of no use
    // here and the log line is the evidence.
    testing.OpenParentalGate();
    Type(std::to_string(YEAR - 30));
    world.Seconds(2.5f);
    EXPECT_TRUE(world.LogContains("After access"));
}
