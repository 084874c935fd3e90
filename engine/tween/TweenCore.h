#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "engine/base/Time.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenPlugin.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween::detail {

class TweenCore;

// What few tweens have: callbacks, a custom ease, an id, a sequence's timeline. Kept apart and
// made on first use, so the record the frame walks stays three cache lines.
struct TweenExtras;

// One entry of a sequence's timeline: a tween or a callback at a time (seconds from the
// sequence's start, excluding its delay).
struct SequenceItem {
    std::unique_ptr<TweenCore> tween;  // null for a callback
    TweenCallback callback;
    double start = 0.0;
    bool passDone = false;  // finished (or fired) in the current pass of the sequence
    double End() const;
};

// The state of one tween or sequence, owned by the TweenManager (top-level ones) or by the
// sequence it was added to. Handles (Tween, Sequence) reach it by id. Times are seconds of game
// time, or of real time for real-time tweens.
class TweenCore {
public:
    // Pooled: tweens are made and killed by the hundred, and the frame walks them in order.
    // Whole cache lines (the pools' chunks are line-aligned), so the fields a step reads take two;
    // the footprint of the thousand records a frame walks is most of a steady tween's cost.
    static constexpr std::size_t LINE = 64;
    static void* operator new(std::size_t size) { return PoolAllocate((size + LINE - 1) / LINE * LINE); }
    static void operator delete(void* pointer, std::size_t size) noexcept {
        PoolFree(pointer, (size + LINE - 1) / LINE * LINE);
    }

    // Fields read by every frame's step come first, so a steady tween's step touches few cache
    // lines; what only starting, building or finishing reads follows.

    // Run state. The first eight flags stay together, in this order: the steady step reads them as
    // one word (RunFlags; a test pins the layout).
    bool killed = false;
    bool playing = true;
    bool complete = false;
    bool delayDone = false;
    bool captured = false;   // start values read (or written by From)
    bool startedUp = false;  // speed-based duration resolved
    bool startFired = false;
    bool isSequence = false;
    // The eight flags above, read as one word, of a started, playing, unfinished tweener.
    static constexpr uint64_t SteadyFlags();
    uint64_t RunFlags() const {
        uint64_t word;
        std::memcpy(&word, &killed, sizeof word);
        return word;
    }
    // Options.
    bool realTime = false;
    bool relative = false;
    bool speedBased = false;
    bool autoKill = true;
    bool stepCallbacks = false;  // onUpdate or onStepComplete set: kept by SetOnUpdate/SetOnStepComplete
    bool customEased = false;    // customEase set: kept by SetCustomEase
    LoopType loopType = LoopType::Restart;
    Ease ease = DEFAULT_EASE;
    int loops = 1;  // -1: infinite
    // The frame whose tween phase does not advance it: it was created, played or restarted in
    // that frame before the phase ran (-1: none).
    int holdFrame = -1;
    int completedLoops = 0;
    // Where the loop phase was found last: the loop index and the reciprocal of the duration it
    // was taken for, so a step inside the same loop needs neither a floor nor a divide.
    int phaseLoop = -1;
    float phaseDuration = 0.0f;
    float duration = 0.0f;  // one loop; the speed (units per second) while speed-based and not started
    float delay = 0.0f;
    float easeParam1 = EASE_DEFAULT_PARAM;
    float easeParam2 = EASE_DEFAULT_PARAM;
    double elapsed = 0.0;  // excluding the delay, including completed loops
    double inverseDuration = 0.0;
    std::unique_ptr<TweenPlugin> plugin;  // null for sequences and delayed calls
    TweenCore* parent = nullptr;          // the sequence that owns this tween, if any
    // The tween dies (silently: no OnKill) when either of these dies; unassigned ones never do.
    Ref<Object> target;
    Ref<Object> link;
    double delayElapsed = 0.0;
    uint64_t id = 0;

    // The extras, made on first call.
    TweenExtras& Extras();
    // The extras when there are any.
    const TweenExtras* extras() const { return extras_.get(); }
    // A sequence's timeline, sorted by start.
    std::vector<SequenceItem>& Items();
    // onUpdate, onStepComplete and the custom ease go through these, which keep the flags above.
    void SetOnUpdate(TweenCallback callback);
    void SetOnStepComplete(TweenCallback callback);
    void SetCustomEase(EaseFunction function);

    bool TargetsAlive() const;
    // True when this tween or a sequence that owns it has been killed.
    bool Aborted() const;
    bool Infinite() const { return loops < 0; }
    // All loops (infinity for infinite loops), excluding the delay.
    double FullDuration() const;
    float EaseAt(float t) const;

    // Reads start values and resolves a speed-based duration; false when that failed (the
    // error is logged and the tween killed).
    bool Startup();
    // Moves to `position` (seconds, excluding the delay, including loops) and writes the values.
    // `own` fires this tween's OnUpdate/OnStepComplete/OnComplete; `nested` fires the callbacks
    // of what a sequence holds.
    void Goto(double position, bool own, bool nested);
    // Back to position 0 without callbacks, writing start values where they were read.
    void Rewind();

    // One frame for a top-level tween: delay, start, advance, auto-kill.
    void Advance(double deltaSeconds);
    // The same frame for a started tweener that stays inside the loop it was found in last, with
    // no per-step callbacks (the common case): false, having done nothing, for every other.
    bool AdvanceWithinLoop(double deltaSeconds);
    void Complete(bool withNestedCallbacks);
    void Restart(bool includeDelay);

    void Fire(const TweenCallback& callback, const char* what) const;
    // Fires one of the extras' callbacks (nothing when there are no extras).
    void Fire(TweenCallback TweenExtras::*which, const char* what) const;
    bool Has(TweenCallback TweenExtras::*which) const;

private:
    std::unique_ptr<TweenExtras> extras_;

    void GotoTweener(double position, bool own);
    void GotoSequence(double position, bool own, bool nested);
    void ApplyAt(int loopIndex, float t);
    // Whether `shifted` (a position plus TIME_EPSILON) lies well inside loop `loop` of `length`
    // seconds: near a loop's edges the product could round otherwise than the quotient.
    static bool WellInsideLoop(double shifted, int loop, double length);
    float EvaluateOtherEase(float t) const;
    // Logs what a plugin's Apply threw and kills the tween.
    void ApplyFailed(std::exception_ptr error);
    void RenderPass(int pass, double toLocal, bool nested);
    void RenderForward(double timeline, bool nested);
    void RenderBackward(double timeline, bool nested);
    void BeginPass(int pass);
    void ResetRun();
};

struct TweenExtras {
    TweenCallback onUpdate, onStepComplete;  // set through TweenCore's setters
    TweenCallback onStart, onComplete, onKill;
    EaseFunction customEase;  // set through TweenCore::SetCustomEase
    TweenId tweenId;
    std::vector<SequenceItem> items;  // sequences: sorted by start
    double lastInsertTime = 0.0;      // sequences: where Join inserts
    // Pooled like the records that own them.
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* pointer, std::size_t size) noexcept { PoolFree(pointer, size); }
};

// Runs a tween's callback or plugin call at the tween entry point: an exception is logged with
// the tween's target (read only then, so the common path never touches it) and swallowed.
template <class F>
bool GuardedTweenCall(const char* context, const TweenCore& core, F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        LogCallbackException(context, core.target.get(), e.what());
    } catch (...) {
        LogCallbackException(context, core.target.get(), "unknown exception");
    }
    return false;
}

// Seconds within which two times count as equal: the clock's own tolerance.
inline constexpr double TIME_EPSILON = Time::EPSILON;

// The steady step and what it calls are inline: the tween phase calls it for every tween of
// every frame, and the call itself was a fair part of a step.

constexpr uint64_t TweenCore::SteadyFlags() {
    // killed, playing, complete, delayDone, captured, startedUp, startFired, isSequence
    return std::bit_cast<uint64_t>(std::array<unsigned char, 8>{0, 1, 0, 1, 1, 1, 1, 0});
}

inline bool TweenCore::WellInsideLoop(double shifted, int loop, double length) {
    const double margin = length * 1e-9;
    const double loopStart = loop * length;
    return shifted > loopStart + margin && shifted < loopStart + length - margin;
}

inline bool TweenCore::TargetsAlive() const {
    return (!target.IsAssigned() || target.get()) && (!link.IsAssigned() || link.get());
}

inline float TweenCore::EaseAt(float t) const {
    if (ease == Ease::OutQuad && !customEased) {
        // The default ease, as EvaluateEase has it: it is most frames' most frequent call.
        const float c = std::clamp(t, 0.0f, 1.0f);
        return -c * (c - 2.0f);
    }
    return EvaluateOtherEase(t);
}

inline void TweenCore::ApplyAt(int loopIndex, float t) {
    if (!plugin) return;
    const bool backward = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    const float linear = backward ? 1.0f - t : t;
    const int loopOffset = loopType == LoopType::Incremental ? loopIndex : 0;
    // The guard written out rather than called: the steady step's one call is the plugin's.
    try {
        plugin->Apply(EaseAt(linear), linear, loopOffset);
    } catch (...) {
        ApplyFailed(std::current_exception());
    }
}

inline bool TweenCore::AdvanceWithinLoop(double deltaSeconds) {
    if (RunFlags() != SteadyFlags()) return false;
    if (parent || phaseLoop < 0 || !(duration > 0.0f) || duration != phaseDuration) return false;
    if (stepCallbacks || !TargetsAlive()) return false;
    // What GotoTweener does when the index found last time holds and the tween does not finish.
    const double position = std::max(elapsed + deltaSeconds, 0.0);
    const double length = double(duration);
    const double shifted = position + TIME_EPSILON;
    if (!WellInsideLoop(shifted, phaseLoop, length)) return false;
    if (!Infinite() && !(shifted < length * double(std::max(loops, 1)))) return false;
    const float t = float(std::clamp((position - phaseLoop * length) * inverseDuration, 0.0, 1.0));
    elapsed = position;
    ApplyAt(phaseLoop, t);
    if (!killed) completedLoops = phaseLoop;
    return true;
}

}  // namespace engine::tween::detail
