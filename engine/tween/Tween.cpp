/*
 * Resolves tween handles to live tweens and reads or changes them. A handle holds just an id,
 * looked up in TweenManager on each call, so once the tween is gone setters do nothing and getters
 * return defaults. Core() accepts a live tween in any state, Unstarted() guards options that shape
 * the timeline, and TopLevel() guards playback control. Setters write straight into the shared
 * TweenCore, so copies of a handle all see the change.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <string>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

Tween::Tween(const detail::TweenCore& core) : handle_(core.id) {}

detail::TweenCore* Tween::Core() const {
    return handle_ ? TweenManager::Get().Find(handle_) : nullptr;
}

// A dead handle gives nullptr without a warning; the warning is kept for a live tween that has a
// parent.
detail::TweenCore* Tween::TopLevel(const char* operation) const {
    detail::TweenCore* core = Core();
    if (core && core->parent) {
        Log::Warning(std::string("Tween.") + operation +
                     ": a tween inside a sequence is controlled through its sequence");
        return nullptr;
    }
    return core;
}

// Being in a sequence is enough to refuse, even if the tween has not run yet. As with TopLevel, a
// dead handle passes silently as nullptr.
detail::TweenCore* Tween::Unstarted(const char* operation) const {
    detail::TweenCore* core = Core();
    if (core && (core->parent || core->startFired)) {
        Log::Warning(std::string("Tween.") + operation +
                     ": ignored once the tween has started or is in a sequence");
        return nullptr;
    }
    return core;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* core = Unstarted("SetDelay")) {
        core->delay = std::max(0.0f, seconds);
        // Reopens the delay phase, in case the flag was already set when the new delay arrives.
        core->delayDone = false;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    // Checked before the lookup, so a bad ease throws even on a dead handle.
    if (!IsValidEase(ease))
        throw ArgumentOutOfRangeError("SetEase: unknown ease " + std::to_string(int(ease)));
    if (auto* core = Core()) {
        core->ease = ease;
        core->easeParam1 = overshootOrAmplitude;
        core->easeParam2 = period;
        // Drops a custom curve set earlier, so the last SetEase call wins.
        core->SetCustomEase(nullptr);
    }
    return *this;
}

Tween& Tween::SetEase(std::string_view easeName) {
    // Goes through the enum overload, so the ease parameters return to their defaults too.
    if (auto ease = EaseFromName(easeName)) return SetEase(*ease);
    Log::Error("SetEase: unknown ease \"" + std::string(easeName) + "\"");
    return *this;
}

Tween& Tween::SetEase(EaseFunction ease) {
    if (auto* core = Core()) core->SetCustomEase(std::move(ease));
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    if (auto* core = Unstarted("SetLoops")) {
        // Any negative count becomes -1 (infinite) and 0 becomes 1: -5 gives -1, 0 gives 1, 3
        // stays 3.
        core->loops = loops < 0 ? -1 : std::max(loops, 1);
        core->loopType = loopType;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* core = Unstarted("SetRelative")) core->relative = relative;
    return *this;
}

Tween& Tween::From(bool relative) {
    auto* core = Unstarted("From");
    if (!core) return *this;
    if (!core->plugin || core->captured) {
        Log::Warning("Tween.From: this tween has no value to start from, or From was already applied");
        return *this;
    }
    // Set before the capture runs, so a second From cannot capture again over the first.
    core->captured = true;
    // If the capture fails, the tween is killed instead of running from a start value that was not
    // fully read. The returned handle is then dead and the rest of the chain does nothing.
    if (!Guarded("tween From", core->target.get(), [&] { core->plugin->CaptureFrom(relative); })) {
        TweenManager::Get().Kill(*core, false, false);
    }
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (auto* core = Core()) core->realTime = realTime;
    return *this;
}

Tween& Tween::SetId(TweenId id) {
    if (auto* core = Core()) core->Extras().tweenId = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    // The cast lets callers pass a const object; Ref is built from a non-const pointer.
    if (auto* core = Core()) core->target = Ref<Object>(const_cast<Object*>(&target));
    return *this;
}

Tween& Tween::SetLink(const Object& link) {
    if (auto* core = Core()) core->link = Ref<Object>(const_cast<Object*>(&link));
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (auto* core = Unstarted("SetSpeedBased")) core->speedBased = speedBased;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* core = Core()) core->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(TweenCallback callback) {
    if (auto* core = Core()) core->Extras().onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    if (auto* core = Core()) core->SetOnUpdate(std::move(callback));
    return *this;
}

Tween& Tween::OnStepComplete(TweenCallback callback) {
    if (auto* core = Core()) core->SetOnStepComplete(std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (auto* core = Core()) core->Extras().onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(TweenCallback callback) {
    if (auto* core = Core()) core->Extras().onKill = std::move(callback);
    return *this;
}

Tween& Tween::Play() {
    auto* core = TopLevel("Play");
    // Acts only on a real change from paused to playing, so calling Play on a running tween does
    // not renew its hold frame.
    if (core && !core->playing && !core->complete) {
        core->playing = true;
        core->holdFrame = TweenManager::Get().HoldFrameForNow();
    }
    return *this;
}

Tween& Tween::Pause() {
    if (auto* core = TopLevel("Pause")) core->playing = false;
    return *this;
}

void Tween::Restart(bool includeDelay) {
    if (auto* core = TopLevel("Restart")) core->Restart(includeDelay);
}

void Tween::Complete(bool withCallbacks) {
    if (auto* core = TopLevel("Complete")) core->Complete(withCallbacks);
}

void Tween::Kill(bool complete) {
    if (auto* core = TopLevel("Kill")) TweenManager::Get().Kill(*core, complete);
}

bool Tween::IsActive() const {
    return Core() != nullptr;
}

bool Tween::IsPlaying() const {
    auto* core = Core();
    if (!core) return false;
    // A nested tween follows its direct parent's playing flag and ignores its own.
    if (core->parent) return !core->complete && core->parent->playing;
    return core->playing && !core->complete;
}

bool Tween::IsComplete() const {
    auto* core = Core();
    return core && core->complete;
}

bool Tween::IsSequence() const {
    auto* core = Core();
    return core && core->isSequence;
}

float Tween::Elapsed(bool includeLoops) const {
    auto* core = Core();
    if (!core) return 0.0f;
    if (includeLoops) return float(core->elapsed);
    // A completed tween reports a full loop. With three 2 s loops all counted, the subtraction
    // below would give 6 - 3 * 2 = 0 instead of 2.
    if (core->complete) return core->duration;
    // Time within the current loop: at 5 s with 2 s loops and two completed, 5 - 2 * 2 = 1.
    return float(core->elapsed - double(core->completedLoops) * core->duration);
}

float Tween::Duration(bool includeLoops) const {
    auto* core = Core();
    if (!core) return 0.0f;
    return includeLoops ? float(core->FullDuration()) : core->duration;
}

float Tween::Delay() const {
    auto* core = Core();
    return core ? core->delay : 0.0f;
}

int Tween::CompletedLoops() const {
    auto* core = Core();
    return core ? core->completedLoops : 0;
}

TweenId Tween::GetId() const {
    auto* core = Core();
    // extras() can be null, in which case the id is a default TweenId.
    return core && core->extras() ? core->extras()->tweenId : TweenId();
}

WaitWhile Tween::WaitForCompletion() const {
    // The condition holds its own copy of the handle, so it does not depend on this Tween object
    // still existing. For a dead handle it is false at once, so there is no wait.
    Tween self = *this;
    return WaitWhile([self] { return self.IsActive() && !self.IsComplete(); });
}

}  // namespace engine::tween
