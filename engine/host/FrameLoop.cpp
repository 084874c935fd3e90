/*
 * Turns a real time step into the engine's clocks and drives every phase of a frame from it. The
 * queue calls only append to one shared State, and Step later takes that list and broadcasts it,
 * so application events reach the runtime at a fixed point in the frame. The same State carries
 * unspent fixed-step time and the quit flag from frame to frame.
 */
#include "engine/host/FrameLoop.h"

#include <algorithm>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/MainThreadDispatcher.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Task.h"

namespace engine {
namespace {
struct AppEvent {
    enum Kind { Focus, Pause, Quit } kind;
    bool value;
};
struct State {
    double accumulator = 0.0;  // scaled seconds not yet consumed by fixed steps
    std::vector<AppEvent> events;
    // Set by the first Quit event that Step handles, not by QueueQuit itself; only Reset clears
    // it.
    bool quitting = false;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

ENGINE_STATICS_RESET(FrameLoop) { FrameLoop::Reset(); }

void FrameLoop::Reset() { S() = State(); }
void FrameLoop::QueueFocus(bool focused) { S().events.push_back({AppEvent::Focus, focused}); }
void FrameLoop::QueuePause(bool paused) { S().events.push_back({AppEvent::Pause, paused}); }
void FrameLoop::QueueQuit() { S().events.push_back({AppEvent::Quit, true}); }
bool FrameLoop::quitting() { return S().quitting; }

void FrameLoop::Step(double realDeltaSeconds) {
    State& s = S();
    Runtime& runtime = Runtime::Get();
    RoutineScheduler& routines = RoutineScheduler::Get();

    // The clocks add up in double; the float readings are rounded from them.
    const double real = std::max(0.0, realDeltaSeconds);
    // The cap holds back game time but not the real clock: with a cap of 0.1, a 2 s stall adds 0.1
    // to unscaledTime and 2 to realtimeSinceStartup.
    const double unscaled = std::min(real, double(Time::maximumDeltaTime));
    // A negative timeScale counts as 0, so scaled time never runs backwards.
    const double scaled = unscaled * double(std::max(0.0f, Time::timeScale));
    Time::frameCount += 1;
    Time::unscaledDeltaTime = float(unscaled);
    Time::deltaTime = float(scaled);
    Time::unscaledTimeAsDouble += unscaled;
    Time::realtimeSinceStartupAsDouble += real;
    Time::timeAsDouble += scaled;
    Time::unscaledTime = float(Time::unscaledTimeAsDouble);
    Time::realtimeSinceStartup = float(Time::realtimeSinceStartupAsDouble);
    Time::time = float(Time::timeAsDouble);

    // 1. Input and application events.
    Input::BeginFrame(Time::deltaTime);
    FrameHooks::Run(FramePhase::Input);
    // The list is swapped out before the loop, so an event queued by a handler waits for the next
    // frame and cannot invalidate the iteration.
    std::vector<AppEvent> events;
    events.swap(s.events);
    for (auto& event : events) {
        switch (event.kind) {
            case AppEvent::Focus: runtime.BroadcastApplicationFocus(event.value); break;
            case AppEvent::Pause:
                runtime.BroadcastApplicationPause(event.value);
                if (event.value) PlayerPrefs::Save();
                break;
            case AppEvent::Quit:
                // The broadcast and save happen once however many quits are queued. The rest of
                // the frame still runs; callers read quitting() afterwards.
                if (!s.quitting) {
                    s.quitting = true;
                    runtime.BroadcastApplicationQuit();
                    PlayerPrefs::Save();
                }
                break;
        }
    }
    // 2. Main-thread work: SDK callbacks, web results, task continuations.
    MainThreadDispatcher::RunPending();
    detail::TaskScheduler::Get().RunPending();
    // 3. A finished scene load.
    SceneManager::ProcessPendingLoad();
    // 4. Pending Starts.
    runtime.RunPendingStarts();
    // 5. Fixed steps.
    if (scaled > 0.0 && Time::fixedDeltaTime > 0.0f) {
        s.accumulator += scaled;
        const float frameDelta = Time::deltaTime;
        // For example, 0.05 s of scaled time with a 0.02 step runs two steps and carries about
        // 0.01 into the next frame.
        while (Time::Reached(s.accumulator, Time::fixedDeltaTime)) {
            s.accumulator -= Time::fixedDeltaTime;
            Time::fixedTimeAsDouble += Time::fixedDeltaTime;
            Time::fixedTime = float(Time::fixedTimeAsDouble);
            Time::inFixedTimeStep = true;
            // Code run inside a fixed step reads the fixed length as deltaTime. The frame's own
            // value goes back after each step, because Update and the later phases need it.
            Time::deltaTime = Time::fixedDeltaTime;
            runtime.RunFixedUpdate();
            FrameHooks::Run(FramePhase::FixedStep);
            routines.RunFixedStep();
            Time::inFixedTimeStep = false;
            Time::deltaTime = frameDelta;
        }
    }
    // 6. Pointer events.
    FrameHooks::Run(FramePhase::PointerEvents);
    // 7. Update, then routines.
    runtime.RunUpdate();
    routines.RunUpdateStep();
    // 8. Tweens, animators, LateUpdate.
    FrameHooks::Run(FramePhase::Tweens);
    FrameHooks::Run(FramePhase::Animators);
    runtime.RunLateUpdate();
    // 9. Cameras render; end-of-frame waits.
    FrameHooks::Run(FramePhase::Render);
    routines.RunEndOfFrameStep();
    FrameHooks::Run(FramePhase::EndOfFrame);
    // 10. Deferred destroys; preferences changed this frame are saved.
    runtime.ProcessDestroyQueue();
    FrameHooks::Run(FramePhase::FrameEnd);
    PlayerPrefs::SaveIfDirty();
}

}  // namespace engine
