/*
 * Replays the shape templates stored on disk through the sampling, input and painting code. Load
 * turns a template's JSON into strokes under the fixture's container, has the fixture build the
 * painter and input, and compares the fresh sampling with the stored one. The first test then
 * drags a pointer along the sampled points until the shape reports completion, while the second
 * checks the demo's step indices against the sun shape. Both need Load to have filled SegmentsData
 * before they read it.
 */
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "app/tracing/Demo/TraceDemo.h"
#include "app/tracing/MathHelper.h"
#include "tests/app/tracing/TracingFixture.h"

namespace tracing_test {
namespace {

// at() throws on a missing element, so a malformed vector stops the test instead of yielding a
// zero.
Vector3 V(const nlohmann::json& a) {
    return {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()};
}

// The strokes of a bundled shape template, rebuilt under the fixture's container.
struct BundledShape : TracingWorld {
    // Returns void because gtest's ASSERT macros leave the enclosing function with a plain return.
    // Strokes are added in template order, which lets stored segment i be compared with the
    // container's segment i.
    void Load(const std::filesystem::path& file) {
        std::ifstream in(file);
        const nlohmann::json root = nlohmann::json::parse(in);
        for (const auto& child : root.at("children")) {
            if (child.at("name") != "Shape") continue;
            const auto& position = child.at("transform").at("position");
            // Sampling places points under the container's transform, so the position has to be
            // set before MakePainterAndInput samples below.
            shape->transform().SetPosition(V(position));
            for (const auto& stroke : child.at("children")) {
                const auto& c = stroke.at("components").at(0);
                const auto& f = c.at("fields");
                const std::string type = c.at("type");
                // Stays null for a type that no branch below matches, so the assertion names the
                // unknown type before the pointer is used.
                TraceCurve::Geometry* g = nullptr;
                if (type == "TraceCurve.Line")
                    g = &AddStroke<TraceCurve::Line>(V(f.at("Start")), V(f.at("End")));
                if (type == "TraceCurve.Dot")
                    g = &AddStroke<TraceCurve::Dot>(V(f.at("Start")), V(f.at("End")));
                if (type == "TraceCurve.Curve") {
                    auto& curve = AddStroke<TraceCurve::Curve>(V(f.at("Start")), V(f.at("End")));
                    // AddStroke sets just the two ends and the continue flag, so the tangents must
                    // be filled in before sampling.
                    curve.StartTangent = V(f.at("StartTangent"));
                    curve.EndTangent = V(f.at("EndTangent"));
                    g = &curve;
                }
                ASSERT_NE(g, nullptr) << file << ": " << type;
                g->ShouldContinue = f.at("ShouldContinue").get<bool>();
            }
            // The sampling stored with the template matches the container's own.
            MakePainterAndInput();
            // Point counts are compared, not coordinates.
            const auto& stored = child.at("components").at(0).at("fields").at("SegmentsData");
            ASSERT_EQ(stored.size(), container->SegmentsData.size()) << file;
            for (size_t i = 0; i < stored.size(); ++i)
                EXPECT_EQ(stored[i].at("Points").size(), container->SegmentsData[i].Points.size()) << file;
        }
    }
};

TEST(BundledShapes, EveryBundledShapeHasNoZeroLengthSegmentAndTracesToItsEnd) {
    const auto folder =
        std::filesystem::path(engine::testing::World::SourceDataPath()) / "games" / "TraceShapes";
    int shapes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".template") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++shapes;
        // A fresh world per shape, one at a time.
        struct One : BundledShape {
            // gtest declares TestBody pure virtual, so an empty body is needed to create the
            // fixture by hand.
            void TestBody() override {}
        } one;
        one.Load(entry.path());
        for (const auto& data : one.container->SegmentsData) {
            // A dot's two points coincide by design and it completes on the press, so the length
            // rule does not apply to it.
            if (data.Object->CurveType() == TraceCurve::Geometry::Type::Dot) continue;
            for (size_t i = 1; i < data.Points.size(); ++i)
                EXPECT_GT(TraceCurve::MathHelper::Distance2D(data.Points[i - 1], data.Points[i]), 0.001f)
                    << "a zero-length segment cannot be passed by dragging";
        }
        one.world.Frame();
        // Drag along every run of continuing strokes, pressing again at each fresh stroke.
        const auto& segments = one.container->SegmentsData;
        for (size_t s = 0; s < segments.size(); ++s) {
            const auto& points = segments[s].Points;
            // A stroke that does not continue needs its own press, and the pointer must be up
            // first. Stroke 0 has no earlier press to release.
            if (!segments[s].Object->ShouldContinue) {
                if (s > 0) one.Release(one.BrushAt());
                one.Press({points[0].x, points[0].y});
            }
            for (size_t i = 1; i < points.size(); ++i) one.MoveTo({points[i].x, points[i].y});
            const Vector3 end = points.back(), before = points[points.size() - 2];
            // Overshoots the end by a fifth of the last sample gap, so the pointer clearly passes
            // it: from (0, 0) to (1, 0) it goes on to (1.2, 0). For a dot both points are equal
            // and the move stays in place.
            one.MoveTo({end.x + (end.x - before.x) * 0.2f, end.y + (end.y - before.y) * 0.2f});
        }
        one.Release(one.BrushAt());
        EXPECT_TRUE(one.input->Finished());
        ASSERT_FALSE(one.events.empty());
        // Releasing after completion adds no cancel, so the completion event, carrying the last
        // stroke's index, is still the last one.
        EXPECT_EQ(one.events.back(), "all:" + std::to_string(segments.size() - 1));
    }
    // An empty or misplaced set of templates would otherwise pass, since the loop would check
    // nothing.
    EXPECT_GE(shapes, 13) << "the digits 0-9 and a few letters and figures";
}

TEST_F(BundledShape, TheDemoStepsStayWithinTheSunsStrokes) {
    Load(std::filesystem::path(engine::testing::World::SourceDataPath()) / "games" / "TraceShapes" /
         "TraceSun.template");
    const TraceCurve::Demo::TraceDemo demo;
    // Stroke indices run from 0 to 33, which is the bound the steps are held to.
    ASSERT_EQ(int(container->SegmentsData.size()), 34);
    for (int step : demo.geometrySteps) EXPECT_LT(step, 34);
}

}  // namespace
}  // namespace tracing_test
