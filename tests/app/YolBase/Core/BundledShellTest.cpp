/*
 * Runs the assembled app from its splash scene to the home screen, then sends it a pause, a resume
 * and a quit, and compares the usage tracker's figures with readings taken just before each one.
 * The constructor sets the data root, settings and build list first, because loading scene 0
 * depends on them. Time moves only when the test runs frames through the world, so the limits and
 * waits are game time. The analytics queue and the tracker's figures are static and build up
 * across the three stages, so the order of the stages matters.
 */
#include <gtest/gtest.h>

#include "app/Zavrin/GameScenes.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/Analytics/AppUsageDataHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/base/Time.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/SceneLoader.h"
#include "engine/host/FrameLoop.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/testing/World.h"

using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
using Zavrin::Modules::Firebase::Analytics::AppUsageDataHandler;

namespace {

// The app's own splash scene and build list from the assembled data folder, at 1/60 s frames.
struct BundledShellTest : ::testing::Test {
    engine::testing::World world;

    BundledShellTest() {
        engine::data::AssetLoaders::SetDataRoot(BAKERY_BUILT_DATA);
        engine::data::LoadProjectSettings(std::string(BAKERY_BUILT_DATA) + "/settings/project.json");
        EXPECT_TRUE(engine::data::LoadBuildList(std::string(BAKERY_BUILT_DATA) + "/build.json"));
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
    }

    // Tests the condition before stepping, so one that already holds costs no frame; a false
    // result means game time passed the limit.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        float end = engine::Time::time + maxSeconds;
        while (!done()) {
            if (engine::Time::time > end) return false;
            world.Frame();
        }
        return true;
    }
    static int Count(const std::string& eventName) {
        int n = 0;
        for (const auto& event : AnalyticsHandler::EventQueue) n += event.EventName == eventName;
        return n;
    }
};

}  // namespace

TEST_F(BundledShellTest, UsageTrackingGoesOnOnTheHomeScreenAfterTheSplash) {
    engine::SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([] { return PluginManager::Instance() != nullptr; }, 2.0f));
    world.Frame(2);
    ASSERT_EQ(AppUsageDataHandler::AppOpenCounter(), 1);
    PluginManager::Instance()->SwitchScene(GameScenes::HomeScene);
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "HomeScene"; }, 10.0f));
    ASSERT_NE(AppUsageDataHandler::Instance(), nullptr) << "the handler outlives the splash";

    world.Seconds(1.0f);
    // Read before the pause is queued, since the queued pause is handled in the frame that
    // follows.
    const int paused = AppUsageDataHandler::RunSeconds();
    engine::FrameLoop::QueuePause(true);
    world.Frame();
    EXPECT_EQ(Count("app_paused"), 1);
    EXPECT_FLOAT_EQ(AppUsageDataHandler::HighestPlayTimeInSeconds(), float(paused));
    EXPECT_FLOAT_EQ(AppUsageDataHandler::AveragePlayTimeInSeconds(), float(paused));

    world.Seconds(2.0f);
    const int resumed = AppUsageDataHandler::RunSeconds();
    engine::FrameLoop::QueuePause(false);
    world.Frame();
    EXPECT_EQ(Count("app_resumed"), 1);
    EXPECT_FLOAT_EQ(AppUsageDataHandler::HighestPlayTimeInSeconds(), float(resumed));
    // The expected figure is the running sum of the readings: with 1, 3 and 5 it would be 1, then
    // 4, then 9, while the highest would be 1, 3 and 5.
    EXPECT_FLOAT_EQ(AppUsageDataHandler::AveragePlayTimeInSeconds(), float(paused + resumed));

    world.Seconds(2.0f);
    const int quit = AppUsageDataHandler::RunSeconds();
    engine::FrameLoop::QueueQuit();
    world.Frame();
    EXPECT_EQ(Count("app_quit"), 1);
    EXPECT_FLOAT_EQ(AppUsageDataHandler::HighestPlayTimeInSeconds(), float(quit));
    EXPECT_FLOAT_EQ(AppUsageDataHandler::AveragePlayTimeInSeconds(), float(paused + resumed + quit));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "HomeScene");
}
