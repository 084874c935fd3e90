/*
 * Plays a scripted list of input, waits and checks against the running engine, a little each
 * frame. Load checks the steps, then Tick starts the current one, calls RunStep until it reports
 * done, and moves on. Bad values found while running are thrown as exceptions, which Tick turns
 * into a failed script. A log sink gathers messages for the whole life of the player, and log
 * steps search them through a cursor that only moves forward.
 */
#include "engine/host/ScriptPlayer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/base/JsonDepth.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/host/FrameLoop.h"
#include "engine/input/Input.h"

namespace engine {
namespace {
// One handler and one directory serve all players. The handler stays empty until something sets
// it, and the screenshot step allows for that.
ScriptPlayer::ScreenshotHandler& Handler() {
    static ScriptPlayer::ScreenshotHandler handler;
    return handler;
}
std::string& ShotDir() {
    static std::string dir = ".";
    return dir;
}
// Guards the captured lines, which the sink appends to and FindLog reads.
std::mutex logMutex;

// Longest wait a step may ask for, in seconds (a day): keeps the timeout a plain int in messages.
constexpr double MAX_TIMEOUT = 86400.0;

// Order matters when a step holds several of these keys: the first one in this list wins, so a
// step with both "tap" and "wait" is a wait. Each name needs its branch in RunStep.
const char* const STEP_KINDS[] = {"wait", "tap", "press", "move", "release", "drag", "back", "key", "screenshot",
                                  "until_scene", "until_log", "expect_log", "focus", "pause", "quit"};

// Returns an empty string when no known key is present, which Load uses to reject the step.
std::string StepKind(const nlohmann::json& step) {
    for (const char* kind : STEP_KINDS) {
        if (step.contains(kind)) return kind;
    }
    return "";
}

Vector2 Point(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        throw std::runtime_error("expected a point [x, y]");
    }
    return Vector2(value[0].get<float>(), value[1].get<float>());
}

// A screenshot name from a script is a relative path that stays inside the screenshot folder:
// no root, no "..", nothing empty.
bool ConfinedName(const std::string& name) {
    const std::filesystem::path path(name);
    // A name ending in a slash, such as "shots/", has no file name and is refused, while
    // "shots/a.png" passes.
    if (name.empty() || path.has_root_path() || !path.has_filename()) return false;
    for (const auto& part : path) {
        if (part == "..") return false;
    }
    return true;
}
}  // namespace

void ScriptPlayer::SetScreenshotHandler(ScreenshotHandler handler) { Handler() = std::move(handler); }
void ScriptPlayer::SetScreenshotDirectory(const std::string& directory) { ShotDir() = directory; }

ScriptPlayer::ScriptPlayer() : captured_(std::make_shared<std::vector<std::string>>()) {
    // The sink holds its own share of the vector instead of a pointer to the player, so the vector
    // lives as long as either of them.
    auto captured = captured_;
    sinkId_ = Log::AddSink([captured](LogType, const std::string& message) {
        std::lock_guard lock(logMutex);
        captured->push_back(message);
    });
}

ScriptPlayer::~ScriptPlayer() { Log::RemoveSink(sinkId_); }

// Checks the kind, the timeout and the wait length up front; points, key names and other values
// are checked only when their step runs. The steps are stored only once all have passed, so a
// failed load leaves the earlier ones in place. Step numbers in messages count from 1.
bool ScriptPlayer::Load(const nlohmann::json& steps, std::string& error) {
    if (!steps.is_array()) {
        error = "an input script is a JSON list of steps";
        return false;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i].is_object() || StepKind(steps[i]).empty()) {
            error = "step " + std::to_string(i + 1) + ": unknown step " + steps[i].dump();
            return false;
        }
        if (steps[i].contains("timeout")) {
            const nlohmann::json& timeout = steps[i]["timeout"];
            // The range test is written as a negation so that NaN, which fails both comparisons,
            // is rejected too.
            if (!timeout.is_number() ||
                !(timeout.get<double>() >= 0 && timeout.get<double>() <= MAX_TIMEOUT)) {
                error = "step " + std::to_string(i + 1) + ": \"timeout\" " + timeout.dump() +
                        " is not a number of seconds from 0 to " + std::to_string(int(MAX_TIMEOUT));
                return false;
            }
        }
        if (StepKind(steps[i]) == "wait" &&
            (!steps[i]["wait"].is_number() || steps[i]["wait"].get<double>() < 0.0)) {
            error = "step " + std::to_string(i + 1) + ": wait takes seconds, 0 or more: " + steps[i].dump();
            return false;
        }
    }
    steps_.assign(steps.begin(), steps.end());
    return true;
}

bool ScriptPlayer::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read script " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Printing or copying a step recurses once per level: refuse absurd nesting before that.
    if (std::string why = JsonDepthError(text.str()); !why.empty()) {
        error = path + ": " + why;
        return false;
    }
    // The last argument turns parse exceptions off; bad text yields a discarded value instead.
    nlohmann::json steps = nlohmann::json::parse(text.str(), nullptr, false);
    if (steps.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    return Load(steps, error);
}

// Needs index_ to be on a real step, whose kind key Load has made sure of. Call it without
// logMutex held: the error it logs can come back to this player's sink, which takes that lock.
void ScriptPlayer::Fail(const std::string& why) {
    const nlohmann::json& step = steps_[index_];
    std::string kind = StepKind(step);
    std::string detail = step[kind].is_string() ? " " + step[kind].get<std::string>() : "";
    failure_ = "script step " + std::to_string(index_ + 1) + " (" + kind + detail + ") failed: " + why;
    status_ = Status::Failed;
    Log::Error(failure_);
}

// A match moves the cursor just past its line, so one line satisfies one step and log steps must
// follow log order. If "B" is found at index 1, the cursor becomes 2 and a later search for "A" at
// index 0 fails. A miss leaves the cursor alone.
bool ScriptPlayer::FindLog(const std::string& text) {
    std::lock_guard lock(logMutex);
    for (size_t i = cursor_; i < captured_->size(); ++i) {
        if ((*captured_)[i].find(text) != std::string::npos) {
            cursor_ = i + 1;
            return true;
        }
    }
    return false;
}

void ScriptPlayer::CutShort(const std::string& limit) {
    if (status_ != Status::Running) return;
    // Tick returns right after most steps, so the last one may be done while the status still says
    // Running; that counts as finished.
    if (index_ >= steps_.size()) {
        status_ = Status::Finished;
        return;
    }
    Fail("did not finish: the run ended at " + limit + " while it was still waiting");
}

void ScriptPlayer::Tick(float now) {
    while (status_ == Status::Running) {
        if (index_ >= steps_.size()) {
            status_ = Status::Finished;
            return;
        }
        const nlohmann::json& step = steps_[index_];
        if (!stepBegun_) {
            // Time spent waiting for "at" does not count towards the step's timeout or duration.
            // An "at" already past starts the step at once.
            if (step.contains("at") && step["at"].is_number() && now < step["at"].get<float>()) return;
            stepBegun_ = true;
            // Makes elapsed exactly 0 on a step's first run, which drag and key steps test for.
            stepStart_ = now;
        }
        bool done = false;
        try {
            done = RunStep(step, now);
        } catch (const std::exception& e) {
            Fail(e.what());
            return;
        }
        // A step can fail without throwing; index_ then stays on it.
        if (status_ != Status::Running) return;
        if (!done) return;
        ++index_;
        stepBegun_ = false;
        // Pointer and key steps take effect over frames: one per frame.
        std::string kind = StepKind(step);
        // Log and scene checks fall through, so several in a row can pass in one tick.
        if (kind != "expect_log" && kind != "until_log" && kind != "until_scene") return;
    }
}

bool ScriptPlayer::RunStep(const nlohmann::json& step, float now) {
    const std::string kind = StepKind(step);
    const float elapsed = now - stepStart_;
    const float timeout = step.value("timeout", 10.0f);
    if (kind == "wait") return elapsed >= step["wait"].get<float>();
    if (kind == "tap") {
        Vector2 p = Point(step["tap"]);
        Input::PointerDown(p);
        Input::PointerUp(p);
        return true;
    }
    if (kind == "press") {
        Input::PointerDown(Point(step["press"]));
        return true;
    }
    if (kind == "move") {
        Input::PointerMove(Point(step["move"]));
        return true;
    }
    if (kind == "release") {
        Input::PointerUp(Point(step["release"]));
        return true;
    }
    if (kind == "drag") {
        const auto& points = step["drag"];
        if (!points.is_array() || points.size() < 2) throw std::runtime_error("a drag needs two points or more");
        float duration = std::max(0.0f, step.value("duration", 0.5f));
        // The first tick only presses at the first point; movement starts on a later tick.
        if (elapsed == 0.0f) {
            Input::PointerDown(Point(points[0]));
            return false;
        }
        // A duration of 0 jumps to the last point on that later tick and releases there.
        float t = duration <= 0.0f ? 1.0f : std::min(1.0f, elapsed / duration);
        float position = t * float(points.size() - 1);
        // With three points and t = 0.75, position is 1.5, so segment 1 is used at local 0.5. At t
        // = 1 position is 2, and the clamp keeps segment 1 with local 1, the last point itself.
        size_t segment = std::min(points.size() - 2, size_t(std::floor(position)));
        float local = position - float(segment);
        Vector2 a = Point(points[segment]);
        Vector2 b = Point(points[segment + 1]);
        Vector2 at = a + (b - a) * local;
        Input::PointerMove(at);
        if (t >= 1.0f) {
            Input::PointerUp(at);
            return true;
        }
        return false;
    }
    if (kind == "back" || kind == "key") {
        KeyCode key = kind == "back" ? KeyCode::Escape : KeyCodeFromName(step["key"].get<std::string>());
        if (key == KeyCode::None) throw std::runtime_error("unknown key");
        // The key goes down on the first tick and up on a later one, so a frame can see it held.
        if (elapsed == 0.0f) {
            Input::KeyDown(key);
            return false;
        }
        Input::KeyUp(key);
        return true;
    }
    if (kind == "screenshot") {
        const std::string name = step["screenshot"].get<std::string>();
        if (!ConfinedName(name)) {
            throw std::runtime_error(
                "a screenshot name is a file name inside --screenshot-dir (no leading \"/\", "
                "no \"..\")");
        }
        std::string path = (std::filesystem::path(ShotDir()) / name).string();
        // Without a handler the step still succeeds, so the same script can run where nothing
        // renders.
        if (!Handler()) {
            Log::Warning("Screenshot skipped (no renderer): " + path);
        } else if (!Handler()(path)) {
            throw std::runtime_error("could not write " + path);
        }
        return true;
    }
    if (kind == "until_scene") {
        // The scene is tested before the timeout, so one that arrives on the last tick still
        // passes.
        if (SceneManager::GetActiveScene().name() == step["until_scene"].get<std::string>()) return true;
        if (elapsed > timeout) Fail("timed out after " + std::to_string(int(timeout)) + " s");
        return false;
    }
    if (kind == "until_log") {
        if (FindLog(step["until_log"].get<std::string>())) return true;
        if (elapsed > timeout) Fail("timed out after " + std::to_string(int(timeout)) + " s");
        return false;
    }
    if (kind == "expect_log") {
        // Unlike until_log this does not wait: the line must already be captured, at or after the
        // cursor.
        if (FindLog(step["expect_log"].get<std::string>())) return true;
        Fail("no log line contains it");
        return false;
    }
    if (kind == "focus") {
        FrameLoop::QueueFocus(step["focus"].get<bool>());
        return true;
    }
    if (kind == "pause") {
        FrameLoop::QueuePause(step["pause"].get<bool>());
        return true;
    }
    if (kind == "quit") {
        FrameLoop::QueueQuit();
        return true;
    }
    return true;
}

}  // namespace engine
