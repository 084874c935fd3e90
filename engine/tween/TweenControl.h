#pragma once
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenTypes.h"

// Creating sequences and delayed calls, and controlling tweens by target, by id or all at
// once. Controls act on top-level tweens (those not inside a sequence), in creation order, and
// return how many they touched. Main thread only.
namespace engine::tween {

// An empty sequence, playing unless paused (see Sequence). It starts on the tween phase of the
// frame it is built in, so fill it in one go.
Sequence NewSequence();
// Calls `callback` once `delaySeconds` have passed: in real time when ignoreTimeScale (so it
// runs at time scale 0), else in game time. The tween keeps the callback until it fires or is
// killed; kill the returned tween to cancel. A delay of 0 fires in the next tween phase.
Tween DelayedCall(float delaySeconds, TweenCallback callback, bool ignoreTimeScale = true);

// Kills every tween; with complete, each jumps to its end first (infinite loops cannot).
int KillAll(bool complete = false);
// The tweens whose target is `target` (the component they animate, or what SetTarget named):
// killing a Transform's tweens leaves those of its renderer or image running.
int Kill(const Object& target, bool complete = false);
int Kill(const TweenId& id, bool complete = false);
int Complete(const Object& target);
int Complete(const TweenId& id);
int Play(const Object& target);
int PlayById(const TweenId& id);
int Pause(const Object& target);
int PauseById(const TweenId& id);
int Restart(const Object& target);
int RestartById(const TweenId& id);
// Whether a live tween has this target (or id); with alsoCheckIfPlaying, one that is playing.
bool IsTweening(const Object& target, bool alsoCheckIfPlaying = false);
bool IsTweening(const TweenId& id, bool alsoCheckIfPlaying = false);
// Live top-level tweens (sequences count once).
int ActiveTweenCount();

}  // namespace engine::tween
