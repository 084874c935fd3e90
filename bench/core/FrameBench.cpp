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
// A hand-written object of the component's size (the engine's bookkeeping stands in for the
// name, id and flags such an object carries ahead of its own field), one allocation each like a
// component: the peer that measures what the frame adds to the calls themselves.
struct SizedSpinner : Plain {
    unsigned char state[sizeof(Spinner) - sizeof(Plain) - sizeof(float)] = {};
    float angle = 0;
    void Update() override { angle += 1.0f; }
};
static_assert(sizeof(SizedSpinner) == sizeof(Spinner));

// Out of line, so that the compiler cannot see the objects' types at the loop and turn the
// virtual calls into inlined adds.
template <class T>
[[gnu::noinline]] std::vector<std::unique_ptr<Plain>> PlainItems() {
    std::vector<std::unique_ptr<Plain>> items;
    for (int i = 0; i < COUNT; ++i) items.push_back(std::make_unique<T>());
    return items;
}

void PlainLoop(std::vector<std::unique_ptr<Plain>>& items) {
    for (auto& item : items) item->Update();
    benchmark::ClobberMemory();
}

// 16-byte objects side by side: the smallest a virtual call can touch.
void BM_PlainVirtualLoop(benchmark::State& state) {
    auto items = PlainItems<PlainSpinner>();
    for (auto _ : state) PlainLoop(items);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoopOfComponentSizedObjects(benchmark::State& state) {
    auto items = PlainItems<SizedSpinner>();
    for (auto _ : state) PlainLoop(items);
}
BENCHMARK(BM_PlainVirtualLoopOfComponentSizedObjects)->Unit(benchmark::kMicrosecond);

// The peers run in every round beside the frame, so the ratios hold while the machine's load
// changes under the run.
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    engine::testing::World world;
    for (int i = 0; i < COUNT; ++i) world.Create("Spinner").AddComponent<Spinner>();
    auto sized = PlainItems<SizedSpinner>();
    auto packed = PlainItems<PlainSpinner>();
    world.Frame();
    Clock::duration frame{}, sizedLoop{}, packedLoop{};
    for (auto _ : state) {
        const auto start = Clock::now();
        world.Frame();
        const auto framed = Clock::now();
        PlainLoop(sized);
        const auto sizedDone = Clock::now();
        PlainLoop(packed);
        const auto packedDone = Clock::now();
        frame += framed - start;
        sizedLoop += sizedDone - framed;
        packedLoop += packedDone - sizedDone;
        state.SetIterationTime(std::chrono::duration<double>(framed - start).count());
    }
    // How many plain virtual loops one engine frame costs: over the packed 16-byte objects (the
    // goal's figure), and over objects of the component's size.
    if (packedLoop.count() > 0)
        state.counters["ratio_to_plain_loop"] = double(frame.count()) / double(packedLoop.count());
    state.counters["goal_ratio_to_plain_loop"] = 1.5;  // at most
    if (sizedLoop.count() > 0)
        state.counters["ratio_to_sized_plain_loop"] = double(frame.count()) / double(sizedLoop.count());
}
BENCHMARK(BM_FrameWithUpdatingComponents)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
