/*
 * Pins down how an image stores, copies, scales and shrinks its pixels. The tests set a few pixels
 * by hand and compare exact colours, with rows counted from the bottom and pixel (x, y) stored at
 * index x + y * width. Pixels that were not written read as transparent black, which is how
 * clipped areas show up.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Image, PixelsIndexFromTheBottomRowAndIgnoreOutOfRange) {
    Image image(3, 2);
    image.SetPixel(2, 1, {10, 20, 30, 40});
    image.SetPixel(3, 0, {1, 1, 1, 1});  // outside: ignored
    image.SetPixel(-1, 0, {1, 1, 1, 1});
    EXPECT_EQ(image.Pixels32()[2 + 1 * 3], Color32(10, 20, 30, 40));
    EXPECT_EQ(image.GetPixel(2, 1), Color32(10, 20, 30, 40));
    EXPECT_EQ(image.GetPixel(5, 5), Color32(0, 0, 0, 0));
    EXPECT_EQ(image.GetPixel(0, 0), Color32(0, 0, 0, 0));
}

TEST(Image, OneChannelImagesReadAsCoverageAndKeepRedOnWrite) {
    Image mask(2, 2, ImageFormat::R8);
    mask.SetPixel(1, 0, {200, 7, 7, 7});
    EXPECT_EQ(mask.Pixels8()[1], 200);
    EXPECT_EQ(mask.GetPixel(1, 0), Color32(200, 200, 200, 200));
    EXPECT_EQ(mask.Converted(ImageFormat::RGBA32).GetPixel(1, 0), Color32(200, 200, 200, 200));
}

TEST(Image, CopyRegionClipsAgainstBothImages) {
    Image source(4, 4, ImageFormat::RGBA32, {255, 0, 0, 255});
    Image target(4, 4);
    // Starts outside the source on the left and runs off the target on the right.
    target.CopyRegion(source, -1, 0, 4, 2, 2, 1);
    EXPECT_EQ(target.GetPixel(2, 1), Color32(0, 0, 0, 0));  // came from source x = -1: nothing
    // Source x runs from -1 to 2 and target x from 2 to 5, so one column is left: source x 0 lands
    // on target x 3, in rows 1 and 2.
    EXPECT_EQ(target.GetPixel(3, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(target.GetPixel(3, 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(target.GetPixel(3, 3), Color32(0, 0, 0, 0));
    EXPECT_EQ(target.GetPixel(1, 1), Color32(0, 0, 0, 0));
}

TEST(Image, ResizeIsBilinearAndSameSizeIsExact) {
    Image image(2, 1);
    image.SetPixel(0, 0, {0, 0, 0, 255});
    image.SetPixel(1, 0, {200, 100, 0, 255});
    Image same = image.Resized(2, 1);
    EXPECT_EQ(same.GetPixel(1, 0), Color32(200, 100, 0, 255));

    // Pixel centres map to source position (x + 0.5) / 2 - 0.5. Target x 1 gives 0.25, so red is
    // 200 * 0.25 = 50; x 2 gives 0.75 and 150.
    Image wide = image.Resized(4, 1);
    EXPECT_EQ(wide.GetPixel(0, 0), Color32(0, 0, 0, 255));  // edge texels clamp
    EXPECT_EQ(wide.GetPixel(1, 0), Color32(50, 25, 0, 255));
    EXPECT_EQ(wide.GetPixel(2, 0), Color32(150, 75, 0, 255));
    EXPECT_EQ(wide.GetPixel(3, 0), Color32(200, 100, 0, 255));
}

TEST(Image, MipChainBoxFiltersDownToOnePixel) {
    Image image(4, 2);
    image.Fill({0, 0, 0, 0});
    image.SetPixel(0, 0, {200, 40, 0, 255});
    image.SetPixel(1, 1, {200, 40, 0, 255});
    image.GenerateMips();
    ASSERT_EQ(image.MipCount(), 3);  // 4x2, 2x1, 1x1
    EXPECT_EQ(image.Mip(1).Width(), 2);
    EXPECT_EQ(image.Mip(1).Height(), 1);
    // The 2x2 block is averaged and rounded: red is (200 + 200) / 4 = 100 and alpha is 510 / 4 =
    // 127.5, stored as 128.
    EXPECT_EQ(image.Mip(1).GetPixel(0, 0), Color32(100, 20, 0, 128));
    EXPECT_EQ(image.Mip(1).GetPixel(1, 0), Color32(0, 0, 0, 0));
    EXPECT_EQ(image.Mip(2).GetPixel(0, 0), Color32(50, 10, 0, 64));
    EXPECT_EQ(&image.Mip(9), &image.Mip(2));  // past the end: the last level
}

TEST(Image, OddSidesMipWithoutReadingPastTheEdge) {
    Image image(3, 3, ImageFormat::R8, {90, 0, 0, 0});
    // Sides halve rounding down, 3 to 1. The image is uniform, so a zero read from outside would
    // pull the average below 90.
    image.GenerateMips();
    ASSERT_EQ(image.MipCount(), 2);
    EXPECT_EQ(image.Mip(1).GetPixel(0, 0).r, 90);
}

}  // namespace
}  // namespace engine
