/*
 * Runs the app as a separate process on a small data folder and checks pixels of the screenshot
 * that its script saves. The fixture writes the folder, Run starts the app through the shell and
 * collects its output, and ExpectTestScene decodes the picture, so it needs a finished Run. The
 * headless and the window run share the scene and the checks, so both must draw the same thing.
 * WINDOW_TEST_APP, the path of the app, has to be defined by the build.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A data folder with one scene: a blue-cleared orthographic camera (one unit = 100 px on a
// 200 x 100 screen) and a 40 px red square in the middle.
class ScreenshotRunTest : public ::testing::Test {
protected:
    // The random number keeps test processes that run at the same time out of each other's
    // folders. The directories come first because an ofstream doesn't create them.
    ScreenshotRunTest() {
        std::random_device device;
        root = fs::temp_directory_path() / ("bakery-window-test-" + std::to_string(device()));
        fs::create_directories(root / "data" / "scenes");
        fs::create_directories(root / "data" / "art");
        Write("data/build.json", R"({"scenes": ["scenes/Test.scene"]})");
        Write("data/scenes/Test.scene", R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "engine.Camera", "fields": {"orthographic": true, "orthographicSize": 0.5,
                             "clearFlags": "SolidColor", "backgroundColor": "#0000FFFF"}}]},
            {"name": "Square", "components": [{"type": "engine.SpriteRenderer",
                                               "fields": {"sprite": {"asset": "art/red.png"}}}]}]})");
        Write("script.json", R"([{"wait": 0.1}, {"screenshot": "shot.png"}])");
        std::string error;
        EXPECT_TRUE(ImageCodec::WritePngFile((root / "data/art/red.png").string(),
                                             Image(40, 40, ImageFormat::RGBA32, {255, 0, 0, 255}), &error))
            << error;
    }
    ~ScreenshotRunTest() override {
        // With an error code a failed removal doesn't throw, which would end the process from
        // inside a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root / relative) << text;
    }

    // Runs the app with the script; returns its exit status.
    int Run(const std::string& prefix, const std::string& mode) {
        // The prefix stands unquoted before the app so that it can set variables or name a wrapper
        // program; the paths are quoted so that spaces in them survive the shell.
        const std::string command =
            prefix + "'" + std::string(WINDOW_TEST_APP) + "' " + mode + " --screen 200x100 --mute --data '" +
            (root / "data").string() + "' --persistent '" + (root / "persistent").string() + "' --script '" +
            (root / "script.json").string() + "' --screenshot-dir '" + (root / "out").string() + "' > '" +
            (root / "output.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // std::system gives a wait status, not the exit code itself. A command that didn't exit
        // normally becomes -1 and so fails the callers' comparison with 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Output() {
        std::ifstream in(root / "output.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void ExpectTestScene() {
        std::string error;
        auto shot = ImageCodec::ReadImageFile((root / "out/shot.png").string(), &error);
        ASSERT_TRUE(shot) << error << "\n" << Output();
        ASSERT_EQ(shot->Width(), 200);
        ASSERT_EQ(shot->Height(), 100);
        EXPECT_EQ(shot->GetPixel(100, 50), Color32(255, 0, 0, 255)) << "the square in the middle";
        // The 40 px square is centred on x = 100 and spans 80 to 120, so 85 is just inside its
        // left edge and 75 just outside.
        EXPECT_EQ(shot->GetPixel(85, 50), Color32(255, 0, 0, 255));
        EXPECT_EQ(shot->GetPixel(75, 50), Color32(0, 0, 255, 255)) << "the background beside it";
        EXPECT_EQ(shot->GetPixel(5, 95), Color32(0, 0, 255, 255));
    }

    fs::path root;
};

TEST_F(ScreenshotRunTest, AHeadlessScriptScreenshotShowsTheTestScene) {
    ASSERT_EQ(Run("", "--headless"), 0) << Output();
    ExpectTestScene();
}

TEST_F(ScreenshotRunTest, AWindowScriptScreenshotUnderXvfbShowsTheTestScene) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // The display's client libraries (X11, D-Bus) keep allocations to the end of the process; leak
    // checks of sanitizer builds stay on for the headless run, which has none of them.
    const int status = Run("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a ", "");
    const std::string output = Output();
    // Only a failure whose output blames the display skips the test; any other non-zero status
    // goes on to the assertion below and fails.
    if (status != 0 && (output.find("cannot open a window") != std::string::npos ||
                        output.find("xvfb-run: error") != std::string::npos)) {
        GTEST_SKIP() << "no display could be made: " << output;
    }
    ASSERT_EQ(status, 0) << output;
    // A run without a window would produce the same picture, so the output is searched as well.
    EXPECT_EQ(output.find("running headless"), std::string::npos) << "the window front end ran";
    ExpectTestScene();
}

}  // namespace
}  // namespace engine
