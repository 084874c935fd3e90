#pragma once
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Behaviour.h"

namespace engine {

namespace anim {
class ClipBinding;
}

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Runs a controller on its object: per layer one current state whose clip writes the pose of
// the objects below, transitions by parameters and exit times, clip events and state
// behaviours. All animators advance in the frame's animator phase (after tweens, before
// LateUpdate) with game time (Time::deltaTime; unscaled with UnscaledTime). A disabled animator
// holds its pose; speed 0 freezes it while transitions and Play still apply. Activating the
// object resets parameters and layers to their defaults, enabled or not, so the animator is in
// its default states at once (a trigger set right after activation stays set, one set while
// inactive does not); state behaviour instances keep their run-time fields.
// Registered as "engine.Animator": "runtimeAnimatorController" ({"asset": path}), "speed",
// "applyRootMotion", "updateMode", and the operations Play, SetTrigger, ResetTrigger, Rebind,
// StopPlayback.
class Animator : public Behaviour {
public:
    // Play's normalizedTime default: a state that is already current keeps running (others start at 0).
    static constexpr float KEEP_RUNNING = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    float speed = 1.0f;  // multiplies every state's speed; 0 freezes time
    // Kept for data and callers; clips write the root object's transform either way.
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // The one name-to-hash function for states, parameters, layers and tags (CRC-32 of the
    // UTF-8 bytes as a signed int; "" is 0).
    static int StringToHash(const std::string& name);

    Ref<RuntimeAnimatorController> runtimeAnimatorController() const { return controller_; }
    // Installs a controller or override controller (weak: the caller or the scene keeps the asset
    // alive): new behaviour instances, parameters at their defaults, and every layer restarted
    // in its default state. Installing the one already installed changes nothing.
    void SetRuntimeAnimatorController(const Ref<RuntimeAnimatorController>& controller);
    bool hasController() const;

    // Plays a state on the next animator update. layer -1: the first layer that has the state.
    // With KEEP_RUNNING a state that is already current goes on untouched; any other time
    // (re)starts the state at that normalized time (callers pass 0 to restart). A state no layer
    // has is logged and ignored.
    void Play(const std::string& stateName);
    void Play(const std::string& stateName, int layer, float normalizedTime = KEEP_RUNNING);
    void Play(int stateNameHash);
    void Play(int stateNameHash, int layer, float normalizedTime = KEEP_RUNNING);

    // Parameters by name or by StringToHash id. A name the controller lacks, or a parameter of
    // another type, is logged once. A trigger stays set until a transition that tests it fires
    // (or ResetTrigger); GetBool and SetBool reach triggers too.
    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int id);
    void SetBool(const std::string& name, bool value);
    void SetBool(int id, bool value);
    void SetInteger(const std::string& name, int value);
    void SetInteger(int id, int value);
    void SetFloat(const std::string& name, float value);
    void SetFloat(int id, float value);
    bool GetBool(const std::string& name) const;
    bool GetBool(int id) const;
    int GetInteger(const std::string& name) const;
    int GetInteger(int id) const;
    float GetFloat(const std::string& name) const;
    float GetFloat(int id) const;
    bool HasParameter(int id) const;

    // The current state of a layer as of the last update (or install). A bad layer index is
    // logged and gives an empty info.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    bool HasState(int layerIndex, int stateHash) const;
    int layerCount() const;
    std::string GetLayerName(int layerIndex) const;
    int GetLayerIndex(const std::string& layerName) const;
    // Layers write in order, so a later layer with weight above 0 wins where both animate.
    float GetLayerWeight(int layerIndex) const;
    void SetLayerWeight(int layerIndex, float weight);

    // Playback mode holds the animator where it is (no time, transitions or Play) until
    // StopPlayback; there is no recorder to play back.
    void StartPlayback();
    void StopPlayback();
    bool isInPlayback() const { return playback_; }

    // Finds the curve targets again (after the hierarchy changed) and restarts the layers in
    // their default states with default parameters.
    void Rebind();
    // Advances this animator now by `deltaSeconds` of its own time, as the animator phase does;
    // it works on a disabled animator too (manual stepping), not on an inactive object.
    using Behaviour::Update;
    void Update(float deltaSeconds);

    // The first behaviour instance of that type on any state, or nullptr. Owned by this animator
    // until the next install.
    template <class T>
    T* GetBehaviour() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnActivatedInHierarchy() override;

public:
    // Advances every enabled animator on an active object (the animator frame phase).
    static void UpdateAll();

private:
    struct PendingPlay {
        bool set = false;
        int state = -1;  // index in the layer
        float normalizedTime = KEEP_RUNNING;
    };
    struct LayerState {
        int state = -1;
        double normalizedTime = 0.0;  // double, so long runs keep loop points exact enough
        float weight = 1.0f;
        bool enterPending = false;    // OnStateEnter not yet delivered (layer just (re)started)
        bool eventsInclusive = true;  // the next event window includes its start
        bool exitInclusive = true;    // the next exit-time window includes its start
        PendingPlay pending;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
    };
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;  // bools and triggers
    };

    enum Callback { ENTER, UPDATE, EXIT };
    void Install();
    void ResetToDefaults();
    bool Ready() const;
    void PlayState(int stateHash, int layer, float normalizedTime, const std::string& description);
    bool UpdateLayer(int layerIndex, float deltaSeconds);
    bool SwitchTo(int layerIndex, int state, double normalizedTime);
    bool Notify(int layerIndex, Callback callback);
    const AnimatorController::Transition* FindTransition(int layerIndex, double from, double to,
                                                         bool inclusive) const;
    bool ConditionsHold(const AnimatorController::Transition& transition) const;
    void ConsumeTriggers(const AnimatorController::Transition& transition);
    AnimatorStateInfo InfoFor(int layerIndex) const;
    AnimationClip* ClipOf(int layerIndex) const;
    float CycleLength(int layerIndex) const;
    float StateSpeed(int layerIndex) const;
    bool Loops(int layerIndex) const;
    bool WritePose(int layerIndex);
    bool FireEvents(int layerIndex, double from, double to, bool inclusive);
    void RaiseEvent(const AnimationEvent& event, const std::string& clipName);
    int ParameterIndex(int id, const std::string& label, AnimatorController::ParameterType type) const;
    bool StillRunning(const Ref<Animator>& self, int generation) const;
    void WarnOnce(const std::string& key, const std::string& message) const;
    std::shared_ptr<anim::ClipBinding> BindingFor(AnimationClip& clip);

    Ref<RuntimeAnimatorController> controller_;
    Ref<AnimatorController> machines_;  // controller_->controller() at install
    std::vector<LayerState> layers_;
    std::vector<ParameterValue> parameters_;
    std::unordered_map<const AnimationClip*, std::shared_ptr<anim::ClipBinding>> bindings_;
    // Layers replaced while one of their behaviours was running, freed by the next update.
    std::vector<std::vector<LayerState>> retired_;
    int generation_ = 0;  // bumped by installs and resets, so an update notices one made by a callback
    int updating_ = 0;
    bool playback_ = false;
    mutable std::set<std::string> warned_;
};

template <class T>
T* Animator::GetBehaviour() const {
    for (auto& layer : layers_) {
        for (auto& state : layer.behaviours) {
            for (auto& behaviour : state) {
                if (auto* typed = dynamic_cast<T*>(behaviour.get())) return typed;
            }
        }
    }
    return nullptr;
}

}  // namespace engine
