/*
 * Ties game actions to points in an animator state's normalized time, whose whole part counts
 * finished loops and whose fraction is the position in the current one. Each behaviour polls that
 * time in OnStateUpdate and finds its partner component among the animator's parents. Flags or
 * counters keep an action from repeating on later frames. All but the game-ending behaviour reset
 * them in OnStateEnter, so entering the state again starts afresh.
 */
#include "app/bakery/CookingStateBehaviours.h"

#include <cmath>

#include "app/YolBase/Core/Scripts/EventSequence.h"
#include "app/YolBase/Core/Scripts/MiniGame.h"
#include "app/bakery/CookingSoundsHandler.h"
#include "app/bakery/DraggingGameHandler.h"
#include "engine/anim/Animator.h"
#include "engine/reflect/TypeRegistry.h"

namespace Bakery {

namespace {
// Asks the animator directly, so callers choose the layer and the stateInfo argument is not used.
float NormalizedTime(const engine::Animator& animator, int layer) {
    return animator.GetCurrentAnimatorStateInfo(layer).normalizedTime;
}
}  // namespace

// The flag is set before the lookup, so a missing MiniGame is not searched for again. It is not
// reset on entry, so a second visit to the state does not end the game twice.
void GameEndBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&,
                                     int layerIndex) {
    if (_gameEnded || NormalizedTime(animator, layerIndex) < 0.95f) return;
    _gameEnded = true;
    // Without _hasDelay a leftover _delay is ignored: _delay = 3 still ends the game with 0.
    if (!_hasDelay) _delay = 0.0f;
    if (auto* game = animator.GetComponentInParent<YolBase::Core::Scripts::MiniGame>()) game->EndGame(_delay);
}

// Frame 30 of 120 gives 0.25. A total of 0, or frame 50 of 40, gives 0, which also avoids the
// division by zero.
float LoadDraggingGameBehaviour::ArmingPoint(int targetFrame, int totalFrame) {
    if (totalFrame != 0 && totalFrame >= targetFrame) return float(targetFrame) / float(totalFrame);
    return 0.0f;
}

void LoadDraggingGameBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    _hasCompleted = false;
}

// The comparison is strict, so an arming point of 0 fires on the first update after time 0. The
// flag is set first, so the task is loaded once per visit even if the handler is missing.
void LoadDraggingGameBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&,
                                              int layerIndex) {
    if (_hasCompleted) return;
    if (!(NormalizedTime(animator, layerIndex) > ArmingPoint(_targetFrame, _totalFrame))) return;
    _hasCompleted = true;
    if (auto* handler = animator.GetComponentInParent<DraggingGameHandler>())
        handler->LoadDraggingGame(_index);
}

// The handler is looked up on each entry and kept for the updates and the exit. Counts return to 0
// because normalized time starts again with the state.
void PlaySoundsBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    _soundsHandler = engine::Ref<CookingSoundsHandler>(animator.GetComponentInParent<CookingSoundsHandler>());
    for (SoundInfo& info : _soundInfos) info.PlayCount = 0;
}

// PlayCount equal to the loop number means the sound is still due in this loop. With frame 30 of
// 120, the first play comes at t = 0.25 and raises the count to 1; the next waits for loop 1 and t
// = 1.25.
void PlaySoundsBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    const float t = NormalizedTime(animator, 0);
    // Past the first play a state without _isLooping has nothing left to do, even if the clip
    // itself goes on.
    if (t > 1.0f && !_isLooping) return;
    _loopCount = int(std::floor(t));
    for (SoundInfo& info : _soundInfos) {
        if (info.PlayCount != _loopCount) continue;
        // Both operands are converted to float because integer division would turn 30 / 120 into
        // 0.
        if (t < float(info.FrameNumber) / float(_totalFrame) + float(info.PlayCount)) continue;
        if (_soundsHandler) _soundsHandler->PlaySound(info.ClipName);
        // Counted even without a handler, so the entry is done for this loop either way.
        ++info.PlayCount;
    }
}

void PlaySoundsBehaviour::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (_stopSoundOnExit && _soundsHandler) _soundsHandler->StopSound();
}

// Clearing the counts lets entries without Loop fire again on the next visit to the state.
void EventSequenceBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    _eventSequence = engine::Ref<YolBase::Core::Scripts::EventSequence>(
        animator.GetComponentInParent<YolBase::Core::Scripts::EventSequence>());
    for (EventInfo& info : _eventInfo) info.InvokeCount = 0;
}

// Uses the layer the state runs on. An entry at frame 60 of 120 fires at t = 0.5 and, with Loop
// set, again at 1.5 and 2.5; without Loop it is skipped from t = 1 on.
void EventSequenceBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&,
                                           int layerIndex) {
    const float t = NormalizedTime(animator, layerIndex);
    _loopCount = int(std::floor(t));
    for (EventInfo& info : _eventInfo) {
        if (_loopCount >= 1 && !info.Loop) continue;
        // InvokeCount runs level with the loop number until the entry fires, then stays one ahead
        // for the rest of that loop.
        if (info.InvokeCount != _loopCount) continue;
        if (t < float(info.FrameNumber) / float(_totalFrames) + float(_loopCount)) continue;
        if (_eventSequence) _eventSequence->InvokeAtIndex(info.EventIndex);
        ++info.InvokeCount;
    }
}

ENGINE_REFLECT(GameEndBehaviour, "Bakery.GameEndBehaviour") {
    using T = GameEndBehaviour;
    engine::StateMachineBehaviour::Register(type);
    type.Field("_hasDelay", &T::_hasDelay);
    type.Field("_delay", &T::_delay);
}

ENGINE_REFLECT(LoadDraggingGameBehaviour, "Bakery.LoadDraggingGameBehaviour") {
    using T = LoadDraggingGameBehaviour;
    engine::StateMachineBehaviour::Register(type);
    type.Field("_targetFrame", &T::_targetFrame);
    type.Field("_totalFrame", &T::_totalFrame);
    type.Field("_index", &T::_index);
}

ENGINE_REFLECT(PlaySoundsBehaviour::SoundInfo, "Bakery.PlaySoundsBehaviour.SoundInfo") {
    using T = PlaySoundsBehaviour::SoundInfo;
    type.Field("ClipName", &T::ClipName);
    type.Field("FrameNumber", &T::FrameNumber);
    // Registered, yet a stored value has no effect because OnStateEnter sets it to 0.
    type.Field("PlayCount", &T::PlayCount);
}

// _loopCount and _soundsHandler are run-time state, set while the state plays, and are not
// registered.
ENGINE_REFLECT(PlaySoundsBehaviour, "Bakery.PlaySoundsBehaviour") {
    using T = PlaySoundsBehaviour;
    engine::StateMachineBehaviour::Register(type);
    type.Field("_totalFrame", &T::_totalFrame);
    type.Field("_isLooping", &T::_isLooping);
    type.Field("_stopSoundOnExit", &T::_stopSoundOnExit);
    type.Field("_soundInfos", &T::_soundInfos);
}

ENGINE_REFLECT(EventSequenceBehaviour::EventInfo, "Bakery.EventSequenceBehaviour.EventInfo") {
    using T = EventSequenceBehaviour::EventInfo;
    type.Field("EventIndex", &T::EventIndex);
    type.Field("FrameNumber", &T::FrameNumber);
    type.Field("Loop", &T::Loop);
    // As with PlayCount, entering the state overwrites whatever was stored.
    type.Field("InvokeCount", &T::InvokeCount);
}

ENGINE_REFLECT(EventSequenceBehaviour, "Bakery.EventSequenceBehaviour") {
    using T = EventSequenceBehaviour;
    engine::StateMachineBehaviour::Register(type);
    type.Field("_totalFrames", &T::_totalFrames);
    type.Field("_eventInfo", &T::_eventInfo);
}

}  // namespace Bakery
