// Frames of the bundled home and selection screens at 1280x720 with drawing on, as the window
// draws them, through the whole composed app. Reported in ms per frame: no peer, the menus'
// cost is what a reader needs to know.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/AppComposition.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/host/AppHost.h"
#include "engine/host/FrameLoop.h"
#include "engine/render/RenderPass.h"

namespace {

constexpr float STEP = 1.0f / 60.0f;

// Boots the app once for the whole run, headless, offline and muted, into a scratch folder.
bool BootOnce() {
    static const bool booted = [] {
        bakery::ComposeApp();
        engine::AppOptions options;
        options.headless = true;
        options.offline = true;
        options.mute = true;
        options.dataDir = BAKERY_BUILT_DATA;
        const auto scratch = std::filesystem::temp_directory_path() / "bench_menus";
        std::filesystem::create_directories(scratch);
        options.persistentDir = scratch.string();
        options.screenWidth = 1280;
        options.screenHeight = 720;
        return engine::AppHost::Boot(options);
    }();
    return booted;
}

// Loads a scene and runs frames until it is the active one and has settled (entry animations).
bool Reach(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    for (int frame = 0; frame < 600; ++frame) {
        engine::FrameLoop::Step(STEP);
        if (engine::SceneManager::GetActiveScene().name() == scene && frame > 120) return true;
    }
    return false;
}

void MenuFrame(benchmark::State& state, const std::string& scene) {
    engine::RenderPass::drawScreen = true;
    if (!BootOnce() || !Reach(scene)) {
        state.SkipWithError(("could not reach " + scene).c_str());
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state) {
        engine::FrameLoop::Step(STEP);
        ++frames;
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    state.counters["ms_per_frame"] = frames > 0 ? spent.count() / double(frames) : 0;
}

void BM_HomeScreenFrame(benchmark::State& state) {
    MenuFrame(state, "HomeScene");
}
BENCHMARK(BM_HomeScreenFrame)->Unit(benchmark::kMillisecond);

void BM_SelectionScreenFrame(benchmark::State& state) {
    MenuFrame(state, "SelectionScene");
}
BENCHMARK(BM_SelectionScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
