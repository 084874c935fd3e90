// One frame of 10,000 updating components against a plain loop of 10,000 virtual calls, and the
// Instantiate of a 500-object template.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/host/FrameLoop.h"
#include "engine/testing/World.h"

namespace {
constexpr int COUNT = 10000;

struct Spinner : engine::Behaviour {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

struct Plain {
    virtual ~Plain() = default;
    virtual void Update() = 0;
};
struct PlainSpinner : Plain {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

double plainNanos = 0;

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> items;
    for (int i = 0; i < COUNT; ++i) items.push_back(std::make_unique<PlainSpinner>());
    auto start = std::chrono::steady_clock::now();
    int64_t rounds = 0;
    for (auto _ : state) {
        for (auto& item : items) item->Update();
        benchmark::ClobberMemory();
        ++rounds;
    }
    std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    if (rounds > 0) plainNanos = spent.count() / double(rounds);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    engine::testing::World world;
    for (int i = 0; i < COUNT; ++i) world.Create("Spinner").AddComponent<Spinner>();
    world.Frame();
    auto start = std::chrono::steady_clock::now();
    int64_t rounds = 0;
    for (auto _ : state) {
        world.Frame();
        ++rounds;
    }
    std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    // How many plain virtual loops one engine frame costs (the plain loop runs first).
    if (rounds > 0 && plainNanos > 0)
        state.counters["ratio_to_plain_loop"] = spent.count() / double(rounds) / plainNanos;
    state.counters["goal_ratio_to_plain_loop"] = 1.5;  // at most
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Unit(benchmark::kMicrosecond);

void BM_Instantiate500ObjectTemplate(benchmark::State& state) {
    engine::testing::World world;
    engine::GameObject& root = world.Create("Template");
    for (int i = 0; i < 499; ++i) {
        engine::GameObject& child = world.Create("Part");
        child.transform().SetParent(&root.transform(), false);
        child.AddComponent<Spinner>();
    }
    root.SetActive(false);
    for (auto _ : state) {
        engine::GameObject& clone = engine::Object::Instantiate(root);
        engine::Object::DestroyImmediate(&clone);
    }
}
BENCHMARK(BM_Instantiate500ObjectTemplate)->Unit(benchmark::kMicrosecond);
}  // namespace
