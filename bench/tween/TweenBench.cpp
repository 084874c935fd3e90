// One frame with 1,000 concurrent tweens plus 100 started and 100 killed, against one frame of
// components making the same moves by hand in Update (the peer, timed in the same rounds): 1,000
// yoyo moves and the 100 scales the churned tweens make in their first frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "engine/base/Time.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/testing/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"
#include "engine/tween/TweenManager.h"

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

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Both worlds share one run: every round times a tween frame (the plain components switched off)
// and then a plain frame (the tween phase switched off), so the ratios hold while the machine's
// load changes under the run. Switching the components off leaves their update list to be
// compacted in the next frame (a pass over 1,100 empty entries), so an untimed frame with neither
// side runs first: the toggle is the benchmark's, not the tweens'.
void BM_TweenFrameWithChurn(benchmark::State& state) {
    using namespace engine::tween;
    using Clock = std::chrono::steady_clock;
    engine::testing::World world;
    std::vector<engine::Behaviour*> plain;
    for (int i = 0; i < CONCURRENT; ++i) plain.push_back(&world.Create("Mover").AddComponent<Mover>());
    for (int i = 0; i < CHURN; ++i) plain.push_back(&world.Create("Scaler").AddComponent<Scaler>());
    const auto enablePlain = [&](bool enabled) {
        for (auto* behaviour : plain) behaviour->SetEnabled(enabled);
    };
    for (int i = 0; i < CONCURRENT; ++i) {
        MoveTo(world.Create("Tweened").transform(), {5, 3, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    }
    std::vector<engine::Transform*> churned;
    for (int i = 0; i < CHURN; ++i) churned.push_back(&world.Create("Churned").transform());
    std::vector<Tween> previous;
    world.Frame();
    TweenManager& manager = TweenManager::Get();
    std::vector<double> tweenRounds, plainRounds;
    const auto idleFrame = [&] {
        manager.phaseEnabled = false;
        world.Frame();
        manager.phaseEnabled = true;
    };
    for (auto _ : state) {
        enablePlain(false);
        idleFrame();
        const auto start = Clock::now();
        for (auto& tween : previous) tween.Kill();
        previous.clear();
        for (auto* transform : churned)
            previous.push_back(ScaleTo(*transform, 2.0f, 0.5f).SetEase(Ease::OutBack));
        world.Frame();
        const auto tweened = Clock::now();
        enablePlain(true);
        manager.phaseEnabled = false;
        const auto plainStart = Clock::now();
        world.Frame();
        const auto plainDone = Clock::now();
        manager.phaseEnabled = true;
        const std::chrono::duration<double> tweenTime = tweened - start;
        tweenRounds.push_back(tweenTime.count());
        plainRounds.push_back(std::chrono::duration<double>(plainDone - plainStart).count());
        state.SetIterationTime(tweenTime.count());
    }
    state.counters["active_tweens"] = ActiveTweenCount();
    // The goal's figure is the ratio of the medians; the ratio of the means sits beside it.
    const double plainMedian = Median(plainRounds);
    if (plainMedian > 0) state.counters["ratio_to_plain_updates"] = Median(tweenRounds) / plainMedian;
    state.counters["goal_ratio_to_plain_updates"] = 2.0;  // at most
    const double plainSum = std::accumulate(plainRounds.begin(), plainRounds.end(), 0.0);
    if (plainSum > 0)
        state.counters["mean_ratio_to_plain_updates"] =
            std::accumulate(tweenRounds.begin(), tweenRounds.end(), 0.0) / plainSum;
    state.counters["plain_frame_us"] = plainMedian * 1e6;
}
BENCHMARK(BM_TweenFrameWithChurn)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace
