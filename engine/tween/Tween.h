#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween {

namespace detail {
class TweenCore;
}

// A handle to a tween that the TweenManager owns: cheap to copy, never keeps the tween (or its
// target) alive. Once the tween is killed (by Kill, by completing with auto-kill, by its
// target's death) the handle reads inactive and every call on it does nothing. A default handle
// is such a dead one. Options return the handle for chaining:
//   engine::tween::MoveTo(transform(), {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f);
// Options that shape the timeline (delay, loops, From, speed-based) take effect only before the
// tween starts; a tween inside a sequence is controlled through its sequence. Main thread only.
class Tween {
public:
    Tween() = default;
    // Engine side: the handle of a tween the manager owns (factories use it).
    explicit Tween(const detail::TweenCore& core);

    // --- options --------------------------------------------------------------------------
    // Seconds before the tween starts (game or real time, as the tween runs).
    Tween& SetDelay(float seconds);
    // The ease and its parameters (see EvaluateEase); default OutQuad, Linear for sequences.
    // An ease outside the enumeration throws ArgumentOutOfRangeError.
    Tween& SetEase(Ease ease, float overshootOrAmplitude = EASE_DEFAULT_PARAM,
                   float period = EASE_DEFAULT_PARAM);
    // By data name ("OutBack"); an unknown name logs an error and keeps the current ease.
    Tween& SetEase(std::string_view easeName);
    // A custom curve; it is kept by the tween and called on every update.
    Tween& SetEase(EaseFunction ease);
    // Number of loops, -1 for infinite (0 counts as 1).
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // The end value becomes an offset from the start value read when the tween starts.
    Tween& SetRelative(bool relative = true);
    // Turns the tween around: it runs from the given end value (an offset from the current
    // value when `relative`) to the current value, and writes that start value at once, before
    // any delay. Only before the tween starts.
    Tween& From(bool relative = false);
    // Real-time tweens advance with unscaled time, so they run at Time::timeScale 0.
    Tween& SetUpdate(bool realTime);
    Tween& SetId(TweenId id);
    // The object Kill(target) and the other target controls find the tween by; the tween also
    // dies with it. Tween factories set it to what they animate.
    Tween& SetTarget(const Object& target);
    // Another object the tween dies with (silently), e.g. the component whose `this` its
    // callbacks capture.
    Tween& SetLink(const Object& link);
    // Reads the duration as a speed: units of the value per second (degrees for rotations).
    Tween& SetSpeedBased(bool speedBased = true);
    // Whether the tween is killed when it completes (default true). A tween kept alive can be
    // restarted, and found by id after completing.
    Tween& SetAutoKill(bool autoKill = true);

    // --- callbacks (the tween keeps them until it dies) -------------------------------------
    // The first time the tween runs after its delay; once per tween, even across restarts.
    Tween& OnStart(TweenCallback callback);
    // After every update that wrote values.
    Tween& OnUpdate(TweenCallback callback);
    // At the end of every loop, the last one included.
    Tween& OnStepComplete(TweenCallback callback);
    // When the last loop ends (or Complete jumps there).
    Tween& OnComplete(TweenCallback callback);
    // When the tween is killed by code or by auto-kill; not when it dies with its target.
    Tween& OnKill(TweenCallback callback);

    // --- control --------------------------------------------------------------------------
    // Resumes a paused tween; a completed one stays complete (use Restart).
    Tween& Play();
    Tween& Pause();
    // Back to the start values (and the delay, with includeDelay), playing.
    void Restart(bool includeDelay = true);
    // Jumps to the end of the last loop and fires OnComplete (then auto-kill applies). Nested
    // callbacks of a sequence fire only withCallbacks. No effect on infinite loops.
    void Complete(bool withCallbacks = false);
    // Stops the tween where it is (or at its end, with complete) and fires OnKill.
    void Kill(bool complete = false);

    // --- state ----------------------------------------------------------------------------
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsSequence() const;
    // Seconds run since the delay ended, with or without the completed loops.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all (infinity for infinite loops); excludes the delay.
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int CompletedLoops() const;
    TweenId GetId() const;
    // For routines: co_await tween.WaitForCompletion() resumes once the tween completed or died.
    WaitWhile WaitForCompletion() const;

    friend bool operator==(const Tween& a, const Tween& b) { return a.handle_ == b.handle_; }

protected:
    friend class Sequence;
    // The live tween, or nullptr.
    detail::TweenCore* Core() const;
    // The live top-level tween, or nullptr (logging a warning for a nested one).
    detail::TweenCore* TopLevel(const char* operation) const;
    // The live tween if its timeline may still change, else nullptr with a warning.
    detail::TweenCore* Unstarted(const char* operation) const;

    uint64_t handle_ = 0;
};

}  // namespace engine::tween
