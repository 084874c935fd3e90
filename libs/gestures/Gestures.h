#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace libs::gestures {

// One finger while it is down (and on the frame it lifts). Screen pixels, origin bottom-left.
struct Finger {
    int index = 0;
    engine::Vector2 startScreenPosition;
    engine::Vector2 lastScreenPosition;
    engine::Vector2 screenPosition;
    // Seconds since the finger went down.
    float age = 0.0f;
    bool up = false;
    // Movement since the last frame.
    engine::Vector2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
    engine::Vector2 SwipeScreenDelta() const { return screenPosition - startScreenPosition; }
};

// Tracks fingers and tells listeners about them. A lift counts as a swipe when the finger
// travelled at least `swipeThreshold` pixels from where it went down within `swipeMaxTime`
// seconds. Listeners are called from Process, on the main thread.
class Gestures {
public:
    using Listener = std::function<void(const Finger&)>;

    static inline float swipeThreshold = 50.0f;
    static inline float swipeMaxTime = 0.5f;

    // Once per finished swipe; the finger's lastScreenPosition is where it lifted.
    static int AddFingerSwipe(Listener listener);
    static void RemoveFingerSwipe(int id);
    // Every frame, for every finger down.
    static int AddFingerUpdate(Listener listener);
    static void RemoveFingerUpdate(int id);

    // One frame of input: `down` with the pointer's screen position, or up. The engine's
    // polled input reaches it through a GestureDriver; tests call it directly.
    static void Process(bool down, engine::Vector2 screenPosition, float deltaTime);
    // Makes sure a driver object polls engine input each frame (it survives scene loads).
    static void EnsureDriver();
    // Drops the finger and every listener (tests).
    static void Reset();

private:
    struct Entry {
        int id;
        Listener listener;
    };
    static void Call(const std::vector<Entry>& list, const Finger& finger);
    static inline std::vector<Entry> swipe_;
    static inline std::vector<Entry> update_;
    static inline int nextId_ = 1;
    static inline bool fingerDown_ = false;
    static inline Finger finger_;
};

// Feeds Gestures from engine input once per frame.
class GestureDriver : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace libs::gestures
