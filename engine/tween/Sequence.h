#pragma once
#include "engine/tween/Tween.h"

namespace engine::tween {

// A tween made of tweens and callbacks placed on one timeline (seconds from the sequence's
// start). Adding a tween moves it into the sequence, which owns it from then on: it must be
// fresh (not started, not in another sequence); its delay shifts it later on the timeline,
// infinite loops in it run once and speed-based durations read as seconds. A sequence takes
// no additions once it has started; build it in one go (NewSequence, TweenControl.h), paused
// or playing. Nested tweens start, update and complete, firing their callbacks, when the
// sequence reaches them; one whose target dies is skipped and the sequence goes on. With
// Restart loops every loop starts the nested tweens afresh; with Yoyo loops odd passes run
// backwards (nested sequences then jump back silently). Incremental loops act as Restart.
// A sequence's own ease (default Linear) eases its whole timeline. Killing a sequence kills
// what it holds, without their OnKill.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(const detail::TweenCore& core) : Tween(core) {}

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start; everything else moves later by the tween's length.
    Sequence& Prepend(const Tween& tween);
    // At the same time as the last tween added by Append, Prepend, Join or Insert.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    // Empty time at the end / at the start.
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // A call when the sequence reaches the end of what was added so far / a given time. The
    // sequence keeps the callback until it dies.
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atSeconds, TweenCallback callback);

    // The options and controls of Tween, returning the sequence for chaining.
    Sequence& SetDelay(float seconds) { return Same(Tween::SetDelay(seconds)); }
    Sequence& SetEase(Ease ease, float overshootOrAmplitude = EASE_DEFAULT_PARAM,
                      float period = EASE_DEFAULT_PARAM) {
        return Same(Tween::SetEase(ease, overshootOrAmplitude, period));
    }
    Sequence& SetEase(std::string_view easeName) { return Same(Tween::SetEase(easeName)); }
    Sequence& SetEase(EaseFunction ease) { return Same(Tween::SetEase(std::move(ease))); }
    Sequence& SetLoops(int loops, LoopType loopType = LoopType::Restart) {
        return Same(Tween::SetLoops(loops, loopType));
    }
    Sequence& SetUpdate(bool realTime) { return Same(Tween::SetUpdate(realTime)); }
    Sequence& SetId(TweenId id) { return Same(Tween::SetId(std::move(id))); }
    Sequence& SetTarget(const Object& target) { return Same(Tween::SetTarget(target)); }
    Sequence& SetLink(const Object& link) { return Same(Tween::SetLink(link)); }
    Sequence& SetAutoKill(bool autoKill = true) { return Same(Tween::SetAutoKill(autoKill)); }
    Sequence& OnStart(TweenCallback callback) { return Same(Tween::OnStart(std::move(callback))); }
    Sequence& OnUpdate(TweenCallback callback) { return Same(Tween::OnUpdate(std::move(callback))); }
    Sequence& OnStepComplete(TweenCallback callback) {
        return Same(Tween::OnStepComplete(std::move(callback)));
    }
    Sequence& OnComplete(TweenCallback callback) { return Same(Tween::OnComplete(std::move(callback))); }
    Sequence& OnKill(TweenCallback callback) { return Same(Tween::OnKill(std::move(callback))); }
    Sequence& Play() { return Same(Tween::Play()); }
    Sequence& Pause() { return Same(Tween::Pause()); }

private:
    Sequence& Same(Tween&) { return *this; }
    // The sequence if it still takes additions, else nullptr with the error logged.
    detail::TweenCore* Editable(const char* operation) const;
    void Add(const char* operation, double at, const Tween& tween, bool prepend);
};

}  // namespace engine::tween
