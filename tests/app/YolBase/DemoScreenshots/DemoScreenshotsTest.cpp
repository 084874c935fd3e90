/*
 * Runs the real application once, headless, through a scripted journey and then judges the
 * screenshots it saved by looking at the colour of chosen pixels and counting colours inside
 * boxes. The suite setup starts the program and stores its exit status; each test first checks
 * that status and then loads the images it needs. Colour predicates with tolerances stand in for
 * exact image comparison, so small rendering differences do not fail a test. Coordinates are tied
 * to the 1280 x 720 layout.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "engine/render/ImageCodec.h"

namespace {

namespace fs = std::filesystem;

// One run of the journey through the pantry game and the connect-the-dots game, shared by the
// tests of this file. Screenshot pixels are addressed from the top-left, as an image viewer shows
// them.
class DemoScreenshotsTest : public ::testing::Test {
protected:
    // Runs once for the suite because a full journey is costly. The random directory suffix keeps
    // simultaneous runs apart, the fixed seed makes the journey repeatable, and the single quotes
    // let the paths contain spaces. Both output streams go to one file so that a failure can show
    // them.
    static void SetUpTestSuite() {
        std::random_device device;
        root = fs::temp_directory_path() / ("bakery-demo-shots-" + std::to_string(device()));
        fs::create_directories(root);
        const std::string command = std::string("'") + BAKERY_APP + "' --headless --mute --offline --seed 7" +
                                    " --data '" + BAKERY_BUILT_DATA + "' --persistent '" +
                                    (root / "persistent").string() + "' --script '" + JOURNEY +
                                    "' --screenshot-dir '" + (root / "shots").string() + "' > '" +
                                    (root / "output.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // The value from std::system is a POSIX wait status, not the exit code. A program killed
        // by a signal has no exit code and is recorded as -1, which the check before each test
        // treats as a failure.
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static void TearDownTestSuite() {
        // The error_code overload does not throw on a file system error, so a leftover directory
        // cannot turn a passed suite into a failed one.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    static std::string Output() {
        std::ifstream in(root / "output.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A fatal failure here keeps the test body from running, so a failed journey is reported with
    // the program's output and not as a string of missing screenshots.
    void SetUp() override { ASSERT_EQ(exitStatus, 0) << Output(); }

    static engine::Image Shot(const std::string& name) {
        std::string error;
        auto image = engine::ImageCodec::ReadImageFile((root / "shots" / name).string(), &error);
        EXPECT_TRUE(image) << name << ": " << error;
        // An unreadable file is recorded as a failure, but the test goes on with a blank image of
        // the expected size. Pixel reads stay in range, and its zero colours match none of the
        // predicates.
        return image ? *image : engine::Image(1280, 720, engine::ImageFormat::RGBA32, {0, 0, 0, 0});
    }
    static engine::Color32 At(const engine::Image& image, int x, int yFromTop) {
        // GetPixel counts rows from the bottom. In an image 720 high, row 0 from the top becomes
        // 719 and row 719 becomes 0.
        return image.GetPixel(x, image.Height() - 1 - yFromTop);
    }
    // Pixels of a box (top-left origin) that pass `test`.
    template <class Test>
    static int Count(const engine::Image& image, int x0, int y0, int x1, int y1, Test test) {
        // Both corners belong to the box, so 0, 0, 1279, 719 covers a full 1280 x 720 image.
        int count = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) count += test(At(image, x, y));
        return count;
    }

    // Wider than Yellow below: a colour that passes Yellow passes this one too, so the two cannot
    // be used to tell gold from yellow.
    static bool Gold(engine::Color32 c) { return c.r > 230 && c.g > 150 && c.b < 140; }
    // The hand's fill, #FFD7B5; the cream table background never has red this high with green this low.
    static bool Skin(engine::Color32 c) {
        // The fill is 255, 215, 181 in decimal, and the bounds leave a few steps of room around it
        // on each channel.
        return c.r >= 252 && c.g >= 210 && c.g <= 220 && c.b >= 175 && c.b <= 188;
    }
    static bool Purple(engine::Color32 c) { return c.b > 200 && c.g < 120 && c.r > 90 && c.r < 200; }
    static bool Yellow(engine::Color32 c) { return c.r > 230 && c.g > 190 && c.b < 120; }

    static inline fs::path root;
    static inline int exitStatus = -1;
};

}  // namespace

TEST_F(DemoScreenshotsTest, ThePantryGameShowsEmptyStarsAndTheDragHandThenAGoldStar) {
    const engine::Image hint = Shot("kit_pantry_hint.png");
    // The four star slots of the row along the top.
    for (int x : {517, 599, 681, 763}) EXPECT_FALSE(Gold(At(hint, x, 39))) << x;
    // The box spans the area the dragging hand moves in, and a minimum count is used because the
    // exact position at the moment of the shot does not matter.
    EXPECT_GT(Count(hint, 60, 60, 700, 400, Skin), 1500) << "the hand between the cherry and the bowl";

    const engine::Image star = Shot("kit_pantry_star.png");
    // Same row and columns as in the first picture, so exactly one slot has changed: the first is
    // gold and the other three are still empty.
    EXPECT_TRUE(Gold(At(star, 517, 39)));
    for (int x : {599, 681, 763}) EXPECT_FALSE(Gold(At(star, x, 39))) << x;
    // Searched over the whole picture, since the hand could be anywhere. A few stray pixels of a
    // similar colour are tolerated.
    EXPECT_LT(Count(star, 0, 0, 1279, 719, Skin), 50) << "the hand hides once the cherry is taken";
}

TEST_F(DemoScreenshotsTest, ThePenDrawsTheLineWithShinesAndTheFrameShowsThePhoto) {
    const engine::Image start = Shot("kit_dots_start.png");
    EXPECT_TRUE(Purple(At(start, 240, 440))) << "the pen stands on the first dot";
    EXPECT_GT(Count(start, 300, 120, 520, 300, Skin), 1500) << "the hand shows the way to the second dot";

    const engine::Image done = Shot("kit_dots_done.png");
    EXPECT_TRUE(Purple(At(done, 277, 450))) << "the line from the first to the second dot";
    EXPECT_TRUE(Purple(At(done, 1042, 440))) << "the pen on the last dot";
    // The middle 40 % of the first segment holds its shine.
    EXPECT_GT(Count(done, 270, 280, 360, 440, Yellow), 50);

    const engine::Image frame = Shot("kit_photo_frame.png");
    const engine::Color32 wood = At(frame, 320, 320);
    EXPECT_TRUE(wood.r > 180 && wood.g > 100 && wood.g < 160 && wood.b < 90) << "the frame's wood";
    EXPECT_TRUE(At(frame, 600, 635).b > 200) << "the camera button";
    // This zero is the baseline for the later count in the same box: any purple found there
    // afterwards must have come with the photo.
    EXPECT_EQ(Count(frame, 340, 160, 940, 480, Purple), 0) << "an empty frame before the photo";

    const engine::Image photo = Shot("kit_photo_taken.png");
    EXPECT_TRUE(Purple(At(photo, 831, 358))) << "the photographed pen, small, inside the frame";
    EXPECT_GT(Count(photo, 340, 160, 940, 480, Purple), 500) << "the photographed lines";
    // The same pixel that was blue for the camera button. Green here shows that one button has
    // taken the place of the other.
    const engine::Color32 tick = At(photo, 600, 635);
    EXPECT_TRUE(tick.g > 160 && tick.r < 100) << "the done button";
}
