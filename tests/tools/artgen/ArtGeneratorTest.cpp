/*
 * Renders small images from JSON and checks single pixels whose colour follows from the geometry,
 * then runs whole description files through Generate. The render tests call ArtGenerator::Render
 * in memory, while the file tests use a temporary folder and look at the PNGs, the settings files
 * and the reported errors. Pixel (0, 0) is the bottom-left corner, and a pixel is sampled at its
 * centre, half a pixel further along each axis.
 */
#include "tools/artgen/ArtGenerator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/ImageCodec.h"

namespace artgen {
namespace {

using json = nlohmann::json;

// A failed render is recorded with its message and an empty image is returned, so the calling test
// goes on. ASSERT macros cannot be used here because the function returns a value.
engine::Image MustRender(const json& description) {
    std::string error;
    auto image = ArtGenerator::Render(description, &error);
    EXPECT_TRUE(image) << error;
    return image ? *image : engine::Image();
}

TEST(ArtGenerator, CircleFillsItsCentreAndLeavesCornersTransparent) {
    const engine::Image image = MustRender(json::parse(R"({
        "output": "c.png", "width": 64, "height": 64, "background": "#00000000",
        "shapes": [{"type": "circle", "center": [32, 32], "radius": 20, "fill": "#FF0000FF"}]})"));
    EXPECT_EQ(image.GetPixel(32, 32), engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(image.GetPixel(0, 0).a, 0);
    EXPECT_EQ(image.GetPixel(63, 63).a, 0);
    // The edge is anti-aliased: pixels straddling the radius are partly covered.
    const int edgeAlpha = image.GetPixel(45, 46).a;  // its centre lies 19.8 px from the middle
    // The centre is about 0.19 px inside the radius, so coverage is 0.5 + 0.19 = 0.69 and alpha is
    // near 175.
    EXPECT_GT(edgeAlpha, 100);
    EXPECT_LT(edgeAlpha, 255);
}

TEST(ArtGenerator, ShapesGradientsStrokesAndTextLandWhereDescribed) {
    const engine::Image image = MustRender(json::parse(R"({
        "output": "s.png", "width": 200, "height": 100, "background": "#000000FF",
        "shapes": [
          {"type": "rect", "x": 0, "y": 0, "width": 200, "height": 20,
           "fill": {"type": "linear", "from": [0, 0], "to": [200, 0], "colors": ["#0000FFFF", "#FF0000FF"]}},
          {"type": "roundrect", "x": 10, "y": 30, "width": 60, "height": 60, "radius": 20,
           "fill": "#00FF00FF", "stroke": "#FFFFFFFF", "strokeWidth": 4},
          {"type": "star", "center": [150, 60], "points": 5, "outer": 30, "inner": 12, "fill": "#FFFF00FF"},
          {"type": "line", "points": [[100, 25], [190, 25]], "width": 4, "stroke": "#FF00FFFF"},
          {"type": "text", "text": "Hi", "size": 20, "position": [80, 40], "fill": "#FFFFFFFF"}
        ]})"));
    // Gradient: blue at the left end, red at the right, bottom-left origin.
    EXPECT_GT(image.GetPixel(1, 10).b, 240);
    EXPECT_GT(image.GetPixel(198, 10).r, 240);
    // The pixel's centre is at x = 100.5 of 200, so red is 0.5025 * 255, about 128.
    EXPECT_NEAR(image.GetPixel(100, 10).r, 128, 3);
    // Round rect: filled middle, white stroke on its edge, the rounded-off corner left clear.
    EXPECT_EQ(image.GetPixel(40, 60), engine::Color32(0, 255, 0, 255));
    // This centre lies 0.5 px inside the edge, and the stroke reaches 2 px to either side of it,
    // so the pixel is fully white.
    EXPECT_EQ(image.GetPixel(10, 60), engine::Color32(255, 255, 255, 255));
    // The corner's arc is centred on (30, 50) with radius 20. This pixel is about 24.7 px from
    // there, beyond both the arc and its stroke.
    EXPECT_EQ(image.GetPixel(12, 32), engine::Color32(0, 0, 0, 255));
    // Star: the centre and the upward tip are yellow; between two tips is not.
    EXPECT_EQ(image.GetPixel(150, 60), engine::Color32(255, 255, 0, 255));
    // This is 20.5 px above the centre, further out than the inner radius of 12, so only a tip
    // pointing up can cover it.
    EXPECT_EQ(image.GetPixel(150, 80), engine::Color32(255, 255, 0, 255));
    EXPECT_EQ(image.GetPixel(150, 38).g, 0);  // straight below the centre lies a notch
    EXPECT_EQ(image.GetPixel(140, 25), engine::Color32(255, 0, 255, 255));
    // Text: some white ink right of its baseline start, nothing below the baseline for "Hi".
    int ink = 0, belowBaseline = 0;
    // The window from x = 80 to 109 lies between the round rectangle, whose stroke ends at 72, and
    // the star, which begins near 121, so white pixels here can come only from the text.
    for (int y = 40; y < 60; ++y)
        for (int x = 80; x < 110; ++x) ink += image.GetPixel(x, y).r > 200 && image.GetPixel(x, y).g > 200;
    // The baseline is at y = 40. Row 39, which touches it, is not checked.
    for (int y = 34; y < 39; ++y)
        for (int x = 80; x < 110; ++x)
            belowBaseline += image.GetPixel(x, y).r > 200 && image.GetPixel(x, y).g > 200;
    EXPECT_GT(ink, 20);
    EXPECT_EQ(belowBaseline, 0);
}

TEST(ArtGenerator, MistakesAreNamedByShapeAndField) {
    struct Case {
        const char* description;
        const char* expected;
    };
    // Each description has one mistake, and the expected text is the part of the message that
    // leads to it: the path of the field, the name of the missing key, or the broken limit.
    const Case cases[] = {
        {R"({"output": "a.png", "width": 8, "height": 8, "shapes": [{"type": "blob"}]})",
         "a.png.shapes[0].type"},
        {R"({"output": "a.png", "width": 8, "height": 8, "shapes": [{"type": "circle", "radius": 2, "fill": "red"}]})",
         "a.png.shapes[0].fill"},
        {R"({"output": "a.png", "width": 8, "height": 8, "shapes": [{"type": "circle"}]})", "\"radius\""},
        {R"({"output": "a.png", "width": 0, "height": 8})", "size 0x8"},
        {R"({"output": "a.png", "width": 8, "height": 8, "shapes": [{"type": "polygon", "points": [[0, 0], [1, 1]]}]})",
         "at least 3 points"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ArtGenerator::Render(json::parse(c.description), &error)) << c.description;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

class ArtGeneratorFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that go on at the same time apart. Tests within one
        // process share the name, which works because TearDown removes the folder each time.
        dir = std::filesystem::temp_directory_path() / ("artgen_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
    std::filesystem::path dir;
};

TEST_F(ArtGeneratorFiles, WritesPngsAndSettingsSidecarsUnderTheDataFolder) {
    // One good image is followed by one that leaves the data folder and one with an unknown shape.
    // Generate must still write the first while returning false.
    const std::string description = Write("ui.art.json", R"({"images": [
        {"output": "resources/ui/dot.png", "width": 16, "height": 16,
         "settings": {"pixelsPerUnit": 50, "pivot": [0.5, 0], "filter": "Point", "wrap": "Repeat",
                      "readable": true},
         "shapes": [{"type": "circle", "radius": 6, "fill": "#00FF00FF"}]},
        {"output": "../escape.png", "width": 4, "height": 4},
        {"output": "resources/ui/broken.png", "width": 4, "height": 4, "shapes": [{"type": "nope"}]}
    ]})");
    std::vector<std::string> written, errors;
    EXPECT_FALSE(ArtGenerator::Generate(description, (dir / "out").string(), &written, &errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("images[1].output"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("shapes[0].type"), std::string::npos) << errors[1];
    // Joined to "out", the path "../escape.png" would land right here.
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out/resources/ui/broken.png"));

    // One image with settings gives two files, the PNG and its sidecar.
    ASSERT_EQ(written.size(), 2u);
    std::string error;
    auto png = engine::ImageCodec::ReadImageFile((dir / "out/resources/ui/dot.png").string(), &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->GetPixel(8, 8), engine::Color32(0, 255, 0, 255));
    EXPECT_EQ(png->GetPixel(0, 15).a, 0);
    const json sidecar = json::parse(std::ifstream(dir / "out/resources/ui/dot.png.json"));
    EXPECT_EQ(sidecar.at("pixelsPerUnit"), 50);
    EXPECT_EQ(sidecar.at("filter"), "Point");
    EXPECT_EQ(sidecar.at("wrap"), "Repeat");
    EXPECT_EQ(sidecar.at("readable"), true);
}

TEST_F(ArtGeneratorFiles, RefusesMalformedDescriptionsAndBadSettings) {
    std::vector<std::string> errors;
    // A file that does not parse ends the run with a single error. Passing null for the written
    // list is allowed.
    EXPECT_FALSE(
        ArtGenerator::Generate(Write("bad.art.json", "{\"images\": [ {"), dir.string(), nullptr, &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("malformed JSON"), std::string::npos);

    errors.clear();
    // The key is misspelt, without the "s" of "pixelsPerUnit". Settings are checked before
    // drawing, so no PNG may appear either.
    EXPECT_FALSE(ArtGenerator::Generate(
        Write(
            "settings.art.json",
            R"({"images": [{"output": "a.png", "width": 4, "height": 4, "settings": {"pixelPerUnit": 100}}]})"),
        dir.string(), nullptr, &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("pixelPerUnit"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));

    errors.clear();
    EXPECT_FALSE(ArtGenerator::Generate((dir / "missing.art.json").string(), dir.string(), nullptr, &errors));
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace artgen
