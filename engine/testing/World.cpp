/*
 * Gives one test a fresh engine run and cleans up after it. The constructor resets the engine's
 * global state, seeds the random generator, captures the log and points the engine at a temporary
 * folder; the destructor releases the log and deletes the folder. That state is shared by the
 * whole process, so two worlds must not overlap in time.
 */
#include "engine/testing/World.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/base/Random.h"
#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/SceneLoader.h"
#include "engine/host/FrameLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/MainThreadDispatcher.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine::testing {

namespace {
void ResetEverything() {
    RoutineScheduler::Get().Reset();
    Runtime::Reset();
    Statics::ResetAll();
    MainThreadDispatcher::Clear();
    Time::Reset();
    ProjectSettings::ResetToDefaults();
}
}  // namespace

World::World(double fixedStep, unsigned seed)
    : step_(fixedStep), lines_(std::make_shared<std::vector<std::string>>()) {
    ResetEverything();
    Random::InitState(seed);
    // The sink shares ownership of the vector instead of capturing this, so it does not depend on
    // the World object.
    auto lines = lines_;
    sink_ = Log::AddSink([lines](LogType type, const std::string& message) {
        const char* prefix = type == LogType::Error ? "error: " : type == LogType::Warning ? "warning: " : "";
        lines->push_back(prefix + message);
    });
    Log::SetStderrEnabled(false);
    std::random_device device;
    persistent_ =
        (std::filesystem::temp_directory_path() / ("bakery-test-" + std::to_string(device()))).string();
    std::filesystem::create_directories(persistent_);
    Application::SetPersistentDataPath(persistent_);
    PlayerPrefs::Reset();
    data::SceneLoader::strictFields = true;
    data::SceneLoader::Install();
    data::AssetLoaders::SetDataRoot(BundledDataPath());
}

World::~World() {
    // Resets while the sink is still attached, so messages logged by the teardown stay off stderr.
    ResetEverything();
    Log::RemoveSink(sink_);
    Log::SetStderrEnabled(true);
    // With an error_code a failed deletion cannot throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(persistent_, ec);
}

void World::Frame(int count) {
    for (int i = 0; i < count; ++i) FrameLoop::Step(step_);
}

void World::Seconds(float seconds) {
    // Game time must be advancing, or the loop does not end. At normal speed and the default step,
    // 0.5 seconds takes about 30 frames.
    const double end = Time::timeAsDouble + double(seconds);
    while (!Time::Reached(Time::timeAsDouble, end)) FrameLoop::Step(step_);
}

bool World::LogContains(const std::string& text) const {
    return CountLog(text) > 0;
}

int World::CountLog(const std::string& text) const {
    int count = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (auto& line : *lines_) {
        if (line.find(text) != std::string::npos) ++count;
    }
    return count;
}

std::string World::SourceDataPath() {
    // The environment variable wins over the compiled-in folder, and that over the working
    // directory.
    if (const char* dir = std::getenv("BAKERY_SOURCE_DIR")) return std::string(dir) + "/data";
#ifdef BAKERY_SOURCE_DIR
    return std::string(BAKERY_SOURCE_DIR) + "/data";
#else
    return "data";
#endif
}

std::string World::BundledDataPath() {
#ifdef BAKERY_BUILT_DATA
    if (std::filesystem::exists(std::string(BAKERY_BUILT_DATA) + "/catalog/catalog.json"))
        return BAKERY_BUILT_DATA;
#endif
    return SourceDataPath();
}

bool World::BuildScene(const std::string& text, std::string& error) {
    std::vector<GameObject*> roots;
    // Text that is not valid JSON throws from parse; the false result is for data the loader
    // refuses.
    const bool ok = data::SceneLoader::BuildScene(SceneManager::GetActiveScene(), nlohmann::json::parse(text),
                                                  "test.scene", error, roots);
    // Waking waits until the loader has returned, and covers the roots it listed even when it
    // returned false.
    for (GameObject* root : roots) Runtime::Get().WakeTree(*root);
    return ok;
}

}  // namespace engine::testing
