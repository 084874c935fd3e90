/*
 * Turns a controller's JSON document into an AnimatorController and answers its lookups by hash.
 * LoadFile parses the file and hands it to FromJson, which lets a Reader fill the controller's
 * parameter and layer vectors in place. The Reader goes through parameters, then clips, then
 * layers, because states and transitions refer to the first two by name and are stored as indices
 * and shared pointers. Malformed input throws from any depth, and FromJson turns that into a null
 * result with a message built from the Reader's running location string.
 */
#include "engine/anim/AnimatorController.h"

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimJson.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AssetReadContext.h"
#include "engine/base/Log.h"
#include "engine/data/AssetLoaders.h"

namespace engine {

using nlohmann::json;
using reflect::FieldError;

// Linear scan that returns the first match. Loading rejects two parameters with equal hashes, so a
// hash found here belongs to one parameter.
int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].nameHash == nameHash) return int(i);
    }
    return -1;
}

// Each state is tested against both of its hashes, so "Idle" and "Base Layer.Idle" reach the same
// state; the first match in list order wins. The negative check must come before the size_t cast,
// which would turn -1 into a huge index. A layer out of range gives -1, just like an unknown
// state.
int AnimatorController::FindState(int layer, int stateHash) const {
    if (layer < 0 || layer >= int(layers_.size())) return -1;
    const auto& states = layers_[size_t(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == stateHash || states[i].fullPathHash == stateHash) return int(i);
    }
    return -1;
}

namespace {

using ParameterType = AnimatorController::ParameterType;
using ConditionMode = AnimatorController::ConditionMode;

// Exact, case-sensitive match. A parameter without "type" arrives here as an empty string and is
// rejected, so there is no default type.
ParameterType ParseParameterType(const std::string& text) {
    if (text == "Float") return ParameterType::Float;
    if (text == "Int") return ParameterType::Int;
    if (text == "Bool") return ParameterType::Bool;
    if (text == "Trigger") return ParameterType::Trigger;
    throw FieldError("unknown parameter type \"" + text + "\" (Float, Int, Bool or Trigger)");
}

// Text is compared exactly with a table built once on first use. An unknown mode throws, which
// fails the whole load.
ConditionMode ParseConditionMode(const std::string& text) {
    static const std::pair<const char*, ConditionMode> modes[] = {
        {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
        {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
        {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
    for (auto& [name, mode] : modes) {
        if (text == name) return mode;
    }
    throw FieldError("unknown condition mode \"" + text + "\"");
}

// Bools and triggers pair only with If and IfNot; floats and ints pair only with the four
// comparing modes. Equals on a Bool is therefore refused, and so is If on an Int.
bool ModeFits(ConditionMode mode, ParameterType type) {
    const bool flag = type == ParameterType::Bool || type == ParameterType::Trigger;
    if (mode == ConditionMode::If || mode == ConditionMode::IfNot) return flag;
    return !flag;
}

// Holds the state of one load. The controller's vectors are private, so FromJson, a member with
// access, passes them in as references; the Reader must not outlive that controller. The Read
// methods report problems by throwing and leave half-filled vectors behind, which is harmless
// because FromJson then drops the controller.
class Reader {
public:
    Reader(AnimatorController& controller, std::vector<AnimatorController::Parameter>& parameters,
           std::vector<AnimatorController::Layer>& layers, const std::string& name)
        : controller_(controller),
          parameters_(parameters),
          layers_(layers),
          name_(name),
          context_(name, controller.dependencies) {}

    void Read(const json& document) {
        if (!document.is_object()) throw FieldError("a controller is a JSON object");
        anim::CheckKeys(document, {"parameters", "clips", "layers"}, name_);
        if (document.contains("parameters")) ReadParameters(document["parameters"]);
        if (document.contains("clips")) ReadClipTable(document["clips"]);
        // The const operator[] of nlohmann::json must not be given a missing key, so contains is
        // tested first here and at the other lookups. An empty list passes and yields a controller
        // without layers.
        if (!document.contains("layers") || !document["layers"].is_array()) {
            throw FieldError("a controller needs a list of \"layers\"");
        }
        const json& layers = document["layers"];
        for (size_t i = 0; i < layers.size(); ++i) {
            where_ = name_ + ": layers[" + std::to_string(i) + "]";
            ReadLayer(layers[i], int(i));
        }
    }

    // Place now being read, used as the prefix of error messages. Public because FromJson reads it
    // after an exception has left Read, so each step has to set it before doing anything that can
    // throw.
    std::string where_;

private:
    void ReadParameters(const json& list) {
        if (!list.is_array()) throw FieldError("\"parameters\" must be a list");
        for (size_t i = 0; i < list.size(); ++i) {
            where_ = name_ + ": parameters[" + std::to_string(i) + "]";
            const json& item = list[i];
            if (!item.is_object()) throw FieldError("a parameter is an object");
            anim::CheckKeys(item, {"name", "type", "default"}, where_);
            AnimatorController::Parameter parameter;
            parameter.name = anim::StringOr(item, "name", "", where_);
            if (parameter.name.empty()) throw FieldError("a parameter needs a \"name\"");
            parameter.nameHash = Animator::StringToHash(parameter.name);
            // Hashes are compared instead of names because FindParameter looks up by hash alone; a
            // second parameter with the same hash could never be reached.
            for (auto& other : parameters_) {
                if (other.nameHash == parameter.nameHash)
                    throw FieldError("parameter \"" + parameter.name + "\" twice");
            }
            parameter.type = ParseParameterType(anim::StringOr(item, "type", "", where_));
            if (item.contains("default")) {
                const json& value = item["default"];
                switch (parameter.type) {
                    case ParameterType::Float:
                        // Whole numbers count as numbers too, so a default of 2 is accepted for a
                        // Float.
                        if (!value.is_number()) throw FieldError("a Float default must be a number");
                        parameter.defaultFloat = value.get<float>();
                        break;
                    case ParameterType::Int:
                        // The test looks at the JSON number's kind, not its value: 2 passes, while
                        // 2.0 is parsed as floating point and rejected.
                        if (!value.is_number_integer())
                            throw FieldError("an Int default must be a whole number");
                        parameter.defaultInt = value.get<int>();
                        break;
                    case ParameterType::Bool:
                        if (!value.is_boolean()) throw FieldError("a Bool default must be true or false");
                        parameter.defaultBool = value.get<bool>();
                        break;
                    case ParameterType::Trigger:
                        throw FieldError("a Trigger has no default");
                }
            }
            parameters_.push_back(std::move(parameter));
        }
    }

    void ReadClipTable(const json& table) {
        if (!table.is_object()) throw FieldError("\"clips\" must be an object of name: clip");
        for (auto it = table.begin(); it != table.end(); ++it) {
            where_ = name_ + ": clips." + it.key();
            // The right side runs before the key is inserted, so an entry that names itself is not
            // found and throws. An entry may name another one that is already read; nlohmann::json
            // walks object keys in sorted order, so "B": "A" resolves while "A": "B" fails.
            clips_[it.key()] = ReadClip(it.value(), it.key());
        }
    }

    // Accepts four forms: null for no clip, a name from the table, an asset reference, or a clip
    // document. Loaded and inline clips are added to the controller's dependencies; a name hands
    // out the table's existing pointer without adding it again, so states that use one name share
    // one clip.
    std::shared_ptr<AnimationClip> ReadClip(const json& value, const std::string& clipName) {
        if (value.is_null()) return nullptr;
        if (value.is_string()) {
            auto it = clips_.find(value.get<std::string>());
            if (it == clips_.end())
                throw FieldError("no clip \"" + value.get<std::string>() + "\" in \"clips\"");
            return it->second;
        }
        if (!value.is_object())
            throw FieldError("a clip is {\"asset\": path}, a name from \"clips\" or a clip");
        std::string error;
        if (value.contains("asset")) {
            if (!value["asset"].is_string()) throw FieldError("\"asset\" must be a path");
            std::shared_ptr<Object> asset =
                data::AssetLoaders::Load(value["asset"].get<std::string>(), typeid(AnimationClip), error);
            auto clip = std::dynamic_pointer_cast<AnimationClip>(asset);
            // The cast gives null both when loading failed and when the asset is of another type.
            // An empty error text means the loader reported nothing, so the type is blamed.
            if (!clip) throw FieldError(error.empty() ? "not an animation clip" : error);
            controller_.dependencies.push_back(clip);
            return clip;
        }
        std::shared_ptr<AnimationClip> clip = AnimationClip::FromJson(value, clipName, error);
        if (!clip) throw FieldError(error);
        controller_.dependencies.push_back(clip);
        return clip;
    }

    void ReadLayer(const json& item, int index) {
        if (!item.is_object()) throw FieldError("a layer is an object");
        anim::CheckKeys(item, {"name", "weight", "defaultState", "states", "anyStateTransitions"}, where_);
        AnimatorController::Layer layer;
        layer.name = anim::StringOr(item, "name",
                                    index == 0 ? "Base Layer" : "Layer " + std::to_string(index), where_);
        layer.defaultWeight = anim::NumberOr(item, "weight", 1.0f, where_);
        // where_ is overwritten for every state and transition below, so the layer's own prefix is
        // saved to build each of them from and to restore later.
        const std::string layerWhere = where_;
        // Stands in for a missing "states" list. It has to be a named local because the reference
        // below may bind to it for the rest of the method.
        const json empty = json::array();
        const json& states = item.contains("states") ? item["states"] : empty;
        if (!states.is_array()) throw FieldError("\"states\" must be a list");
        // Names first, so transitions may point forward.
        for (size_t i = 0; i < states.size(); ++i) {
            where_ = layerWhere + ": states[" + std::to_string(i) + "]";
            if (!states[i].is_object()) throw FieldError("a state is an object");
            AnimatorController::State state;
            state.name = anim::StringOr(states[i], "name", "", where_);
            if (state.name.empty()) throw FieldError("a state needs a \"name\"");
            for (auto& other : layer.states) {
                if (other.name == state.name)
                    throw FieldError("state \"" + state.name + "\" twice in one layer");
            }
            state.nameHash = Animator::StringToHash(state.name);
            // The layer name is part of this hash, so it must be settled before the states are
            // read. State "Idle" in an unnamed first layer hashes as "Base Layer.Idle".
            state.fullPathHash = Animator::StringToHash(layer.name + "." + state.name);
            layer.states.push_back(std::move(state));
        }
        // The first pass added exactly one state per list entry or threw, so index i means the
        // same state in both lists. Nothing is added to layer.states from here on, which keeps the
        // reference passed to ReadState valid.
        for (size_t i = 0; i < states.size(); ++i) {
            where_ = layerWhere + ": state \"" + layer.states[i].name + "\"";
            ReadState(states[i], layer, layer.states[i]);
        }
        where_ = layerWhere;
        // The first state is the default unless the data names another; -1 marks a layer without
        // states. Naming a default in an empty layer throws.
        layer.defaultState = layer.states.empty() ? -1 : 0;
        if (item.contains("defaultState")) {
            layer.defaultState = StateIndex(layer, anim::StringOr(item, "defaultState", "", where_));
        }
        if (item.contains("anyStateTransitions")) {
            const json& list = item["anyStateTransitions"];
            if (!list.is_array()) throw FieldError("\"anyStateTransitions\" must be a list");
            for (size_t i = 0; i < list.size(); ++i) {
                where_ = layerWhere + ": anyStateTransitions[" + std::to_string(i) + "]";
                ReadTransition(list[i], layer, true, layer.anyStateTransitions);
            }
        }
        layers_.push_back(std::move(layer));
    }

    void ReadState(const json& item, AnimatorController::Layer& layer, AnimatorController::State& state) {
        anim::CheckKeys(
            item, {"name", "clip", "speed", "loop", "tag", "speedParameter", "behaviours", "transitions"},
            where_);
        if (item.contains("clip")) state.clip = ReadClip(item["clip"], state.name);
        state.speed = anim::NumberOr(item, "speed", 1.0f, where_);
        // Read only when present, so that an absent key leaves the optional unset and the clip's
        // own flag applies. Reading it unconditionally would force false.
        if (item.contains("loop")) state.loop = anim::BoolOr(item, "loop", false, where_);
        state.tag = anim::StringOr(item, "tag", "", where_);
        state.tagHash = Animator::StringToHash(state.tag);
        if (item.contains("speedParameter")) {
            std::string parameter = anim::StringOr(item, "speedParameter", "", where_);
            // ParameterIndex throws for an unknown name, so the index is valid for the type check
            // that follows.
            state.speedParameter = ParameterIndex(parameter);
            if (parameters_[size_t(state.speedParameter)].type != ParameterType::Float) {
                throw FieldError("speed parameter \"" + parameter + "\" is not a Float");
            }
        }
        if (item.contains("behaviours")) {
            const json& list = item["behaviours"];
            if (!list.is_array()) throw FieldError("\"behaviours\" must be a list");
            // where_ is not extended per entry here, so an error in a behaviour names its state
            // but not its position in the list.
            for (size_t i = 0; i < list.size(); ++i) state.behaviours.push_back(ReadBehaviour(list[i]));
        }
        if (item.contains("transitions")) {
            const json& list = item["transitions"];
            if (!list.is_array()) throw FieldError("\"transitions\" must be a list");
            // Each transition's prefix is built from this copy; appending to where_ itself would
            // pile up one "transitions[i]" after another.
            const std::string stateWhere = where_;
            for (size_t i = 0; i < list.size(); ++i) {
                where_ = stateWhere + ": transitions[" + std::to_string(i) + "]";
                ReadTransition(list[i], layer, false, state.transitions);
            }
        }
    }

    AnimatorController::BehaviourEntry ReadBehaviour(const json& item) {
        if (!item.is_object() || !item.contains("type") || !item["type"].is_string()) {
            throw FieldError("a behaviour is {\"type\": name, \"fields\": {...}}");
        }
        anim::CheckKeys(item, {"type", "fields"}, where_);
        const std::string typeName = item["type"].get<std::string>();
        AnimatorController::BehaviourEntry entry;
        entry.type = reflect::TypeRegistry::Get().Find(typeName);
        const reflect::TypeInfo* base = reflect::TypeRegistry::Get().Of<StateMachineBehaviour>();
        std::unique_ptr<StateMachineBehaviour> made;
        // The base check comes before Create, so a registered type that is not a state behaviour
        // ends in the same error as an unknown name.
        if (entry.type && base && entry.type->IsA(*base)) made = StateMachineBehaviour::Create(entry.type->type);
        if (!made) throw FieldError("\"" + typeName + "\" is not a registered state behaviour type");
        entry.prototype = std::move(made);
        if (item.contains("fields")) {
            const json& fields = item["fields"];
            if (!fields.is_object()) throw FieldError("\"fields\" must be an object");
            Object* object = entry.prototype.get();
            // Fields are written into the prototype itself, using the entry's own type
            // description, so the values in the data become part of the shared asset.
            reflect::ReadFields(*entry.type, entry.type->Self(object), object, fields, context_);
        }
        return entry;
    }

    void ReadTransition(const json& item, const AnimatorController::Layer& layer, bool anyState,
                        std::vector<AnimatorController::Transition>& out) {
        if (!item.is_object()) throw FieldError("a transition is an object");
        if (anyState) {
            anim::CheckKeys(
                item,
                {"to", "conditions", "hasExitTime", "exitTime", "duration", "offset", "canTransitionToSelf"},
                where_);
        } else {
            anim::CheckKeys(item, {"to", "conditions", "hasExitTime", "exitTime", "duration", "offset"},
                            where_);
        }
        AnimatorController::Transition transition;
        // A missing "to" is read as an empty name, which matches no state because empty state
        // names are refused, so it throws.
        transition.destination = StateIndex(layer, anim::StringOr(item, "to", "", where_));
        // Giving an "exitTime" is enough to switch it on: {"to": "Open", "exitTime": 0.5} waits
        // for 0.5. An explicit "hasExitTime" wins over that, and when it is true with no time
        // given, the exit time is 1, the end of the first pass.
        transition.hasExitTime = anim::BoolOr(item, "hasExitTime", item.contains("exitTime"), where_);
        transition.exitTime = anim::NumberOr(item, "exitTime", 1.0f, where_);
        transition.duration = anim::NumberOr(item, "duration", 0.0f, where_);
        transition.offset = anim::NumberOr(item, "offset", 0.0f, where_);
        transition.canTransitionToSelf = anim::BoolOr(item, "canTransitionToSelf", true, where_);
        if (transition.exitTime < 0.0f) throw FieldError("\"exitTime\" must be 0 or more");
        if (item.contains("conditions")) {
            const json& list = item["conditions"];
            if (!list.is_array()) throw FieldError("\"conditions\" must be a list");
            for (const json& c : list) {
                if (!c.is_object()) throw FieldError("a condition is an object");
                anim::CheckKeys(c, {"parameter", "mode", "threshold"}, where_);
                AnimatorController::Condition condition;
                std::string parameter = anim::StringOr(c, "parameter", "", where_);
                condition.parameter = ParameterIndex(parameter);
                // The mode defaults to If, which suits bools and triggers; a condition on an Int
                // or Float that omits "mode" fails the fit check below.
                condition.mode = ParseConditionMode(anim::StringOr(c, "mode", "If", where_));
                condition.threshold = anim::NumberOr(c, "threshold", 0.0f, where_);
                if (!ModeFits(condition.mode, parameters_[size_t(condition.parameter)].type)) {
                    throw FieldError("condition mode does not fit parameter \"" + parameter + "\"");
                }
                transition.conditions.push_back(condition);
            }
        }
        // Checked after everything else is parsed, so an unknown destination or a bad condition
        // still fails the load even for a transition that would be dropped. Dropping it shifts
        // later ones down, so positions in the stored list can differ from those in the data.
        if (!transition.hasExitTime && transition.conditions.empty()) {
            Log::Warning(where_ +
                         ": a transition without exit time or conditions never fires; it is ignored.");
            return;
        }
        out.push_back(std::move(transition));
    }

    // Throws instead of returning -1, so stored destinations are always valid indices into this
    // layer. It relies on all state names of the layer being in place already.
    int StateIndex(const AnimatorController::Layer& layer, const std::string& stateName) const {
        for (size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == stateName) return int(i);
        }
        throw FieldError("no state \"" + stateName + "\" in layer \"" + layer.name + "\"");
    }

    // Compares names, unlike FindParameter, and throws when none matches, so callers may index
    // parameters_ with the result directly.
    int ParameterIndex(const std::string& parameterName) const {
        for (size_t i = 0; i < parameters_.size(); ++i) {
            if (parameters_[i].name == parameterName) return int(i);
        }
        throw FieldError("no parameter \"" + parameterName + "\"");
    }

    AnimatorController& controller_;
    std::vector<AnimatorController::Parameter>& parameters_;
    std::vector<AnimatorController::Layer>& layers_;
    std::string name_;
    anim::AssetReadContext context_;
    // Lives only as long as the load; the controller keeps the clips through its states and
    // dependencies. A null entry is a known name without a clip, unlike a missing name, which is
    // an error.
    std::map<std::string, std::shared_ptr<AnimationClip>> clips_;
};

}  // namespace

// The second handler covers other standard exceptions, such as those nlohmann::json throws on a
// bad conversion. The location grows with depth, for example Door: layers[0]: state "Idle":
// transitions[1]. On failure the partly filled controller is released, and error is written only
// then.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& document,
                                                                 const std::string& name,
                                                                 std::string& error) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = name;
    Reader reader(*controller, controller->parameters_, controller->layers_, name);
    reader.where_ = name;
    try {
        reader.Read(document);
    } catch (const FieldError& e) {
        error = reader.where_ + ": " + e.what();
        return nullptr;
    } catch (const std::exception& e) {
        error = reader.where_ + ": " + e.what();
        return nullptr;
    }
    return controller;
}

// The controller is named after the file without folder and extension: "anim/Door.json" becomes
// "Door". Errors from FromJson get the full path in front, since their own prefix holds just that
// short name; a read failure keeps the text ReadJsonFile gave.
std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path,
                                                                 std::string& error) {
    json document;
    if (!anim::ReadJsonFile(path, document, error)) return nullptr;
    auto controller = FromJson(document, std::filesystem::path(path).stem().string(), error);
    if (!controller) error = path + ": " + error;
    return controller;
}

}  // namespace engine
