#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::tween {

// Owns every tween of the run and advances them all once per frame, in the Tweens phase (after
// routines, before animators), in the order they were created: where several tweens write one
// property, the last write of the frame wins. Game-time tweens advance by Time::deltaTime,
// real-time ones by Time::unscaledDeltaTime. A tween created (or played, or restarted) before
// the phase of a frame takes its first step in that phase with zero time, so its time starts
// at that frame's time; one created after the phase starts in the next frame.
// Game code uses the handles (Tween, Sequence) and the free functions of TweenControl.h; this
// class is their engine side. Main thread only.
class TweenManager {
public:
    // Inline: every handle call and every tween made goes through it.
    static TweenManager& Get() {
        static TweenManager manager;
        return manager;
    }

    // A new playing top-level tween (or sequence), owned here until it is killed.
    detail::TweenCore& Create(bool sequence);
    // The live tween with that id (top-level or nested), or nullptr once it was killed.
    detail::TweenCore* Find(uint64_t id) const;
    // Takes a top-level tween out of the manager's lists, for a sequence to own it.
    std::unique_ptr<detail::TweenCore> Adopt(detail::TweenCore& tween);

    // Kills a tween (and what it holds): it stops at once and its handle reads inactive. With
    // `complete` it first jumps to its end (see TweenCore::Complete); `notify` fires OnKill.
    void Kill(detail::TweenCore& tween, bool complete, bool notify = true);

    // Calls `action` for every live top-level tween that `filter` accepts, in creation order,
    // over a snapshot (tweens created meanwhile are not visited); returns how many it visited.
    int ForEach(const std::function<bool(const detail::TweenCore&)>& filter,
                const std::function<void(detail::TweenCore&)>& action);

    // The tween phase of one frame.
    void Update(float deltaTime, float unscaledDeltaTime);
    // The frame whose tween phase should not advance a tween started now (see above), or -1.
    int HoldFrameForNow() const;

    // Live top-level tweens.
    int ActiveCount() const;
    // Whether the frame runs the tween phase: always, except in benchmarks that time frames
    // without it beside frames with it. A fresh run (Reset) turns it back on.
    bool phaseEnabled = true;
    // Drops every tween without callbacks (a fresh run).
    void Reset();

private:
    void Unregister(detail::TweenCore& tween);
    void FreeSlot(uint64_t id);

    std::vector<std::unique_ptr<detail::TweenCore>> active_;
    std::vector<std::unique_ptr<detail::TweenCore>> pending_;  // created since the last tween phase
    // A tween's id is its slot here (low half) and the slot's generation (high half): a slot is
    // reused once its tween is gone, under a new generation, so a stale handle finds nothing.
    struct Slot {
        detail::TweenCore* core = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint64_t removals_ = 0;  // top-level tweens killed or adopted, ever
    int lastUpdateFrame_ = -1;
    int liveCount_ = 0;
};

}  // namespace engine::tween
