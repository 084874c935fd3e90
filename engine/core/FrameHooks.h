#pragma once
#include <functional>
#include <string>

namespace engine {

// Points of the frame where modules plug in their work (physics steps, pointer events, tweens,
// animators, rendering, screenshots), so the frame loop needs no module of its own.
enum class FramePhase {
    Input,          // 1: after input is polled (the script player, the window)
    FixedStep,      // 5: after FixedUpdate in each fixed step (physics, then contacts)
    PointerEvents,  // 6
    Tweens,         // 8: before animators
    Animators,      // 8: before LateUpdate
    Render,         // 9: cameras render
    EndOfFrame,     // 9: after end-of-frame waits (screenshots see the frame)
    FrameEnd,       // 10: after deferred destroys
    Count
};

class FrameHooks {
public:
    // Hooks run in order of `order` (lower first), then registration. Returns an id.
    static int Add(FramePhase phase, std::function<void()> hook, int order = 0, std::string name = "");
    static void Remove(int id);
    static void Run(FramePhase phase);
};

}  // namespace engine
