// The cost of one more point on a stroke of N points: the line is re-smoothed whole (8 samples a
// segment), so a stroke costs O(N^2) in all. The peer sets the same raw points on the line.
// Reported: ns per added point and smoothed_over_raw (lower is better).
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <vector>

#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/StrokeLine.h"
#include "bench/NanosPerIteration.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/testing/World.h"

namespace {
using YolBase::GameTemplates::PathTracingGame::Scripts::StrokeLine;

std::map<int64_t, double> rawNanos;

std::vector<engine::Vector3> Wiggle(int count) {
    std::vector<engine::Vector3> points;
    for (int i = 0; i < count; ++i) points.push_back({float(i) * 0.15f, std::sin(float(i) * 0.3f), 0.0f});
    return points;
}

void BM_RawPointsOnLine(benchmark::State& state) {
    engine::testing::World world;
    auto& line = world.Create("Line").AddComponent<engine::LineRenderer>();
    std::vector<engine::Vector3> points = Wiggle(int(state.range(0)));
    rawNanos[state.range(0)] = bench::NanosPerIteration(state, [&] {
        points.push_back(points.back());
        line.SetPositions(points);
        points.pop_back();
        benchmark::DoNotOptimize(line.positionCount());
    });
}

void BM_AddPointResmoothsStroke_LowerIsBetter(benchmark::State& state) {
    engine::testing::World world;
    auto& line = world.Create("Line").AddComponent<engine::LineRenderer>();
    std::vector<engine::Vector3> points = Wiggle(int(state.range(0)));
    float distance = 0.0f;
    const double ours = bench::NanosPerIteration(state, [&] {
        StrokeLine::AddPoint(points, distance, &line, points.back() + engine::Vector3(0.15f, 0.0f, 0.0f));
        points.pop_back();
        benchmark::DoNotOptimize(line.positionCount());
    });
    const double raw = rawNanos[state.range(0)];
    if (raw > 0) state.counters["smoothed_over_raw"] = ours / raw;
}

BENCHMARK(BM_RawPointsOnLine)->Arg(100)->Arg(500)->Arg(2000);
BENCHMARK(BM_AddPointResmoothsStroke_LowerIsBetter)->Arg(100)->Arg(500)->Arg(2000);

}  // namespace
