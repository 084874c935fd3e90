/*
 * Tests picture colouring from single pixels up to whole pictures. The first tests check the
 * parts: finding connected areas, filtering by colour and turning world points into pixels. The
 * fixture tests then split drawn pictures into areas and paint them, either as one surface filled
 * by bucket routines or as one surface per area. Loading, filling and saving are spread over
 * frames, so a test sets its fields, runs frames and only then looks at results. Pixel positions
 * count from the bottom left, and a part's own pixel is the picture pixel minus that part's
 * padding.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/YolBase/GameTemplates/Coloring/Scripts/ColoringManager.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/ColoringMultipleSprites.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/FilterTexture.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/ImageProcessor.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/SplitTexture.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/TexturePixels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInputModule.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Screen.h"
#include "engine/raycasters/PhysicsRaycasters.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/testing/World.h"

namespace {

using namespace YolBase::Core::GameTemplates::Coloring;
using engine::Color32;

constexpr Color32 WHITE{255, 255, 255, 255}, BLACK{0, 0, 0, 255}, CLEAR{0, 0, 0, 0};

// Rows are given top row first, as they read; '#' black line, '.' white, ' ' transparent.
engine::Texture2D& Picture(const std::vector<std::string>& rows) {
    // The first row sets the width, so the list must not be empty and no row may be shorter than
    // the first.
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    auto& texture = engine::NewObject<engine::Texture2D>(w, h);
    for (int r = 0; r < h; ++r) {
        for (int x = 0; x < w; ++x) {
            const char c = rows[static_cast<size_t>(r)][static_cast<size_t>(x)];
            // Images count y from the bottom while the rows read from the top. In a picture of
            // three rows, row 0 goes to y = 2 and row 2 to y = 0.
            texture.pixels().SetPixel(x, h - 1 - r, c == '#' ? BLACK : c == '.' ? WHITE : CLEAR);
        }
    }
    texture.name = "pic";
    return texture;
}

TEST(ImageProcessor, floods_by_red_above_50_inside_the_picture_and_drops_single_pixels) {
    auto& texture = Picture({
        ".#...",
        "##.#.",
        "..#..",
    });
    texture.pixels().SetPixel(0, 0, {51, 0, 0, 0});    // red 51, alpha 0: a region pixel
    texture.pixels().SetPixel(3, 0, {50, 0, 0, 255});  // red 50: a line
    ImageProcessor processor(texture);
    // Seen from the bottom, the white pixels at index 0 and 1 form one area, and the six that
    // climb the right side from index 4 and bend back to column 2 form the other. The top-left
    // pixel, index 10, has no neighbour.
    const auto regions = processor.AutoFindAllPixel();
    // The lone top-left pixel is dropped; regions come in the order of their lowest index.
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0], (std::vector<int>{0, 1}));
    EXPECT_EQ(regions[1].size(), 6u);
    EXPECT_EQ(regions[1][0], 4);
    // A fixed seed keeps a one-pixel region, and a seed on a line joins the pixels it touches.
    ImageProcessor seeded(texture);
    EXPECT_EQ(seeded.FindContinuousPixels(0, 2).size(), 1u);
    // The seed (1, 1) lies on a line, yet it counts: itself, the two pixels below and the six to
    // the right make 9. Its other two neighbours are lines.
    EXPECT_EQ(seeded.FindContinuousPixels(1, 1).size(), 9u);  // both regions below and right
    EXPECT_EQ(seeded.FindContinuousPixels(1, 1).size(), 1u);  // visited already: only the seed
    // One bit per pixel, highest bit first. In a picture 5 wide, (1, 1) has index 1 * 5 + 1 = 6,
    // so its bit is the top one moved six places down.
    EXPECT_EQ(seeded.GetBitmaskMask(0, 0), 0x80000000u);
    EXPECT_EQ(seeded.GetBitmaskMask(1, 1), 0x80000000u >> 6);
}

TEST(SplitTexture, keeps_alpha_above_the_threshold_and_gives_nothing_for_a_seed_outside) {
    auto& texture = Picture({"...", "..."});
    // An alpha equal to the threshold, which must not count as above it.
    texture.pixels().SetPixel(1, 0, {255, 255, 255, 254});
    SplitTexture splitter(texture, 254);
    EXPECT_FALSE(splitter.IsValid(1));
    // The five other pixels still join through the top row, so the gap at the bottom does not
    // split them in two.
    EXPECT_EQ(splitter.AutoSplit().size(), 1u);
    // -1 and 3 are the first columns past either edge of a picture 3 wide.
    EXPECT_TRUE(splitter.Split(-1, 0).empty());
    EXPECT_TRUE(splitter.Split(3, 0).empty());
}

TEST(FilterTexture, keeps_pixels_strictly_inside_the_tolerance) {
    struct Case {
        Color32 pixel;
        bool kept;
    } cases[] = {
        {{99, 99, 99, 255}, true}, {{100, 0, 0, 255}, false}, {{0, 0, 0, 156}, true},
        {{0, 0, 0, 155}, false},   {{56, 56, 56, 255}, true},
    };
    // Each channel is judged alone against black: (99, 99, 99) is kept because no channel is 100
    // or more away, although the three differences together are far larger. Alpha counts too: 255
    // - 156 = 99 is kept, 255 - 155 = 100 is not.
    for (const Case& c : cases) {
        EXPECT_EQ(FilterTexture::Keeps(c.pixel, {0, 0, 0, 255}, 100), c.kept)
            << int(c.pixel.r) << " " << int(c.pixel.a);
    }
    // The same limit measured from white: 255 - 56 = 199 lies inside 200, while a single channel
    // at 55 gives exactly 200 and drops the pixel.
    EXPECT_TRUE(FilterTexture::Keeps({56, 56, 56, 255}, {255, 255, 255, 255}, 200));
    EXPECT_FALSE(FilterTexture::Keeps({55, 56, 56, 255}, {255, 255, 255, 255}, 200));
    engine::testing::World world;
    auto& texture = Picture({"#.", " ."});
    FilterTexture filter(texture, {0, 0, 0, 255}, 100);
    EXPECT_EQ(filter.GetTexture()->image().GetPixel(0, 1), BLACK);
    // The white pixel is too far from black and becomes fully transparent; the kept one retains
    // its colour.
    EXPECT_EQ(filter.GetTexture()->image().GetPixel(1, 1), CLEAR);
    filter.Dispose();
    EXPECT_EQ(filter.GetTexture(), nullptr);
}

TEST(TexturePixels, world_to_pixel_rounds_half_to_even_and_survives_zero_width) {
    struct Case {
        float x;
        int column;
    } cases[] = {{0.0625f, 4}, {0.1875f, 6}, {0.3125f, 6}, {-0.0625f, 4}, {-0.1875f, 2}, {0.0f, 4}};
    // 8 pixels over 1 world unit; offsets of 0.5, 1.5, 2.5 pixels round to even.
    for (const Case& c : cases) {
        // For x = 0.1875 the offset is 1.5 pixels, which rounds to 2 and gives column 4 + 2 = 6.
        // Rounding halves upwards would send 0.0625 to column 5 instead of 4.
        EXPECT_EQ(TexturePixels::WorldToPixel({c.x, 0}, {0, 0}, 1.0f, 8, 4).x, c.column) << c.x;
    }
    // No scale can be worked out from a width of zero or NaN, so the answer is the middle of the
    // 10 by 4 picture whatever the point is.
    EXPECT_EQ(TexturePixels::WorldToPixel({3, 3}, {0, 0}, 0.0f, 10, 4), (engine::Vector2Int{5, 2}));
    EXPECT_EQ(TexturePixels::WorldToPixel({3, 3}, {0, 0}, std::nanf(""), 10, 4), (engine::Vector2Int{5, 2}));
}

// A camera at 100 screen pixels per world unit, and a 1280x720 screen.
struct ColoringFixture : ::testing::Test {
    engine::testing::World world;
    ColoringFixture() {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        auto& eye = world.Create("Main Camera");
        eye.tag = "MainCamera";
        eye.transform().SetPosition({0, 0, -10});
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 3.6f;
    }
    static engine::Vector2 Screen(engine::Vector2 world) {
        // The world origin lies in the middle of the screen, so (1, 0) lands on (740, 360).
        return {640 + world.x * 100, 360 + world.y * 100};
    }

    std::shared_ptr<engine::Sprite> SpriteOf(engine::Texture2D& texture) {
        auto sprite =
            engine::Sprite::Make(texture, engine::Rect(0, 0, float(texture.width()), float(texture.height())),
                                 {0.5f, 0.5f}, 100.0f);
        // Holds a share of each sprite, because the tests pass only its raw pointer on to the
        // renderers.
        sprites.push_back(sprite);
        return sprite;
    }
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
};

// Four quarters and a fifth strip, split by lines.
const std::vector<std::string> QUARTERS = {
    "..........#..........", "..........#..........", "..........#..........",
    "#####################", "..........#..........", "..........#..........",
    "..........#..........", "#####################", ".....................",
};

TEST_F(ColoringFixture, bucket_fills_paint_every_region_pixel_with_at_most_four_at_once) {
    auto& picture = Picture(QUARTERS);
    auto& object = world.Create("Picture");
    object.AddComponent<engine::SpriteRenderer>().SetSprite(SpriteOf(picture).get());
    // The single surface that ColoringManager paints on: a child with the same sprite and a
    // PaintManager, in place before the manager's first frame.
    auto& board = world.Create("PaintBoard");
    board.transform().SetParent(&object.transform(), false);
    board.AddComponent<engine::SpriteRenderer>().SetSprite(SpriteOf(picture).get());
    board.AddComponent<libs::paint::PaintManager>();
    auto& manager = object.AddComponent<ColoringManager>();
    manager._isBucketColoring = true;
    manager.FillDuration = 0.2f;
    manager.CurrentBrushData.BrushColor = {1, 0, 0, 1};
    world.Frame(2);
    ASSERT_EQ(manager.maskDataList().size(), 5u);

    // One pixel from each of the five areas: the strip at the bottom, then the lower left, lower
    // right, upper left and upper right quarters.
    const engine::Vector2Int touches[] = {{0, 0}, {2, 3}, {18, 3}, {2, 7}, {18, 7}};
    for (auto t : touches) manager.StartRoutine(manager.BucketColor(t));
    // No frame has run since the routines were started, so each fill has to claim its area before
    // its first wait. Otherwise the fifth would slip in as well.
    EXPECT_EQ(manager.activeBucketFillIndices().size(), 4u);
    world.Seconds(1.0f);
    EXPECT_TRUE(manager.activeBucketFillIndices().empty());
    const auto& regions = manager.maskDataList();
    int red = 0;
    for (const MaskData& region : regions) {
        // Both start true and each pixel clears one of them: a red pixel rules out none, any other
        // colour rules out all. If both end up false the area is only partly filled, which must
        // not happen.
        bool all = true, none = true;
        for (int i : region.WhitePixelsList) {
            const Color32 p = manager.currentTexture()->image().Pixels32()[static_cast<size_t>(i)];
            (p == Color32{255, 0, 0, 255} ? none : all) = false;
        }
        EXPECT_TRUE(all || none) << region.MaskIndex;
        red += all ? 1 : 0;
    }
    EXPECT_EQ(red, 4);  // the fifth touch came while four fills ran
    // Lines are never painted.
    EXPECT_EQ(manager.currentTexture()->image().GetPixel(10, 3), BLACK);
    // The upper right quarter was the fifth touch. It was dropped, not queued, so it is still
    // white after the others have finished.
    EXPECT_EQ(manager.currentTexture()->image().GetPixel(18, 7), WHITE);
}

TEST_F(ColoringFixture, deactivation_ends_running_fills_and_builds_cleanly) {
    auto& picture = Picture(QUARTERS);
    auto& object = world.Create("Picture");
    object.AddComponent<engine::SpriteRenderer>().SetSprite(SpriteOf(picture).get());
    auto& board = world.Create("PaintBoard");
    board.transform().SetParent(&object.transform(), false);
    board.AddComponent<engine::SpriteRenderer>().SetSprite(SpriteOf(picture).get());
    board.AddComponent<libs::paint::PaintManager>();
    auto& manager = object.AddComponent<ColoringManager>();
    manager._isBucketColoring = true;
    // Long enough for the fill to be still running when the object is switched off.
    manager.FillDuration = 5.0f;
    world.Frame(2);
    manager.StartRoutine(manager.BucketColor({2, 3}));
    world.Frame(3);
    ASSERT_EQ(manager.activeBucketFillIndices().size(), 1u);
    object.SetActive(false);
    // Checked before any frame runs: deactivation itself has to release the claimed areas, as the
    // stopped routine can no longer do it.
    EXPECT_TRUE(manager.activeBucketFillIndices().empty());
    world.Frame(2);
    // Only PaintBoard may be left. Two frames have passed, so an object whose removal waits for
    // the end of a frame is gone too.
    EXPECT_EQ(object.transform().childCount(), 1);  // the fill's copy is gone
    object.SetActive(true);
    // The interrupted area can be filled again; a claim left behind would block it for good.
    manager.StartRoutine(manager.BucketColor({2, 3}));
    EXPECT_EQ(manager.activeBucketFillIndices().size(), 1u);

    auto& other = world.Create("Multi");
    other.AddComponent<engine::SpriteRenderer>().SetSprite(SpriteOf(picture).get());
    auto& multi = other.AddComponent<ColoringMultipleSprites>();
    world.Frame(2);
    // The build needs more than two frames, which gives the test a moment to interrupt it.
    ASSERT_TRUE(multi.Loading());
    other.SetActive(false);
    EXPECT_FALSE(multi.Loading());
    other.SetActive(true);
    // The build is started again by hand. It must not take the interrupted attempt for one still
    // in progress, and twenty frames are ample for it.
    multi.Initialize();
    world.Frame(20);
    EXPECT_TRUE(multi.Loaded());
}

TEST_F(ColoringFixture, a_fill_that_cannot_grow_stamps_once_at_full_size_and_ends) {
    auto& picture = Picture({"#.#", "###"});
    auto& object = world.Create("Picture");
    object.AddComponent<engine::SpriteRenderer>().SetSprite(SpriteOf(picture).get());
    auto& board = world.Create("PaintBoard");
    board.transform().SetParent(&object.transform(), false);
    board.AddComponent<engine::SpriteRenderer>().SetSprite(SpriteOf(picture).get());
    board.AddComponent<libs::paint::PaintManager>();
    auto& manager = object.AddComponent<ColoringManager>();
    manager._isBucketColoring = true;
    // A fixed point is needed because the automatic search drops areas of a single pixel, while a
    // given seed keeps them.
    manager.UseFixedPoints = true;
    manager.Points = {{0.0f, 0.005f}};  // pixel (1, 1), a one-pixel region
    // With no time to grow in and an area of one pixel there is no range of sizes to step through,
    // so the fill has to finish without dividing by either.
    manager.FillDuration = 0.0f;
    manager.CurrentBrushData.BrushColor = {0, 0, 1, 1};
    world.Frame(2);
    ASSERT_EQ(manager.maskDataList().size(), 1u);
    manager.StartRoutine(manager.BucketColor({1, 1}));
    world.Frame(4);
    EXPECT_TRUE(manager.activeBucketFillIndices().empty());
    // Ending early must not mean painting nothing: the pixel gets the full colour.
    EXPECT_EQ(manager.currentTexture()->image().GetPixel(1, 1), (Color32{0, 0, 255, 255}));
}

TEST_F(ColoringFixture, masks_cover_the_region_box_plus_five_pixels_around_its_centre) {
    auto& object = world.Create("Picture");
    auto& picture = object.AddComponent<ColoringMultipleSprites>();
    auto& source = Picture({"..........", ".........."});
    engine::Vector2Int centre;
    // In a picture 10 wide these indices are (0, 0), (1, 0), (2, 0), (0, 1) and (1, 1): a box from
    // column 0 to 2 and row 0 to 1.
    engine::Texture2D& mask = picture.CreateMaskTexture({0, 1, 2, 10, 11}, source, {}, centre);
    // The mask measures the difference of the edges plus five on both sides: 2 - 0 + 10 = 12 wide
    // and 1 - 0 + 10 = 11 high. The centre is halved in whole numbers, so (0 + 1) / 2 gives row 0.
    EXPECT_EQ(mask.width(), 12);
    EXPECT_EQ(mask.height(), 11);
    EXPECT_EQ(centre, (engine::Vector2Int{1, 0}));
    EXPECT_EQ(picture.paddings().back(), (engine::Vector2Int{-5, -5}));
    // Subtracting the padding of -5 moves picture pixel (0, 0) to (5, 5) and (2, 0) to (7, 5). (2,
    // 1) is not in the list, so (7, 6) stays clear although it lies inside the box.
    EXPECT_EQ(mask.image().GetPixel(5, 5), WHITE);
    EXPECT_EQ(mask.image().GetPixel(7, 5), WHITE);
    EXPECT_EQ(mask.image().GetPixel(7, 6), CLEAR);
    EXPECT_EQ(mask.image().GetPixel(4, 5), CLEAR);
}

struct SaveFixture : ColoringFixture {
    // Two white areas of 3 by 2 pixels, in columns 2 to 4 and 6 to 8, framed by lines, with a
    // transparent column at the left. The base fixture is constructed first, so the World already
    // exists when this texture is made.
    engine::Texture2D& picture = Picture({
        " #########",
        " #...#...#",
        " #...#...#",
        " #########",
    });

    // Each call adds another picture object with the same sprite. Two calls with the same id
    // therefore act like a painting that is closed and opened again.
    ColoringMultipleSprites& Build(const std::string& id) {
        auto& object = world.Create("Picture");
        object.AddComponent<engine::SpriteRenderer>().SetSprite(SpriteOf(picture).get());
        auto& multi = object.AddComponent<ColoringMultipleSprites>();
        multi.UniqueId = id;
        world.Frame(8);
        return multi;
    }
    std::string SavePath(const std::string& id) const {
        // The folder is named after the texture, "pic", and the file after the id, so pictures
        // with different ids do not share a save.
        return engine::Application::persistentDataPath() + "/SaveFiles/pic/" + id + ".png";
    }
};

TEST_F(SaveFixture, a_saved_painting_is_restored_and_translucent_pixels_stay_transparent) {
    auto& first = Build("one");
    ASSERT_TRUE(first.Loaded());
    ASSERT_EQ(first.paintManagerReferences().size(), 2u);
    EXPECT_TRUE(world.LogContains("Save file not found"));
    // Part 0 painted red, but one pixel only half opaque; part 1 left white.
    libs::paint::PaintManager* part0 = first.paintManagerReferences()[0].get();
    engine::Image& layer = part0->layerTexture()->pixels();
    for (int y = 0; y < layer.Height(); ++y) {
        for (int x = 0; x < layer.Width(); ++x) {
            // Only the area itself is opaque; the margin of the mask stays transparent and must
            // not be painted.
            if (layer.GetPixel(x, y).a == 255) layer.SetPixel(x, y, {255, 0, 0, 255});
        }
    }
    // The area starts at (2, 1), so its padding is (-3, -4) and picture pixel (2, 1) becomes layer
    // pixel (5, 5).
    const engine::Vector2Int o = first.paddings()[0];
    layer.SetPixel(2 - o.x, 1 - o.y, {255, 0, 0, 128});  // picture pixel (2, 1)
    first.SaveTexture();
    // Saving takes more than the call itself, so the file is looked for only after some frames.
    world.Frame(4);
    ASSERT_TRUE(world.LogContains("File saved at: " + SavePath("one")));
    auto saved = engine::ImageCodec::ReadImageFile(SavePath("one"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetPixel(3, 2), (Color32{255, 0, 0, 255}));
    // Half opaque paint is saved as fully transparent, not blended with the picture below it.
    EXPECT_EQ(saved->GetPixel(2, 1), CLEAR);
    EXPECT_EQ(saved->GetPixel(7, 2), WHITE);
    // Lines are not part of any layer, so the save must add them from the picture; the transparent
    // left column stays transparent.
    EXPECT_EQ(saved->GetPixel(1, 0), BLACK);
    EXPECT_EQ(saved->GetPixel(0, 0), CLEAR);

    auto& second = Build("one");
    ASSERT_TRUE(second.Loaded());
    EXPECT_TRUE(world.LogContains("Save file found at " + SavePath("one")));
    const engine::Texture2D* mask0 = second.maskTextureReferences()[0].get();
    const engine::Vector2Int o2 = second.paddings()[0];
    // The saved colours come back in the mask that the part is built from. The padding is read
    // again from the second picture rather than taken over from the first.
    EXPECT_EQ(mask0->image().GetPixel(3 - o2.x, 2 - o2.y), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(mask0->image().GetPixel(2 - o2.x, 1 - o2.y), CLEAR);
    const engine::Texture2D* mask1 = second.maskTextureReferences()[1].get();
    const engine::Vector2Int o3 = second.paddings()[1];
    EXPECT_EQ(mask1->image().GetPixel(7 - o3.x, 2 - o3.y), WHITE);
}

TEST_F(SaveFixture, a_brush_stroke_paints_only_the_part_it_began_on) {
    auto& events = world.Create("EventSystem");
    events.AddComponent<engine::EventSystem>();
    events.AddComponent<engine::PointerInputModule>();
    // -1 sets every bit of the mask, so the raycaster sees all layers.
    engine::Camera::main()->gameObject().AddComponent<engine::Physics2DRaycaster>().eventMask = -1;
    // Two parts of 29 x 30 pixels either side of a two-pixel line; big enough for their colliders.
    std::vector<std::string> rows(30, std::string(29, '.') + "##" + std::string(29, '.'));
    // 29 + 2 + 29 = 60 columns by 30 rows, centred on the screen at one screen pixel per picture
    // pixel. Its lower left corner therefore lies at 640 - 30 = 610 and 360 - 15 = 345.
    auto& wide = Picture(rows);
    auto& object = world.Create("Picture");
    object.AddComponent<engine::SpriteRenderer>().SetSprite(SpriteOf(wide).get());
    auto& multi = object.AddComponent<ColoringMultipleSprites>();
    world.Frame(8);
    ASSERT_TRUE(multi.Loaded());
    ASSERT_EQ(multi.paintManagerReferences().size(), 2u);
    multi.CurrentBrushData.BrushColor = {0, 0, 1, 1};
    multi.CurrentBrushData.BrushSize = 0.01f;  // one picture pixel at 100 pixels per unit
    int downs = 0;
    multi.OnPointerDown.AddListener([&downs](libs::paint::PaintManager*) { ++downs; });
    // Picture pixel (x, y) lies under screen point (610 + x, 345 + y).
    auto screen = [](float x, float y) { return engine::Vector2{610.5f + x, 345.5f + y}; };
    engine::Input::PointerDown(screen(20, 15));
    world.Frame();
    // The stroke begins in part 0, crosses the line at columns 29 and 30 and ends in part 1. Each
    // move gets a frame of its own, so the input module sees every step.
    for (float x = 22; x <= 40; x += 2) {
        engine::Input::PointerMove(screen(x, 15));
        world.Frame();
    }
    engine::Input::PointerUp(screen(40, 15));
    world.Frame(2);
    // Entering the second part while the button is held must not count as a new touch.
    EXPECT_EQ(downs, 1);
    auto painted = [&](int part, int x, int y) {
        const engine::Vector2Int o = multi.paddings()[static_cast<size_t>(part)];
        return multi.paintManagerReferences()[static_cast<size_t>(part)]->layerTexture()->image().GetPixel(
            x - o.x, y - o.y);
    };
    EXPECT_EQ(painted(0, 20, 15), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(painted(0, 26, 15), (Color32{0, 0, 255, 255}));
    // Three pixels below the stroke: white here shows that the brush is as thin as it was set.
    EXPECT_EQ(painted(0, 26, 12), WHITE);
    EXPECT_EQ(painted(1, 35, 15), WHITE);  // the stroke went on, but part 1 takes no paint from it
    // After the release the part no longer listens to input, so the next stroke has to choose its
    // part anew.
    EXPECT_FALSE(multi.paintManagerReferences()[0]->input().processInput);
}

TEST_F(SaveFixture, editor_mode_loads_prepared_masks_onto_the_prepared_parts) {
    // A picture split at run time supplies both the masks to store and the values to compare with.
    auto& runtime = Build("editor");
    ASSERT_EQ(runtime.maskTextureReferences().size(), 2u);
    const std::string previous = engine::Application::dataPath();
    const std::string data = world.persistentPath() + "/data";
    std::filesystem::create_directories(data + "/resources/pic");
    engine::Application::SetDataPath(data);
    auto& object = world.Create("Prepared");
    object.transform().SetPosition({0, 0, 0});
    for (int i = 0; i < 2; ++i) {
        const auto png = engine::ImageCodec::EncodePng(runtime.maskTextureReferences()[i]->image());
        // Prepared masks are looked up by texture name and part index, pic_0 and pic_1, in a
        // folder of the same name under the data path.
        ASSERT_TRUE(
            engine::Files::WriteAllBytes(data + "/resources/pic/pic_" + std::to_string(i) + ".png", *png));
        auto& part = world.Create("Part_" + std::to_string(i));
        part.transform().SetParent(&object.transform(), false);
        // Nothing but the position tells where a prepared mask belongs in the picture, so it is
        // copied from the matching run-time part.
        part.transform().SetLocalPosition(runtime.transform().GetChild(i).localPosition());
    }
    // Comes after the parts, because parts are found by child index and the border must not take
    // one of their places.
    world.Create("Border").transform().SetParent(&object.transform(), false);
    object.AddComponent<engine::SpriteRenderer>().SetSprite(SpriteOf(picture).get());
    auto& prepared = object.AddComponent<ColoringMultipleSprites>();
    prepared.TextureSplitMode = ColoringMultipleSprites::SplitMode::Editor;
    prepared.UniqueId = "prepared";
    world.Frame(8);
    // The data path is shared by the whole program, so it is put back before the asserts below can
    // leave the test.
    engine::Application::SetDataPath(previous);
    ASSERT_TRUE(prepared.Loaded());
    EXPECT_EQ(object.transform().childCount(), 3);  // no new parts, no new border
    ASSERT_EQ(prepared.paddings().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // Worked out from the mask and the part's position, not stored anywhere; equal values mean
        // that loading and saving address the same pixels as in run-time mode.
        EXPECT_EQ(prepared.paddings()[i], runtime.paddings()[i]) << i;
        EXPECT_TRUE(prepared.paintManagerReferences()[i]->initialized()) << i;
        EXPECT_EQ(&prepared.paintManagerReferences()[i]->gameObject(),
                  &object.transform().GetChild(i).gameObject());
    }
}

TEST_F(SaveFixture, a_save_file_of_another_size_or_broken_is_ignored) {
    const std::string folder = engine::Application::persistentDataPath() + "/SaveFiles/pic";
    std::filesystem::create_directories(folder);
    // 3 by 3 against a picture of 10 by 4: a valid image whose pixels cannot be matched to the
    // areas.
    auto small =
        engine::ImageCodec::EncodePng(engine::Image(3, 3, engine::ImageFormat::RGBA32, {255, 0, 0, 255}));
    ASSERT_TRUE(engine::Files::WriteAllBytes(SavePath("small"), *small));
    const std::vector<uint8_t> junk{1, 2, 3};
    ASSERT_TRUE(engine::Files::WriteAllBytes(SavePath("junk"), junk));
    for (const char* id : {"small", "junk"}) {
        // Without this the second case could pass on the message left by the first.
        world.ClearLog();
        auto& multi = Build(id);
        ASSERT_TRUE(multi.Loaded()) << id;
        EXPECT_TRUE(world.LogContains("ignored")) << id;
        const engine::Vector2Int o = multi.paddings()[0];
        // The part must look as if there had been no file: the red of the small image may not show
        // up.
        EXPECT_EQ(multi.maskTextureReferences()[0]->image().GetPixel(3 - o.x, 2 - o.y), WHITE) << id;
    }
}

TEST_F(SaveFixture, unsafe_ids_never_reach_the_file_system) {
    // As part of a path this id would climb out of the picture's folder. Loading and saving both
    // build their path from it, so both are checked.
    auto& multi = Build("../escape");
    EXPECT_TRUE(world.LogContains("no safe save path"));
    multi.SaveTexture();
    // The same wait after which an accepted id has its file written, so a missing message is not
    // just a late one.
    world.Frame(4);
    EXPECT_FALSE(world.LogContains("File saved at"));
}

TEST_F(ColoringFixture, a_fixed_point_outside_the_picture_still_makes_its_part) {
    auto& picture = Picture({"..#..", "..#.."});
    auto& object = world.Create("Picture");
    object.AddComponent<engine::SpriteRenderer>().SetSprite(SpriteOf(picture).get());
    auto& multi = object.AddComponent<ColoringMultipleSprites>();
    multi.UseFixedPoints = true;
    // The first and last points lie left and right of the line, two pixels from the centre; the
    // middle one is far outside.
    multi.Points = {{-0.02f, 0.0f}, {5.0f, 5.0f}, {0.02f, 0.0f}};
    world.Frame(12);
    ASSERT_TRUE(multi.Loaded());
    ASSERT_EQ(multi.paintManagerReferences().size(), 3u);
    EXPECT_TRUE(world.LogContains("lies outside the picture"));
    // The part for the outside point keeps its place, so the last point still gets index 2.
    // Leaving it out would shift later parts and break callers that match parts to points by
    // index.
    EXPECT_EQ(object.transform().GetChild(2).gameObject().name, "Part_2");
}

}  // namespace
