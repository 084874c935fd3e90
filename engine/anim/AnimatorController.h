#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

// A controller asset: parameters and layers of states with clips and transitions. Immutable
// once loaded and shared by every animator that runs it (each keeps its own parameter values,
// current states and state behaviour instances). Transitions are instantaneous: a "duration"
// in data is read and kept, but no cross-fade is blended.
class AnimatorController : public RuntimeAnimatorController {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        int nameHash = 0;
        ParameterType type = ParameterType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct Condition {
        ConditionMode mode = ConditionMode::If;
        int parameter = 0;  // index into parameters()
        float threshold = 0.0f;
    };
    struct Transition {
        int destination = 0;  // state index in the layer
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        // Normalized time the transition waits for: below 1 it is checked at that point of every
        // loop, from 1 on only once.
        float exitTime = 1.0f;
        float duration = 0.0f;            // kept from data; transitions switch at once
        float offset = 0.0f;              // normalized time the destination starts at
        bool canTransitionToSelf = true;  // any-state transitions only
    };
    struct BehaviourEntry {
        const reflect::TypeInfo* type = nullptr;
        std::shared_ptr<StateMachineBehaviour> prototype;  // holds the data's field values
    };
    struct State {
        std::string name;
        int nameHash = 0;
        int fullPathHash = 0;
        std::string tag;
        int tagHash = 0;
        std::shared_ptr<AnimationClip> clip;  // may be null: the state animates nothing
        float speed = 1.0f;
        int speedParameter = -1;   // float parameter multiplying the speed, -1 for none
        std::optional<bool> loop;  // unset: the clip's own loop flag
        std::vector<Transition> transitions;
        std::vector<BehaviourEntry> behaviours;
    };
    struct Layer {
        std::string name;
        float defaultWeight = 1.0f;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;  // checked before the current state's own
    };

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<Layer>& layers() const { return layers_; }
    // Index of the parameter with that name hash, or -1.
    int FindParameter(int nameHash) const;
    // Index of the state in `layer` whose short name or full path has that hash, or -1.
    int FindState(int layer, int stateHash) const;

    const AnimatorController* controller() const override { return this; }

    // Reads a controller document:
    //   {"parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Count", "type": "Int", "default": 2}],
    //    "clips": {"Idle": {...clip document...}},
    //    "layers": [{"name": "Base Layer", "weight": 1, "defaultState": "Idle",
    //      "states": [{"name": "Idle", "clip": {"asset": "anim/Idle.anim"}, "speed": 1, "loop": true,
    //                  "tag": "", "speedParameter": "Speed",
    //                  "behaviours": [{"type": "Game.MyBehaviour", "fields": {...}}],
    //                  "transitions": [{"to": "Open", "hasExitTime": false, "exitTime": 1, "offset": 0,
    //                                   "conditions": [{"parameter": "Open", "mode": "If"}]}]}],
    //      "anyStateTransitions": [{"to": "Hit", "canTransitionToSelf": false, "conditions": [...]}]}]}
    // A state's "clip" is {"asset": path}, the name of an entry of "clips", or a clip document.
    // Condition modes: If, IfNot (bools, triggers), Greater, Less (ints, floats), Equals,
    // NotEqual (ints, floats). Anything malformed fails the whole file: nullptr with `error`.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& document,
                                                        const std::string& name, std::string& error);
    static std::shared_ptr<AnimatorController> LoadFile(const std::string& path, std::string& error);

    // Assets the controller refers to (clips, behaviour field assets), kept alive with it.
    std::vector<std::shared_ptr<Object>> dependencies;

private:
    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
};

}  // namespace engine
