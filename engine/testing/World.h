#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace engine::testing {

// A headless world for tests: a fresh run (statics reset, empty active scene), a fixed step,
// a temporary persistent folder, a captured log and a seeded random generator. One per test.
class World {
public:
    explicit World(double fixedStep = 1.0 / 60.0, unsigned seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Runs frames of the fixed step.
    void Frame(int count = 1);
    // Runs frames until `seconds` of game time have passed.
    void Seconds(float seconds);
    double step() const { return step_; }

    GameObject& Create(const std::string& name = "Object") { return GameObject::Create(name); }
    // Builds scene data given as JSON text into the active scene and wakes what it built. False,
    // with `error` set, when the data is refused.
    bool BuildScene(const std::string& text, std::string& error);

    // Captured log lines ("warning: " and "error: " prefixes mark their kinds).
    const std::vector<std::string>& log() const { return *lines_; }
    bool LogContains(const std::string& text) const;
    int CountLog(const std::string& text) const;
    void ClearLog() { lines_->clear(); }

    const std::string& persistentPath() const { return persistent_; }
    // The repository's data folder (for tests that read bundled content).
    static std::string SourceDataPath();
    // The data folder the app runs on, as the build assembles it (the joined catalogue, the
    // generated art); the repository's folder when none was built. Worlds load from it.
    static std::string BundledDataPath();

private:
    double step_;  // seconds per frame
    int sink_ = -1;
    std::shared_ptr<std::vector<std::string>> lines_;
    std::string persistent_;
};

}  // namespace engine::testing
