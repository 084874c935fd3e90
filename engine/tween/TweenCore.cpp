/*
 * Moves tweens and sequences through time and fires their callbacks. Advance works off the delay,
 * runs Startup once and hands a position to Goto, which for a tweener becomes a loop index and
 * phase written by the plugin, and for a sequence becomes passes that call Goto on each child
 * reached. A callback or a failed write can kill the tween or an owning sequence, so Aborted is
 * checked after such steps before going on. Reaching the end sets complete, after which Advance or
 * Complete stops the tween and kills it if autoKill is set.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween::detail {

// A callback has no length and ends where it starts; an infinite child makes the end infinity.
double SequenceItem::End() const {
    return tween ? start + tween->FullDuration() : start;
}

TweenExtras& TweenCore::Extras() {
    if (!extras_) extras_.reset(new TweenExtras);
    return *extras_;
}

std::vector<SequenceItem>& TweenCore::Items() {
    return Extras().items;
}

void TweenCore::SetOnUpdate(TweenCallback callback) {
    TweenExtras& e = Extras();
    e.onUpdate = std::move(callback);
    // The flag covers both callbacks, so clearing one leaves it set while the other remains. The
    // steady step tests it without touching the extras.
    stepCallbacks = e.onUpdate || e.onStepComplete;
}

void TweenCore::SetOnStepComplete(TweenCallback callback) {
    TweenExtras& e = Extras();
    e.onStepComplete = std::move(callback);
    stepCallbacks = e.onUpdate || e.onStepComplete;
}

void TweenCore::SetCustomEase(EaseFunction function) {
    if (!function && !customEased) return;  // nothing to clear
    TweenExtras& e = Extras();
    e.customEase = std::move(function);
    customEased = bool(e.customEase);
}

bool TweenCore::Aborted() const {
    // Killing a sequence from a child's callback may mark only the sequence, so the child has to
    // look up the whole parent chain.
    for (const TweenCore* t = this; t; t = t->parent) {
        if (t->killed) return true;
    }
    return false;
}

double TweenCore::FullDuration() const {
    if (Infinite()) return std::numeric_limits<double>::infinity();
    // A loop count of 0 counts as one loop; a duration of 0.5 with 3 loops gives 1.5 seconds.
    return double(duration) * double(std::max(loops, 1));
}

float TweenCore::EvaluateOtherEase(float t) const {
    // customEased is set only after the extras exist, so they need no null check here.
    if (customEased) return extras_->customEase(t);
    return EvaluateEase(ease, t, easeParam1, easeParam2);
}

void TweenCore::ApplyFailed(std::exception_ptr error) {
    // Rethrowing inside the guard lets it log the stored exception like one thrown by a callback.
    GuardedTweenCall("tween", *this, [&] { std::rethrow_exception(error); });
    TweenManager::Get().Kill(*this, false, false);
}

void TweenCore::Fire(const TweenCallback& callback, const char* what) const {
    if (!callback) return;
    // A copy: the callback may replace itself (OnComplete inside OnComplete) while it runs.
    TweenCallback call = callback;
    Guarded(what, target.get(), call);
}

bool TweenCore::Has(TweenCallback TweenExtras::*which) const {
    return extras_ && bool((*extras_).*which);
}

void TweenCore::Fire(TweenCallback TweenExtras::*which, const char* what) const {
    if (Has(which)) Fire((*extras_).*which, what);
}

bool TweenCore::Startup() {
    if (!captured) {
        // Set before Capture runs, so start values are read at most once, even if Capture throws.
        captured = true;
        if (plugin && !Guarded("tween start", target.get(), [&] { plugin->Capture(relative); })) {
            TweenManager::Get().Kill(*this, false, false);
            return false;
        }
    }
    if (!startedUp) {
        startedUp = true;
        // Nested tweens keep their duration: a sequence's timeline is fixed when it is built.
        if (speedBased && plugin && !parent) {
            // Until now duration held a speed: a distance of 10 at speed 5 becomes 2 seconds.
            // startedUp keeps a later run from taking those 2 seconds for a speed again.
            const float speed = duration;
            duration = speed > 0.0f ? plugin->Distance() / speed : 0.0f;
        }
    }
    return true;
}

void TweenCore::Goto(double position, bool own, bool nested) {
    if (isSequence)
        GotoSequence(position, own, nested);
    else
        GotoTweener(position, own);
}

// Turns a position into a loop and a phase within it. With duration 2 and 3 loops, position 5
// gives loop 2 at phase 0.5. Position 6 is finished and gives loop 2 at phase 1, not loop 3 at
// phase 0, so the final write lands on the end value.
void TweenCore::GotoTweener(double position, bool own) {
    const double full = FullDuration();
    const bool finished = !Infinite() && position + TIME_EPSILON >= full;
    position = finished ? full : std::max(position, 0.0);
    int loopIndex;
    float t;
    int newCompleted;
    if (finished) {
        loopIndex = std::max(loops, 1) - 1;
        t = 1.0f;
        newCompleted = std::max(loops, 1);
    } else if (duration <= 0.0f) {
        // Infinite loops of no length: one loop per step.
        loopIndex = completedLoops;
        t = 1.0f;
        newCompleted = completedLoops + 1;
    } else {
        if (duration != phaseDuration) {
            phaseDuration = duration;
            inverseDuration = 1.0 / double(duration);
            phaseLoop = -1;
        }
        const double length = double(duration);
        const double shifted = position + TIME_EPSILON;
        // Well inside the loop found last time the index holds, elsewhere it is found by division.
        // A fresh tween guesses the first loop, a steady one the next: most steps need no divide.
        if (phaseLoop < 0) phaseLoop = 0;
        // The second test also advances the cached index. With length 2 and cached loop 0, a
        // position of 2.5 fails loop 0 and passes loop 1; a jump to 9 fails both and the division
        // gives 4.
        if (!WellInsideLoop(shifted, phaseLoop, length) && !WellInsideLoop(shifted, ++phaseLoop, length))
            phaseLoop = int(std::floor(shifted / length));
        loopIndex = phaseLoop;
        // Just below a loop's edge the epsilon already selects the next loop, which makes the
        // difference slightly negative; the clamp turns that into phase 0.
        t = float(std::clamp((position - loopIndex * length) * inverseDuration, 0.0, 1.0));
        newCompleted = loopIndex;
    }
    elapsed = position;
    ApplyAt(loopIndex, t);
    if (Aborted()) return;
    if (own) {
        Fire(&TweenExtras::onUpdate, "tween OnUpdate");
        if (Aborted()) return;
    }
    // Going from 1 to 3 completed loops in one step fires OnStepComplete twice. Moving back makes
    // this negative and fires nothing.
    const int crossed = newCompleted - completedLoops;
    completedLoops = newCompleted;
    if (own) {
        for (int i = 0; i < crossed && Has(&TweenExtras::onStepComplete); ++i) {
            Fire(&TweenExtras::onStepComplete, "tween OnStepComplete");
            if (Aborted()) return;
        }
    }
    if (!finished) {
        // Leaving the end clears the flag, so arriving there again fires OnComplete again.
        complete = false;
    } else if (!complete) {
        complete = true;
        if (own) Fire(&TweenExtras::onComplete, "tween OnComplete");
    }
}

void TweenCore::GotoSequence(double position, bool own, bool nested) {
    if (position + TIME_EPSILON < elapsed) {
        // Going back (an eased parent timeline, a backward pass): replay silently from the start.
        Rewind();
        nested = false;
    }
    const double full = FullDuration();
    const bool finished = !Infinite() && position + TIME_EPSILON >= full;
    position = finished ? full : std::max(position, 0.0);
    // Each pass crossed is rendered to its end, so no child or callback is skipped on a long step.
    // With duration 2 and 3 loops, going from 0 to 5 renders passes 0 and 1 whole and pass 2 up to
    // 1.
    while (!Aborted()) {
        const int pass = completedLoops;
        const double passStart = pass * double(duration);
        if (duration > 0.0f && position + TIME_EPSILON < passStart + duration) {
            RenderPass(pass, position - passStart, nested);
            break;
        }
        RenderPass(pass, duration, nested);
        if (Aborted()) return;
        completedLoops = pass + 1;
        if (own) {
            Fire(&TweenExtras::onStepComplete, "tween OnStepComplete");
            if (Aborted()) return;
        }
        // Leaving before BeginPass keeps the children at their final values instead of rewinding
        // them.
        if (!Infinite() && completedLoops >= std::max(loops, 1)) break;
        BeginPass(completedLoops);
        // An infinite sequence of no length would never catch up with the position, so it does one
        // pass per step.
        if (duration <= 0.0f && Infinite()) break;
    }
    if (Aborted()) return;
    elapsed = position;
    if (own) {
        Fire(&TweenExtras::onUpdate, "tween OnUpdate");
        if (Aborted()) return;
    }
    if (!finished) {
        complete = false;
    } else if (!complete) {
        complete = true;
        if (own) Fire(&TweenExtras::onComplete, "tween OnComplete");
    }
}

void TweenCore::RenderPass(int pass, double toLocal, bool nested) {
    const bool backward = loopType == LoopType::Yoyo && pass % 2 == 1;
    double timeline = 0.0;
    if (duration > 0.0f) {
        float f = float(std::clamp(toLocal / duration, 0.0, 1.0));
        // The flip comes before the ease, so a backward pass retraces the forward curve. With
        // duration 4 and a linear ease, 1 second into it the timeline stands at 3.
        if (backward) f = 1.0f - f;
        const float eased = EaseAt(f);
        timeline = eased == 1.0f ? double(duration) : double(eased) * duration;
    }
    if (backward)
        RenderBackward(timeline, nested);
    else
        RenderForward(timeline, nested);
}

void TweenCore::RenderForward(double timeline, bool nested) {
    for (auto& item : Items()) {
        if (item.passDone) continue;
        if (item.start > timeline + TIME_EPSILON) break;  // sorted by start: nothing later is reached
        if (!item.tween) {
            item.passDone = true;
            if (nested) Fire(item.callback, "sequence callback");
            if (Aborted()) return;
            continue;
        }
        TweenCore& child = *item.tween;
        if (child.killed || !child.TargetsAlive() || !child.Startup()) {
            item.passDone = true;  // a nested tween dies with its target; the sequence goes on
            continue;
        }
        if (!child.startFired) {
            // Marked even on a silent replay, so OnStart does not fire later for a start that was
            // replayed without callbacks.
            child.startFired = true;
            if (nested) child.Fire(&TweenExtras::onStart, "tween OnStart");
            if (Aborted()) return;
        }
        // The child's own callbacks count as nested ones of this sequence, so one flag decides
        // both. A time past the child's end is cut to its full duration.
        child.Goto(timeline - item.start, nested, nested);
        if (Aborted()) return;
        if (child.complete) item.passDone = true;
    }
}

void TweenCore::RenderBackward(double timeline, bool nested) {
    auto& items = Items();
    for (size_t i = items.size(); i-- > 0;) {
        auto& item = items[i];
        // Items are sorted by start, not by end, so this must skip rather than stop. At timeline 3
        // an item spanning 1 to 2 is not reached yet, while one spanning 0 to 5 before it must
        // already move.
        if (item.passDone || item.End() < timeline - TIME_EPSILON) continue;
        if (!item.tween) {
            item.passDone = true;
            if (nested) Fire(item.callback, "sequence callback");
            if (Aborted()) return;
            continue;
        }
        TweenCore& child = *item.tween;
        if (child.killed || !child.TargetsAlive() || !child.Startup()) {
            item.passDone = true;
            continue;
        }
        const double local = std::max(timeline - item.start, 0.0);
        child.Goto(local, nested, nested);
        if (Aborted()) return;
        // Running backward, a child is done once it is back at its own start.
        if (local <= TIME_EPSILON) item.passDone = true;
    }
}

void TweenCore::BeginPass(int pass) {
    (void)pass;
    auto& items = Items();
    for (auto& item : items) item.passDone = false;
    // Yoyo passes run back from where the children are; the others start them afresh, last
    // first, so the earliest tween's start value is what remains.
    if (loopType == LoopType::Yoyo) return;
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].tween) items[i].tween->Rewind();
    }
}

void TweenCore::Rewind() {
    if (isSequence) {
        auto& items = Items();
        for (size_t i = items.size(); i-- > 0;) {
            items[i].passDone = false;
            if (items[i].tween) items[i].tween->Rewind();
        }
    } else if (captured && !killed && TargetsAlive()) {
        // Without captured start values there is nothing to write back. The captured values and
        // startFired survive a rewind, so the next run reuses the same start and does not fire
        // OnStart again.
        ApplyAt(0, 0.0f);
    }
    ResetRun();
}

void TweenCore::ResetRun() {
    elapsed = 0.0;
    completedLoops = 0;
    complete = false;
}

void TweenCore::Advance(double deltaSeconds) {
    if (killed) return;
    // Checked before the playing flag, so a paused tween also dies with its target.
    if (!TargetsAlive()) {
        TweenManager::Get().Kill(*this, false, false);
        return;
    }
    if (!playing || complete) return;
    if (!delayDone) {
        delayElapsed += deltaSeconds;
        if (delayElapsed + TIME_EPSILON < delay) return;
        // Time beyond the delay goes into the first step: with a delay of 0.5 and steps of 0.2,
        // the third step starts the tween with about 0.1.
        deltaSeconds = std::max(0.0, delayElapsed - delay);
        delayDone = true;
    }
    if (!(captured && startedUp) && !Startup()) return;
    if (!startFired) {
        startFired = true;
        Fire(&TweenExtras::onStart, "tween OnStart");
        if (Aborted()) return;
    }
    // The steady case, a tweener inside its loops with no per-step callbacks, is one phase step
    // and one write.
    if (!isSequence && !stepCallbacks && duration > 0.0f && !parent) {
        const double position = std::max(elapsed + deltaSeconds, 0.0);
        if (Infinite() || position + TIME_EPSILON < FullDuration()) {
            // Passing false for own loses nothing: there are no per-step callbacks and this
            // position cannot complete the tween.
            GotoTweener(position, false);
            return;
        }
    }
    Goto(elapsed + deltaSeconds, true, true);
    // OnComplete may have killed or restarted the tween; a restart clears complete, and the tween
    // must then keep playing.
    if (killed || !complete) return;
    playing = false;
    if (autoKill) TweenManager::Get().Kill(*this, false);
}

void TweenCore::Complete(bool withNestedCallbacks) {
    // An infinite tween has no end to jump to, so it is left as it is.
    if (killed || Infinite()) return;
    if (!TargetsAlive()) {
        TweenManager::Get().Kill(*this, false, false);
        return;
    }
    // Completing skips any remaining delay but still starts the tween, because the end write needs
    // captured values.
    delayDone = true;
    if (!Startup()) return;
    if (!startFired) {
        startFired = true;
        Fire(&TweenExtras::onStart, "tween OnStart");
        if (Aborted()) return;
    }
    if (!complete) Goto(FullDuration(), true, withNestedCallbacks);
    if (killed || !complete) return;
    playing = false;
    if (autoKill) TweenManager::Get().Kill(*this, false);
}

void TweenCore::Restart(bool includeDelay) {
    if (killed) return;
    Rewind();
    if (includeDelay) {
        delayDone = false;
        delayElapsed = 0.0;
    }
    playing = true;
    // Keeps a restart made before this frame's tween phase from being advanced at once by that
    // frame's time.
    holdFrame = TweenManager::Get().HoldFrameForNow();
}

}  // namespace engine::tween::detail
