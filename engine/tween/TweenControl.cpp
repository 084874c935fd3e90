/*
 * Applies one operation to a group of tweens chosen by target, by id or all together. ByTarget and
 * ById build a predicate, and the Where templates pass it with an action to TweenManager::ForEach,
 * whose count the public functions return. The predicates hold references to the caller's
 * arguments, so they must not outlive the call. NewSequence and DelayedCall instead have the
 * manager create a record and return a handle to it.
 */
#include "engine/tween/TweenControl.h"

#include <algorithm>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

namespace {
using detail::TweenCore;

auto ByTarget(const Object& target) {
    return [&target](const TweenCore& core) { return core.target.get() == &target; };
}
// An empty id matches nothing, so controlling by a default id does not hit each tween that has
// none. Reading through the const extras() keeps a search from allocating extras.
auto ById(const TweenId& id) {
    return
        [&id](const TweenCore& core) { return !id.empty() && core.extras() && core.extras()->tweenId == id; };
}
template <class Filter>
int KillWhere(Filter filter, bool complete) {
    return TweenManager::Get().ForEach(
        filter, [complete](TweenCore& core) { TweenManager::Get().Kill(core, complete); });
}
template <class Filter>
int CompleteWhere(Filter filter) {
    return TweenManager::Get().ForEach(filter, [](TweenCore& core) { core.Complete(false); });
}
template <class Filter>
int PlayWhere(Filter filter) {
    return TweenManager::Get().ForEach(filter, [](TweenCore& core) { Tween(core).Play(); });
}
template <class Filter>
int PauseWhere(Filter filter) {
    // Only the flag changes; elapsed time and delay progress stay, so a later Play resumes from
    // the same point.
    return TweenManager::Get().ForEach(filter, [](TweenCore& core) { core.playing = false; });
}
template <class Filter>
int RestartWhere(Filter filter) {
    return TweenManager::Get().ForEach(filter, [](TweenCore& core) { core.Restart(true); });
}
template <class Filter>
bool AnyWhere(Filter filter, bool alsoCheckIfPlaying) {
    bool found = false;
    TweenManager::Get().ForEach(
        [&](const TweenCore& core) {
            // Once one match is found the filter rejects the rest, so the action runs at most
            // once.
            return !found && filter(core) && (!alsoCheckIfPlaying || (core.playing && !core.complete));
        },
        [&](TweenCore&) { found = true; });
    return found;
}
}  // namespace

Sequence NewSequence() {
    return Sequence(TweenManager::Get().Create(true));
}

Tween DelayedCall(float delaySeconds, TweenCallback callback, bool ignoreTimeScale) {
    TweenCore& core = TweenManager::Get().Create(false);
    // The wait is the tween's duration, not its delay, so the callback fires as an ordinary
    // completion. A negative wait becomes 0.
    core.duration = std::max(0.0f, delaySeconds);
    core.ease = Ease::Linear;
    core.realTime = ignoreTimeScale;
    core.Extras().onComplete = std::move(callback);
    return Tween(core);
}

int KillAll(bool complete) {
    return KillWhere([](const TweenCore&) { return true; }, complete);
}
int Kill(const Object& target, bool complete) {
    return KillWhere(ByTarget(target), complete);
}
int Kill(const TweenId& id, bool complete) {
    return KillWhere(ById(id), complete);
}
int Complete(const Object& target) {
    return CompleteWhere(ByTarget(target));
}
int Complete(const TweenId& id) {
    return CompleteWhere(ById(id));
}
int Play(const Object& target) {
    return PlayWhere(ByTarget(target));
}
int PlayById(const TweenId& id) {
    return PlayWhere(ById(id));
}
int Pause(const Object& target) {
    return PauseWhere(ByTarget(target));
}
int PauseById(const TweenId& id) {
    return PauseWhere(ById(id));
}
int Restart(const Object& target) {
    return RestartWhere(ByTarget(target));
}
int RestartById(const TweenId& id) {
    return RestartWhere(ById(id));
}
bool IsTweening(const Object& target, bool alsoCheckIfPlaying) {
    return AnyWhere(ByTarget(target), alsoCheckIfPlaying);
}
bool IsTweening(const TweenId& id, bool alsoCheckIfPlaying) {
    return AnyWhere(ById(id), alsoCheckIfPlaying);
}
int ActiveTweenCount() {
    return TweenManager::Get().ActiveCount();
}

}  // namespace engine::tween
