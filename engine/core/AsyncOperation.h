#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Progress of an asynchronous engine operation (a scene load, an asset load...). Routines can
// wait on it; `completed` listeners run on the main thread when it finishes.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    // A scene load waits at 0.9 while this is false.
    bool allowSceneActivation = true;
    int priority = 0;
    bool keepWaiting() const { return !done_; }

    // Runs `callback` when the operation completes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);
    void SetProgress(float value) { progress_ = value; }
    void Complete();

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
