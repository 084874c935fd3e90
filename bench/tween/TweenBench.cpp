// One frame with 1,000 concurrent tweens plus 100 started and 100 killed, against one frame of
// components making the same moves by hand in Update (the peer, run first): 1,000 yoyo moves and
// the 100 scales the churned tweens make in their first frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/NanosPerIteration.h"
#include "engine/base/Time.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/testing/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"

namespace {
constexpr int CONCURRENT = 1000;
constexpr int CHURN = 100;

// The same back-and-forth move a yoyo tween makes, written by hand.
struct Mover : engine::Behaviour {
    float elapsed = 0.0f;
    void Update() override {
        elapsed += engine::Time::deltaTime;
        const float t = engine::Mathf::PingPong(elapsed, 1.0f);
        const float eased = -t * (t - 2.0f);
        transform().SetPosition(engine::Vector3::LerpUnclamped({0, 0, 0}, {5, 3, 0}, eased));
    }
};

// A churned tween by hand: a fresh half-second OutBack scale to 2 every frame, which in its first
// frame writes where it starts from.
struct Scaler : engine::Behaviour {
    float elapsed = 0.0f;  // restarted every frame
    void Update() override {
        const float u = elapsed / 0.5f - 1.0f;
        const float s = 1.70158f;
        const float eased = u * u * ((s + 1.0f) * u + s) + 1.0f;
        const engine::Vector3 start = transform().localScale();
        transform().SetLocalScale(engine::Vector3::LerpUnclamped(start, {2, 2, 2}, eased));
    }
};

double plainNanos = 0;

void BM_PlainUpdateMovers(benchmark::State& state) {
    engine::testing::World world;
    for (int i = 0; i < CONCURRENT; ++i) world.Create("Mover").AddComponent<Mover>();
    for (int i = 0; i < CHURN; ++i) world.Create("Scaler").AddComponent<Scaler>();
    world.Frame();
    plainNanos = bench::NanosPerIteration(state, [&] { world.Frame(); });
}
BENCHMARK(BM_PlainUpdateMovers)->Unit(benchmark::kMicrosecond);

void BM_TweenFrameWithChurn(benchmark::State& state) {
    using namespace engine::tween;
    engine::testing::World world;
    for (int i = 0; i < CONCURRENT; ++i) {
        MoveTo(world.Create("Tweened").transform(), {5, 3, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    }
    std::vector<engine::Transform*> churned;
    for (int i = 0; i < CHURN; ++i) churned.push_back(&world.Create("Churned").transform());
    std::vector<Tween> previous;
    world.Frame();
    const double nanos = bench::NanosPerIteration(state, [&] {
        for (auto& tween : previous) tween.Kill();
        previous.clear();
        for (auto* transform : churned)
            previous.push_back(ScaleTo(*transform, 2.0f, 0.5f).SetEase(Ease::OutBack));
        world.Frame();
    });
    state.counters["active_tweens"] = ActiveTweenCount();
    if (plainNanos > 0) state.counters["ratio_to_plain_updates"] = nanos / plainNanos;
    state.counters["goal_ratio_to_plain_updates"] = 2.0;  // at most
}
BENCHMARK(BM_TweenFrameWithChurn)->Unit(benchmark::kMicrosecond);
}  // namespace
