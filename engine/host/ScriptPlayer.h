#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Plays an input script: a JSON list of steps, each run after the previous one ends, or at
// the script time its "at" gives. Pointer steps feed Input; waits and expectations watch the
// clock, the active scene and the log. Coordinates are screen pixels, origin bottom-left.
class ScriptPlayer {
public:
    enum class Status { Running, Finished, Failed };

    ScriptPlayer();
    ~ScriptPlayer();
    // Parses the script; false with `error` set when it is malformed.
    bool Load(const nlohmann::json& steps, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);

    // Called once per frame before the frame runs, with the unscaled time of the script so far.
    void Tick(float scriptTime);
    // The run's frame or time limit (`limit`, e.g. "--frames 30") ended it. A script whose steps
    // have all run has finished; one with a step still waiting fails, naming it ("did not
    // finish"), so a limit never passes an unfinished journey.
    void CutShort(const std::string& limit);
    Status status() const { return status_; }
    // Which step failed and why ("step 3 (until_scene HomeScene): timed out after 10 s").
    const std::string& failure() const { return failure_; }

    // Saves a screenshot of the last frame as `name` (a file name inside the screenshot folder).
    using ScreenshotHandler = std::function<bool(const std::string& path)>;
    static void SetScreenshotHandler(ScreenshotHandler handler);
    static void SetScreenshotDirectory(const std::string& directory);

private:
    void Fail(const std::string& why);
    bool RunStep(const nlohmann::json& step, float now);
    bool FindLog(const std::string& text);

    std::vector<nlohmann::json> steps_;
    size_t index_ = 0;
    float stepStart_ = 0.0f;
    bool stepBegun_ = false;
    Status status_ = Status::Running;
    std::string failure_;
    std::vector<std::string> lines_;
    size_t cursor_ = 0;
    int sinkId_ = -1;
    std::shared_ptr<std::vector<std::string>> captured_;
};

}  // namespace engine
