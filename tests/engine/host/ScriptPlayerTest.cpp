/*
 * Runs small JSON scripts through ScriptPlayer and checks which steps are refused, and when. A
 * script is loaded first, then ticked until its status leaves Running. Bad wait values are refused
 * by Load, while a bad screenshot name passes Load and fails the player on a Tick. The screenshot
 * folder and handler are static settings shared by all players, so the fixture sets them before
 * each test and puts them back afterwards.
 */
#include "engine/host/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ScriptPlayerTest : ::testing::Test {
    ScriptPlayerTest() {
        engine::ScriptPlayer::SetScreenshotDirectory("/shots");
        // The handler records the path instead of writing an image. It captures this, so the
        // destructor has to clear it before the fixture is gone.
        engine::ScriptPlayer::SetScreenshotHandler([this](const std::string& path) {
            written.push_back(path);
            return true;
        });
    }
    ~ScriptPlayerTest() override {
        engine::ScriptPlayer::SetScreenshotHandler(nullptr);
        engine::ScriptPlayer::SetScreenshotDirectory(".");
    }
    std::vector<std::string> written;
};

TEST_F(ScriptPlayerTest, ScreenshotNamesStayInsideTheScreenshotFolder) {
    // The names are absolute, climbing, climbing after a descent, and empty. a/../../up.png goes
    // down one folder and up two, which ends one level above the folder.
    for (const char* name : {"/tmp/escape.png", "../up.png", "a/../../up.png", ""}) {
        SCOPED_TRACE(name);
        engine::ScriptPlayer player;
        std::string error;
        ASSERT_TRUE(player.Load(nlohmann::json::array({{{"screenshot", name}}}), error)) << error;
        player.Tick(0.0f);
        EXPECT_EQ(player.status(), engine::ScriptPlayer::Status::Failed);
        EXPECT_NE(player.failure().find("a screenshot name is a file name inside --screenshot-dir"),
                  std::string::npos)
            << player.failure();
    }
    EXPECT_TRUE(written.empty());

    engine::ScriptPlayer player;
    std::string error;
    ASSERT_TRUE(player.Load(
        nlohmann::json::parse(R"([{"screenshot": "a.png"}, {"screenshot": "sub/b.png"}])"), error));
    // Two steps get three ticks, all at time zero, so neither screenshot may wait for the clock to
    // advance.
    for (int frame = 0; frame < 3; ++frame) player.Tick(0.0f);
    EXPECT_EQ(player.status(), engine::ScriptPlayer::Status::Finished) << player.failure();
    EXPECT_EQ(written, (std::vector<std::string>{"/shots/a.png", "/shots/sub/b.png"}));
}

TEST_F(ScriptPlayerTest, AWaitTakesSecondsOfZeroOrMore) {
    std::string error;
    engine::ScriptPlayer player;
    EXPECT_FALSE(player.Load(nlohmann::json::parse(R"([{"wait": 1}, {"wait": -0.5}])"), error));
    // Steps are counted from 1 in the message: the wait of -0.5 is at array index 1 and is
    // reported as step 2.
    EXPECT_EQ(error, R"(step 2: wait takes seconds, 0 or more: {"wait":-0.5})");
    EXPECT_FALSE(player.Load(nlohmann::json::parse(R"([{"wait": "soon"}])"), error));
    EXPECT_TRUE(player.Load(nlohmann::json::parse(R"([{"wait": 0}])"), error)) << error;
}

}  // namespace
