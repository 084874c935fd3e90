#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/scene3d/cutting/MathExtensions.h"
#include "app/scene3d/cutting/MeshExtensions.h"
#include "bench/NanosPerIteration.h"

namespace {

using CuttingGame::Extensions::MathExtensions;
using CuttingGame::Extensions::MeshExtensions;
using CuttingGame::Objects::MeshMaker;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// A 500-point star: every other point pulled in, so half the corners are concave.
std::vector<Vector2> Star() {
    std::vector<Vector2> polygon;
    for (int i = 0; i < 500; ++i) {
        float angle = -float(i) * 2.0f * 3.14159265f / 500.0f;
        float radius = i % 2 ? 0.8f : 1.0f;
        polygon.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return polygon;
}

// A UV sphere of 100 stacks by 100 slices: 20,000 triangles with normals, UVs and tangents.
MeshMaker Sphere() {
    const int stacks = 100, slices = 100;
    MeshMaker mesh;
    for (int i = 0; i <= stacks; ++i) {
        float theta = float(i) * 3.14159265f / float(stacks);
        for (int j = 0; j <= slices; ++j) {
            float phi = float(j) * 2.0f * 3.14159265f / float(slices);
            Vector3 p(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            mesh.AddValues(p, {float(j) / float(slices), float(i) / float(stacks)}, p,
                           Vector4(-std::sin(phi), 0, std::cos(phi), 1));
        }
    }
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            int a = i * (slices + 1) + j, b = a + slices + 1;
            mesh.AddTriangle(a, b, a + 1, 0);
            mesh.AddTriangle(a + 1, b, b + 1, 0);
        }
    return mesh;
}

const engine::Plane BLADE(Vector3(0.3f, 1.0f, 0.2f).normalized(), -0.05f);

double areaNanos = 0;
double classifyNanos = 0;

void BM_PeerSignedAreaOfThePolygon(benchmark::State& state) {
    const auto polygon = Star();
    areaNanos = bench::NanosPerIteration(
        state, [&] { benchmark::DoNotOptimize(MathExtensions::Geometry::GetPolygonSignedArea(polygon)); });
}

void BM_EarClipping500Points_LowerIsBetter(benchmark::State& state) {
    const auto polygon = Star();
    const double ours = bench::NanosPerIteration(state, [&] {
        auto triangles = MathExtensions::Geometry::TriangulateNonConvexPolygonAsync(polygon).Result();
        benchmark::DoNotOptimize(triangles.data());
    });
    if (areaNanos > 0) state.counters["clipping_over_area_pass"] = ours / areaNanos;
}

void BM_PeerClassifyEveryTriangleAgainstThePlane(benchmark::State& state) {
    const MeshMaker sphere = Sphere();
    const auto& triangles = sphere.Submeshes[0];
    classifyNanos = bench::NanosPerIteration(state, [&] {
        int positive = 0;
        for (size_t i = 0; i < triangles.size(); ++i)
            positive += BLADE.GetSide(sphere.Vertices[size_t(triangles[i])]) ? 1 : 0;
        benchmark::DoNotOptimize(positive);
    });
}

// The cut appends its cut points to the source; cutting the same source again after dropping
// them keeps the copy of the whole mesh (the caller's conversion, not the cut) out of the timing.
void DropCutPoints(MeshMaker& source, size_t vertexCount) {
    source.Vertices.resize(vertexCount);
    source.Uvs.resize(vertexCount);
    source.Normals.resize(vertexCount);
    source.Tangents.resize(vertexCount);
}

void BM_PlaneCut20000Triangles_LowerIsBetter(benchmark::State& state) {
    auto source = std::make_shared<MeshMaker>(Sphere());
    const size_t vertexCount = source->Vertices.size();
    const double ours = bench::NanosPerIteration(state, [&] {
        auto pieces = MeshExtensions::CutTaskAsync(source, BLADE, 1).Result();
        benchmark::DoNotOptimize(pieces.first.get());
        DropCutPoints(*source, vertexCount);
    });
    if (classifyNanos > 0) {
        state.counters["cut_over_classify_pass"] = ours / classifyNanos;
        state.counters["goal_cut_over_classify_pass"] = 10;
    }
}

// As the blade cuts: with a token that cancels after a delay (the blade's 5 s; an hour here, so
// that it outlasts the run), so every check also reads the clock.
void BM_PlaneCutWithTheBladesTimedToken(benchmark::State& state) {
    auto source = std::make_shared<MeshMaker>(Sphere());
    const size_t vertexCount = source->Vertices.size();
    engine::CancellationTokenSource timeout(3600 * 1000);
    const double ours = bench::NanosPerIteration(state, [&] {
        auto pieces = MeshExtensions::CutTaskAsync(source, BLADE, 1, timeout.Token()).Result();
        benchmark::DoNotOptimize(pieces.first.get());
        DropCutPoints(*source, vertexCount);
    });
    if (classifyNanos > 0) state.counters["cut_over_classify_pass"] = ours / classifyNanos;
}

// The same cut's body on this thread: shows what the hand-off to a worker costs.
void BM_PlaneCutBodyOnThisThread(benchmark::State& state) {
    MeshMaker source = Sphere();
    const size_t vertexCount = source.Vertices.size();
    const double ours = bench::NanosPerIteration(state, [&] {
        auto pieces = MeshExtensions::CutNow(source, BLADE, 1, {});
        benchmark::DoNotOptimize(pieces.first.get());
        DropCutPoints(source, vertexCount);
    });
    if (classifyNanos > 0) state.counters["body_over_classify_pass"] = ours / classifyNanos;
}

// What handing work to a worker and waiting for it costs by itself.
void BM_EmptyWorkerTaskRoundTrip(benchmark::State& state) {
    const double ours = bench::NanosPerIteration(state, [] { engine::TaskPool::Run([] {}).Wait(); });
    if (classifyNanos > 0) state.counters["round_trip_over_classify_pass"] = ours / classifyNanos;
}

BENCHMARK(BM_PeerSignedAreaOfThePolygon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EarClipping500Points_LowerIsBetter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerClassifyEveryTriangleAgainstThePlane)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaneCut20000Triangles_LowerIsBetter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaneCutWithTheBladesTimedToken)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaneCutBodyOnThisThread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyWorkerTaskRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
