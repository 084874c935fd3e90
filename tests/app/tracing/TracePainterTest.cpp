/*
 * Checks the mask from its creation to its pixels: its size and format, how many stamps a drawn
 * line produces, and which areas a trace reveals. One test uses the stamp renderer alone, with its
 * own material and small texture. The others go through the fixture's painter, where a frame
 * creates the mask, draws queued positions and applies a requested clear.
 */
#include "app/tracing/TraceBrushRenderer.h"
#include "tests/app/tracing/TracingFixture.h"

namespace tracing_test {
namespace {

using Quality = TraceCurve::TracePainter::Quality;

TEST_F(TracingWorld, TheMaskIsTheOneChannelPictureSizeDividedByTheQuality) {
    // High divides by 1, Medium by 2 and Low by 4. Each pass builds a new painter in the same
    // world.
    for (auto [quality, w, h] :
         {std::tuple{Quality::High, 1000, 1000}, {Quality::Medium, 500, 500}, {Quality::Low, 250, 250}}) {
        MakePainterAndInput(quality);
        world.Frame();
        ASSERT_TRUE(painter->RenderTexture);
        EXPECT_EQ(painter->RenderTexture->width(), w);
        EXPECT_EQ(painter->RenderTexture->height(), h);
        EXPECT_EQ(painter->RenderTexture->format, engine::RenderTextureFormat::R8);
    }
}

// DrawLine joins the first and last points directly while DrawLines follows the points between, so
// the two counts differ for a bent run.
struct StampCase {
    int quality;
    std::vector<Vector2> run;  // picture pixels
    int lineStamps;            // DrawLine(first, last)
    int linesStamps;           // DrawLines(run)
};

TEST_F(TracingWorld, StampsArePlacedOnePerMaskPixelOfTravelAndCappedPerCall) {
    auto& brushMaterial = engine::NewObject<engine::Material>("Custom/TraceStamp");
    brushMaterial.SetMainTexture(&Solid(4, 4));
    auto& mask = engine::NewObject<engine::RenderTexture>(64, 64, 0, engine::RenderTextureFormat::R8);
    // The count is the length divided by the quality, with the fraction dropped and at least 1: 10
    // / 4 gives 2 and 3 / 4 gives 1. The bent run measures 14 directly and 10 + 10 = 20 along its
    // points. In the last case both legs exceed the limit alone, yet the total is 16384, so the
    // cap holds for the whole call.
    const StampCase cases[] = {
        {1, {{0, 0}, {10, 0}}, 10, 10},
        {2, {{0, 0}, {10, 0}}, 5, 5},
        {4, {{0, 0}, {10, 0}}, 2, 2},
        {4, {{0, 0}, {3, 0}}, 1, 1},
        {1, {{5, 5}, {5, 5}}, 1, 1},
        {1, {{0, 0}, {10, 0}, {10, 10}}, 14, 20},
        {1, {{0, 0}, {40000, 0}}, 16384, 16384},
        {1, {{0, 0}, {20000, 0}, {20000, 20000}}, 16384, 16384},
    };
    for (const StampCase& c : cases) {
        TraceCurve::TraceBrushRenderer renderer;
        renderer.Init(c.quality, &brushMaterial);
        // The count depends on distance and quality, not on the picture size, so lines far outside
        // these 64 pixels still count in full.
        renderer.SetImage({64, 64});
        renderer.SetTexture(&mask);
        renderer.DrawLine(c.run.front(), c.run.back());
        EXPECT_EQ(renderer.lastStampCount(), c.lineStamps)
            << "quality " << c.quality << ", " << c.run.size() << " points";
        renderer.DrawLines(c.run);
        EXPECT_EQ(renderer.lastStampCount(), c.linesStamps)
            << "quality " << c.quality << ", " << c.run.size() << " points";
        ASSERT_TRUE(renderer.mesh);
        // A stamp is a quad of four vertices. The mesh holds just the latest call's stamps, not
        // those of the DrawLine before it.
        EXPECT_EQ(renderer.mesh->vertexCount(), 4 * c.linesStamps) << "one mesh per run";
    }
}

TEST_F(TracingWorld, TracingRevealsTheMaskAlongThePathOnly) {
    AddStroke({-2, 0, 0}, {2, 0, 0});
    MakePainterAndInput();
    world.Frame();
    Press({-2, 0});
    MoveTo({0, 0});
    const engine::Image& mask = painter->RenderTexture->image();
    // World (x, 0) is picture pixel (500 + 100 x, 500).
    EXPECT_GT(mask.GetPixel(400, 500).r, 128) << "traced";
    EXPECT_EQ(mask.GetPixel(700, 500).r, 0) << "not traced yet";
    EXPECT_EQ(mask.GetPixel(400, 600).r, 0) << "off the path";
    // Filling shows in the mask at once, while clearing waits for a frame.
    painter->Fill();
    EXPECT_EQ(mask.GetPixel(900, 900).r, 255);
    painter->Clear();
    world.Frame();
    EXPECT_EQ(mask.GetPixel(400, 500).r, 0) << "cleared at the next update";
}

TEST_F(TracingWorld, AZeroSizePictureMapsToTheOriginWithoutNaN) {
    MakePainterAndInput();
    // This object has no sprite, so the picture has no size to divide by when a position is
    // mapped.
    painter->TraceObject = &world.Create("Empty").transform();
    world.Frame();
    const Vector2 p = painter->GetDrawPosition({1, 1});
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
    std::vector<Vector2> run{{0, 0}, {1, 1}};
    painter->AddToRenderQueue(run);
    world.Frame();
    // The queue has to be emptied even when there is nothing to draw on, or it would grow without
    // end.
    EXPECT_TRUE(painter->RenderPositionsQueue().empty());
}

}  // namespace
}  // namespace tracing_test
