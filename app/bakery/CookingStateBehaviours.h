#pragma once
#include <string>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Ref.h"

namespace YolBase::Core::Scripts {
class EventSequence;
}

namespace Bakery {

class CookingSoundsHandler;

// Animator state behaviours of the cooking steps. Frame F of loop L of a clip `total` frames
// long is reached once the state's normalized time t >= F / total + L.

// Ends the mini-game once, when its state reaches 95 % (after `_delay` seconds when `_hasDelay`).
class GameEndBehaviour : public engine::StateMachineBehaviour {
public:
    bool _hasDelay = false;
    float _delay = 0.0f;
    bool _gameEnded = false;

    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;
};

// Arms drag task `_index` once its state passes frame `_targetFrame`.
class LoadDraggingGameBehaviour : public engine::StateMachineBehaviour {
public:
    int _targetFrame = 0;
    int _totalFrame = 0;
    int _index = 0;
    bool _hasCompleted = false;

    // The normalized time the state must exceed: 0 when the frames make no sense.
    static float ArmingPoint(int targetFrame, int totalFrame);

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;
};

// Plays named sounds at their frames, once per loop while `_isLooping`, else in the first play.
class PlaySoundsBehaviour : public engine::StateMachineBehaviour {
public:
    struct SoundInfo {
        std::string ClipName;
        int FrameNumber = 0;
        int PlayCount = 0;
    };
    int _totalFrame = 0;
    bool _isLooping = false;
    bool _stopSoundOnExit = false;
    std::vector<SoundInfo> _soundInfos;
    int _loopCount = 0;
    engine::Ref<CookingSoundsHandler> _soundsHandler;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    // Reads layer 0 whatever layer the state is on: scene data relies on it.
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

// Raises entries of the animator's EventSequence at their frames; `Loop` entries again in every loop.
class EventSequenceBehaviour : public engine::StateMachineBehaviour {
public:
    struct EventInfo {
        int EventIndex = 0;
        int FrameNumber = 0;
        bool Loop = false;
        int InvokeCount = 0;
    };
    int _totalFrames = 0;
    std::vector<EventInfo> _eventInfo;
    int _loopCount = 0;
    engine::Ref<YolBase::Core::Scripts::EventSequence> _eventSequence;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;
};

}  // namespace Bakery
