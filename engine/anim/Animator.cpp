/*
 * Runs an animator controller's state machines on a game object. Each frame UpdateAll visits the
 * running list, and Update takes the layers in index order: a requested state is entered or time
 * advances, at most one transition is taken, then behaviours are notified, the pose is written and
 * clip events fire. Play and the parameter setters only store values, which the next update reads.
 * Behaviour callbacks and event handlers can reset, deactivate or destroy the animator in
 * mid-update, so the steps that run them return false once generation_ has changed or the object
 * is gone, and callers then stop without touching layer state.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/anim/ClipBinding.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/FrameHooks.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

using ParameterType = AnimatorController::ParameterType;
using ConditionMode = AnimatorController::ConditionMode;

namespace {
// Enabled animators on active objects, in the order they were enabled.
std::vector<Ref<Animator>>& Running() {
    // A function-local static is built on first use, so the list exists whenever another static
    // initializer or an early OnEnable asks for it.
    static std::vector<Ref<Animator>> list;
    return list;
}

// The constant exists for its initializer: adding the hook during static initialization means no
// setup call is needed for the per-frame pass.
const int animatorHook = FrameHooks::Add(
    FramePhase::Animators, [] { Animator::UpdateAll(); }, 0, "animators");

const char* ParameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Float:
            return "Float";
        case ParameterType::Int:
            return "Int";
        case ParameterType::Bool:
            return "Bool";
        case ParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}
}  // namespace

ENGINE_STATICS_RESET(Animator) {
    Running().clear();
}

// Standard CRC-32 with the reflected polynomial, all ones as start value and final XOR.
// "123456789" gives 0xCBF43926, which the cast to int turns into -873187034, so negative ids are
// normal. The result has to match the hashes held by the controller, or FindState and
// FindParameter find nothing.
int Animator::StringToHash(const std::string& name) {
    // Built once, on the first call. Each entry is the remainder of one byte after eight shift
    // steps, which lets the loop below consume a whole byte per lookup.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) crc = table[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

Animator::Animator() = default;
Animator::~Animator() = default;

// --- controller ------------------------------------------------------------------------------

void Animator::SetRuntimeAnimatorController(const Ref<RuntimeAnimatorController>& controller) {
    // Assigning the controller already in use must not restart its states. If its machine has
    // changed since the install, Ready is false and the same reference is installed again.
    if (controller.get() == controller_.get() && Ready()) return;
    controller_ = controller;
    Install();
}

bool Animator::hasController() const {
    return Ready();
}

// True only while the installed machine is still the one the controller hands out. Code that
// indexes layers_ or parameters_ by the machine's indices relies on this, since the arrays were
// sized from that machine.
bool Animator::Ready() const {
    return machines_ && controller_ && controller_->controller() == machines_.get();
}

// Rebuilds the runtime state from controller_: old layers are retired, parameters and bindings
// dropped, and one LayerState made per layer. With no controller or no machine it stops early,
// leaving empty arrays and Ready false.
void Animator::Install() {
    // Raised before anything is torn down, so an update further up the call stack sees the change
    // at its next StillRunning check and leaves the new layers alone.
    ++generation_;
    // The call may come from a behaviour stored in these layers. Moving them keeps that object
    // alive until Update clears retired_.
    if (!layers_.empty()) retired_.push_back(std::move(layers_));
    layers_.clear();
    parameters_.clear();
    bindings_.clear();
    machines_.Reset();
    const AnimatorController* machines = controller_ ? controller_->controller() : nullptr;
    if (!machines) return;
    // The cast serves only to hold the machine in a Ref; the animator reads it and keeps its
    // changing values in layers_ and parameters_.
    machines_ = Ref<AnimatorController>(const_cast<AnimatorController*>(machines));
    layers_.resize(machines->layers().size());
    for (size_t i = 0; i < layers_.size(); ++i) {
        const auto& states = machines->layers()[i].states;
        // Indexed like the machine's states, so Notify can use the state number directly. A state
        // without behaviours keeps an empty list.
        auto& perState = layers_[i].behaviours;
        perState.resize(states.size());
        for (size_t s = 0; s < states.size(); ++s) {
            for (const auto& entry : states[s].behaviours) {
                // Every animator gets its own instances, so fields a behaviour changes at run time
                // are not shared with other animators on the same controller.
                std::unique_ptr<StateMachineBehaviour> instance =
                    StateMachineBehaviour::Create(entry.type->type);
                if (!instance) continue;
                reflect::CloneContext context;
                try {
                    // Copies the prototype's fields type by type, from the concrete type up
                    // through its bases. Self adjusts both pointers to the type whose fields are
                    // being copied.
                    for (const reflect::TypeInfo* at = entry.type; at; at = at->Base()) {
                        for (auto& field : at->fields) {
                            field.clone(at->Self(entry.prototype.get()), at->Self(instance.get()), context);
                        }
                    }
                } catch (const std::exception& e) {
                    // A failed copy is logged only. The instance is still added below, with the
                    // remaining fields at their constructed values.
                    Log::Error("Animator on \"" + gameObject().name + "\": state behaviour " +
                               entry.type->name + ": " + e.what());
                }
                perState[s].push_back(std::move(instance));
            }
        }
    }
    ResetToDefaults();
}

// Puts parameters and layers back to the controller's defaults but keeps the behaviour instances.
// The generation changes even when there is nothing to reset, so a running update stops in either
// case.
void Animator::ResetToDefaults() {
    ++generation_;
    if (!Ready()) return;
    const auto& parameters = machines_->parameters();
    parameters_.assign(parameters.size(), ParameterValue{});
    for (size_t i = 0; i < parameters.size(); ++i) {
        parameters_[i].f = parameters[i].defaultFloat;
        parameters_[i].i = parameters[i].defaultInt;
        parameters_[i].b = parameters[i].defaultBool;
    }
    const auto& layers = machines_->layers();
    for (size_t i = 0; i < layers_.size(); ++i) {
        LayerState& layer = layers_[i];
        layer.state = layers[i].defaultState;
        layer.normalizedTime = 0.0;
        // The base layer gets full weight whatever the controller says, in line with
        // SetLayerWeight, which refuses to change layer 0.
        layer.weight = i == 0 ? 1.0f : layers[i].defaultWeight;
        // OnStateEnter is not called here but owed to the next UpdateLayer, so no behaviour code
        // runs during a reset. A negative default state means the layer has nothing to enter.
        layer.enterPending = layer.state >= 0;
        // The first window starts exactly at 0, so it has to include its start or an event at time
        // 0 would be missed. The exit-time flag below does the same for transitions.
        layer.eventsInclusive = true;
        layer.exitInclusive = true;
        // A Play that has not been applied yet is lost here, so a state requested while the object
        // is inactive does not survive activation.
        layer.pending = PendingPlay{};
    }
}

// Dropping the bindings makes BindingFor build new ones against the object as it is now; playback
// then starts over from the defaults.
void Animator::Rebind() {
    bindings_.clear();
    ResetToDefaults();
}

// --- lifecycle ---------------------------------------------------------------------------------

void Animator::OnEnable() {
    Running().push_back(Ref<Animator>(this));
}

void Animator::OnDisable() {
    // Entries are emptied, not erased, because UpdateAll may be walking the list by index. It
    // removes the empty ones after its loop.
    for (auto& entry : Running()) {
        if (entry.get() == this) entry.Reset();
    }
}

void Animator::OnActivatedInHierarchy() {
    // Enabled or not: parameters set while inactive and the state it was deactivated in go.
    ResetToDefaults();
}

// The count is taken up front, so animators enabled during the pass wait for the next frame.
// Indexing, unlike iterators, survives the reallocation that their push_back can cause.
void Animator::UpdateAll() {
    auto& list = Running();
    const size_t count = list.size();
    // The second bound matters when the list is cleared during an update, as the statics reset
    // does.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Animator* animator = list[i].get();
        if (!animator || !animator->isActiveAndEnabled()) continue;
        const float delta = animator->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime
                                                                                     : Time::deltaTime;
        // Caught per animator, so one that throws does not keep the rest from updating.
        try {
            animator->Update(delta);
        } catch (const std::exception& e) {
            Log::Error(std::string("Animator update: ") + e.what());
        }
    }
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Animator>& a) { return !a; }),
               list.end());
}

// --- playing -----------------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    // insert reports true only for a new key. Install and Rebind leave warned_ alone, so a key
    // that has already warned stays quiet under a new controller too.
    if (warned_.insert(key).second) Log::Warning(message);
}

// Layer -1 searches the layers, and KEEP_RUNNING lets a state that is already playing go on from
// its current time.
void Animator::Play(const std::string& stateName) {
    Play(stateName, -1, KEEP_RUNNING);
}
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    PlayState(StringToHash(stateName), layer, normalizedTime, "\"" + stateName + "\"");
}
void Animator::Play(int stateNameHash) {
    Play(stateNameHash, -1, KEEP_RUNNING);
}
void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    PlayState(stateNameHash, layer, normalizedTime, "with hash " + std::to_string(stateNameHash));
}

// Checks the request and stores it; the switch itself happens in the layer's next UpdateLayer. A
// second Play on the same layer before then replaces the first.
void Animator::PlayState(int stateHash, int layer, float normalizedTime, const std::string& description) {
    if (!Ready()) {
        WarnOnce("controller",
                 "Animator on \"" + gameObject().name + "\" has no controller; Play is ignored.");
        return;
    }
    // The lowest layer that has the state wins. If none has it, layer stays -1 and the lookup
    // below ends in the "no state" warning.
    if (layer == -1) {
        for (int i = 0; i < int(layers_.size()) && layer < 0; ++i) {
            if (machines_->FindState(i, stateHash) >= 0) layer = i;
        }
    } else if (layer < 0 || layer >= int(layers_.size())) {
        Log::Error("Animator on \"" + gameObject().name + "\": Play: layer " + std::to_string(layer) +
                   " is out of range.");
        return;
    }
    const int state = layer >= 0 ? machines_->FindState(layer, stateHash) : -1;
    if (state < 0) {
        Log::Warning("Animator on \"" + gameObject().name + "\": Play: no state " + description + ".");
        return;
    }
    // A NaN would persist through every later addition and fail every window comparison, so the
    // state starts at 0 instead.
    if (std::isnan(normalizedTime)) normalizedTime = 0.0f;
    layers_[size_t(layer)].pending = PendingPlay{true, state, normalizedTime};
}

// While playback_ is set, Update returns before any layer runs. Play requests and parameter values
// are still stored and take effect after StopPlayback.
void Animator::StartPlayback() {
    playback_ = true;
}
void Animator::StopPlayback() {
    playback_ = false;
}

// --- update ------------------------------------------------------------------------------------

bool Animator::StillRunning(const Ref<Animator>& self, int generation) const {
    // The reference is tested first, and the short circuit keeps generation_ from being read once
    // the animator is gone. Disabling the component alone does not end an update under way;
    // deactivating its object does.
    return self.get() && generation_ == generation && gameObject().activeInHierarchy();
}

// Advances all layers by the given seconds, unless the object is inactive, no machine is installed
// or playback is on.
void Animator::Update(float deltaSeconds) {
    // A behaviour may call Update again from its callback. updating_ counts that nesting, so
    // retired behaviours are freed only when none of them can still be on the call stack.
    if (updating_ == 0) retired_.clear();
    if (!gameObject().activeInHierarchy()) return;
    // Catches a controller whose machine was replaced, or that went away, since the last install.
    if (machines_.get() != (controller_ ? controller_->controller() : nullptr)) Install();
    if (!Ready() || playback_) return;
    Ref<Animator> self(this);
    ++updating_;
    const int generation = generation_;
    for (int i = 0; i < int(layers_.size()); ++i) {
        if (!UpdateLayer(i, deltaSeconds) || !StillRunning(self, generation)) break;
    }
    // After a handler has destroyed the animator its members must not be touched, hence the test.
    if (self) --updating_;
}

// One step of one layer. Returns false when a callback has made the update stale; a layer without
// a state returns true so the others still run.
bool Animator::UpdateLayer(int layerIndex, float deltaSeconds) {
    Ref<Animator> self(this);
    const int generation = generation_;
    // Looks the layer up on each use, because a callback can replace layers_ and leave a stored
    // reference dangling.
    auto layer = [&]() -> LayerState& { return layers_[size_t(layerIndex)]; };
    if (layer().state < 0) return true;
    bool entered = false;
    if (layer().pending.set) {
        const PendingPlay play = layer().pending;
        // Cleared before any callback runs, so a Play made from OnStateExit or OnStateEnter is
        // kept for the next update.
        layer().pending = PendingPlay{};
        // Naming the current state without a start time changes nothing. With an explicit time the
        // same state is left and entered again; a different state without one starts at 0.
        const bool keep = play.normalizedTime == KEEP_RUNNING && play.state == layer().state;
        if (!keep) {
            const double start = play.normalizedTime == KEEP_RUNNING ? 0.0 : double(play.normalizedTime);
            if (!SwitchTo(layerIndex, play.state, start)) return false;
            entered = true;
        }
    }
    // Delivers the enter call owed since the last reset. If a Play has just switched states,
    // SwitchTo has already cleared the flag and the default state is never announced.
    if (!entered && layer().enterPending) {
        layer().enterPending = false;
        if (!Notify(layerIndex, ENTER)) return false;
    }
    double from = layer().normalizedTime;
    double to = from;
    // A state entered by Play shows its start point this frame and moves on from the next one.
    if (!entered) {
        // Time counts cycles: 0.5 s at animator speed 1 and state speed 2 on a 4 s clip adds 0.25.
        // It is never wrapped, so 2.25 means a quarter into the third loop.
        to = from + double(deltaSeconds) * speed * StateSpeed(layerIndex) / CycleLength(layerIndex);
        layer().normalizedTime = to;
        if (const auto* transition = FindTransition(layerIndex, from, to, layer().exitInclusive)) {
            // The old state's events up to the switch still fire.
            if (!FireEvents(layerIndex, from, to, layer().eventsInclusive)) return false;
            // Done before the switch, so a trigger set again by an exit or enter callback survives
            // for the next update.
            ConsumeTriggers(*transition);
            if (!SwitchTo(layerIndex, transition->destination, transition->offset)) return false;
            entered = true;
        }
    }
    // Also called on the frame a state is entered, after its OnStateEnter and before its pose is
    // written.
    if (!Notify(layerIndex, UPDATE)) return false;
    if (!WritePose(layerIndex)) return false;
    // The window of a new state is just its start point, included, so an event placed exactly
    // there fires.
    if (entered) {
        const double start = layer().normalizedTime;
        if (!FireEvents(layerIndex, start, start, true)) return false;
    } else if (!FireEvents(layerIndex, from, to, layer().eventsInclusive)) {
        return false;
    }
    // A reset has set fresh flags on the layer; writing the two below after one would undo them.
    if (!StillRunning(self, generation)) return false;
    // The end of this window is the start of the next, so leaving it out keeps a boundary event
    // from firing twice. Exit times differ after an entry: none were tested at the start point
    // yet, so the next window includes it.
    layer().eventsInclusive = false;
    layer().exitInclusive = entered;
    return true;
}

// Leaves the current state and enters the given one. If an exit callback makes the update stale,
// it returns before the state changes.
bool Animator::SwitchTo(int layerIndex, int state, double normalizedTime) {
    // A state whose OnStateEnter is still owed was never announced, so it gets no OnStateExit
    // either.
    if (!layers_[size_t(layerIndex)].enterPending) {
        if (!Notify(layerIndex, EXIT)) return false;
    }
    LayerState& layer = layers_[size_t(layerIndex)];
    layer.state = state;
    layer.normalizedTime = normalizedTime;
    layer.enterPending = false;
    return Notify(layerIndex, ENTER);
}

// Calls one callback on each behaviour of the layer's current state, all with the same info
// snapshot. An exception is logged and the next behaviour still runs; a reset, deactivation or
// destruction ends the loop with false.
bool Animator::Notify(int layerIndex, Callback callback) {
    LayerState& layer = layers_[size_t(layerIndex)];
    if (layer.state < 0 || layer.behaviours[size_t(layer.state)].empty()) return true;
    Ref<Animator> self(this);
    const int generation = generation_;
    const AnimatorStateInfo info = InfoFor(layerIndex);
    // Behaviours stay alive through an install made by one of them (they move to retired_).
    std::vector<StateMachineBehaviour*> behaviours;
    for (auto& behaviour : layer.behaviours[size_t(layer.state)]) behaviours.push_back(behaviour.get());
    for (StateMachineBehaviour* behaviour : behaviours) {
        try {
            if (callback == ENTER)
                behaviour->OnStateEnter(*this, info, layerIndex);
            else if (callback == UPDATE)
                behaviour->OnStateUpdate(*this, info, layerIndex);
            else
                behaviour->OnStateExit(*this, info, layerIndex);
        } catch (const std::exception& e) {
            const char* name = callback == ENTER    ? "OnStateEnter"
                               : callback == UPDATE ? "OnStateUpdate"
                                                    : "OnStateExit";
            // The callback may have destroyed the animator before throwing, so the object's name
            // is read only if self is still there.
            Log::Error(std::string(name) + " on \"" + (self ? gameObject().name : std::string("?")) +
                       "\": " + e.what());
        }
        if (!StillRunning(self, generation)) return false;
    }
    return true;
}

namespace {
// Whether the window from..to (normalized time) reaches exit time `e`: below 1 at that point of
// any loop, from 1 on only once.
bool ExitReached(float e, double from, double to, bool inclusive) {
    // Time running backwards reaches no exit time.
    if (to < from) return false;
    if (e < 1.0f) {
        // k is the first loop, never below 0, whose exit point is not before the window. For e
        // 0.75 and window 1.7..1.8, k is ceil(0.95) = 1 and 1.75 lies inside. If the window starts
        // at 1.75 and excludes its start, k moves on to 2 and the next point is 2.75.
        double k = std::max(0.0, std::ceil(from - e));
        if (!inclusive && k + e <= from) k += 1.0;
        return k + e <= to;
    }
    return inclusive ? (e >= from && e <= to) : (e > from && e <= to);
}
}  // namespace

// Returns the first transition that passes, trying those from any state before the current state's
// own, each in stored order, so order is priority. Nothing is changed here; the caller consumes
// the triggers.
const AnimatorController::Transition* Animator::FindTransition(int layerIndex, double from, double to,
                                                               bool inclusive) const {
    const auto& layer = machines_->layers()[size_t(layerIndex)];
    const int current = layers_[size_t(layerIndex)].state;
    auto passes = [&](const AnimatorController::Transition& t) {
        if (t.hasExitTime && !ExitReached(t.exitTime, from, to, inclusive)) return false;
        return ConditionsHold(t);
    };
    for (const auto& transition : layer.anyStateTransitions) {
        // Without this, an any-state transition whose condition stays true would re-enter its own
        // destination on every update.
        if (!transition.canTransitionToSelf && transition.destination == current) continue;
        if (passes(transition)) return &transition;
    }
    for (const auto& transition : layer.states[size_t(current)].transitions) {
        if (passes(transition)) return &transition;
    }
    return nullptr;
}

// All conditions must hold. An empty list holds, so a transition with neither conditions nor exit
// time is taken at the first check.
bool Animator::ConditionsHold(const AnimatorController::Transition& transition) const {
    const auto& parameters = machines_->parameters();
    for (const auto& condition : transition.conditions) {
        const ParameterValue& value = parameters_[size_t(condition.parameter)];
        const ParameterType type = parameters[size_t(condition.parameter)].type;
        // A double holds every 32-bit int exactly, so large Int parameters compare without
        // rounding.
        const double number = type == ParameterType::Int ? double(value.i) : double(value.f);
        bool holds = false;
        switch (condition.mode) {
            case ConditionMode::If:
                // Bools and triggers share the b member, so this mode tests either.
                holds = value.b;
                break;
            case ConditionMode::IfNot:
                holds = !value.b;
                break;
            case ConditionMode::Greater:
                holds = number > condition.threshold;
                break;
            case ConditionMode::Less:
                holds = number < condition.threshold;
                break;
            case ConditionMode::Equals:
                // The threshold is rounded to the nearest integer for Int parameters, so 2.6
                // equals 3. Float parameters have to match exactly.
                holds = type == ParameterType::Int ? value.i == int(std::lround(condition.threshold))
                                                   : value.f == condition.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = type == ParameterType::Int ? value.i != int(std::lround(condition.threshold))
                                                   : value.f != condition.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Clears only the triggers named by the transition taken. Other triggers stay set until a
// transition uses them or they are reset.
void Animator::ConsumeTriggers(const AnimatorController::Transition& transition) {
    const auto& parameters = machines_->parameters();
    for (const auto& condition : transition.conditions) {
        if (parameters[size_t(condition.parameter)].type == ParameterType::Trigger) {
            parameters_[size_t(condition.parameter)].b = false;
        }
    }
}

// --- clips, pose and events ------------------------------------------------------------------

AnimationClip* Animator::ClipOf(int layerIndex) const {
    const LayerState& layer = layers_[size_t(layerIndex)];
    if (layer.state < 0) return nullptr;
    AnimationClip* original = machines_->layers()[size_t(layerIndex)].states[size_t(layer.state)].clip.get();
    // The controller may answer with a different clip than the state names, so length, looping,
    // pose and events all go through this method.
    return controller_->ResolveClip(original);
}

// Seconds per loop, always above zero, which lets UpdateLayer and FireEvents divide by it.
float Animator::CycleLength(int layerIndex) const {
    AnimationClip* clip = ClipOf(layerIndex);
    // A state without a clip (or a pose-only clip) still counts time, one second per loop.
    return clip && clip->length() > 0.0f ? clip->length() : 1.0f;
}

// The state's own speed times its multiplier parameter, if it has one. A negative product runs
// time backwards. The layer must have a current state, as its number is used as an index.
float Animator::StateSpeed(int layerIndex) const {
    const auto& state =
        machines_->layers()[size_t(layerIndex)].states[size_t(layers_[size_t(layerIndex)].state)];
    const float multiplier = state.speedParameter >= 0 ? parameters_[size_t(state.speedParameter)].f : 1.0f;
    return state.speed * multiplier;
}

// A loop setting on the state overrides the clip's; without either a setting or a clip the state
// does not loop.
bool Animator::Loops(int layerIndex) const {
    const auto& state =
        machines_->layers()[size_t(layerIndex)].states[size_t(layers_[size_t(layerIndex)].state)];
    if (state.loop) return *state.loop;
    AnimationClip* clip = ClipOf(layerIndex);
    return clip && clip->isLooping();
}

std::shared_ptr<anim::ClipBinding> Animator::BindingFor(AnimationClip& clip) {
    auto& slot = bindings_[&clip];
    // The key is only an address, so a slot found under it is reused only if its binding still
    // refers to this very clip.
    if (!slot || slot->clip() != &clip) slot = std::make_shared<anim::ClipBinding>(clip, gameObject());
    return slot;
}

bool Animator::WritePose(int layerIndex) {
    const LayerState& layer = layers_[size_t(layerIndex)];
    // For upper layers the weight decides whether the layer writes at all; the base layer is not
    // tested.
    if (layerIndex > 0 && layer.weight <= 0.0f) return true;
    AnimationClip* clip = ClipOf(layerIndex);
    if (!clip || clip->curves().empty()) return true;
    const double t = layer.normalizedTime;
    // At time 2.25 a looping state shows 0.25 and any other holds its end at 1. Subtracting the
    // floor also works backwards: -0.25 becomes 0.75. On a 4 s clip 0.25 is then applied as 1 s.
    const double cycle = Loops(layerIndex) ? t - std::floor(t) : std::clamp(t, 0.0, 1.0);
    Ref<Animator> self(this);
    const int generation = generation_;
    // The shared pointer keeps the binding alive during Apply even if bindings_ is cleared
    // meanwhile.
    std::shared_ptr<anim::ClipBinding> binding = BindingFor(*clip);
    binding->Apply(float(cycle * clip->length()));
    return StillRunning(self, generation);
}

// Collects the clip's events whose time lies in the window, once per loop passed, and raises them
// in playback order. Silent upper layers and backward windows raise none. Returns false if a
// handler made the update stale or the clip went away.
bool Animator::FireEvents(int layerIndex, double from, double to, bool inclusive) {
    const LayerState& layer = layers_[size_t(layerIndex)];
    if (layerIndex > 0 && layer.weight <= 0.0f) return true;
    AnimationClip* clip = ClipOf(layerIndex);
    if (!clip || clip->events().empty() || to < from) return true;
    const double cycle = CycleLength(layerIndex);
    const bool loops = Loops(layerIndex);
    const std::vector<AnimationEvent>& events = clip->events();
    struct Due {
        double at;
        size_t index;
    };
    std::vector<Due> due;
    for (size_t i = 0; i < events.size(); ++i) {
        const double e = events[i].time / cycle;
        // The small margin keeps an event at the very end of the clip when the division rounds
        // slightly above 1.
        if (e < 0.0 || e > 1.0 + 1e-6) continue;  // outside the clip
        if (!loops) {
            if (inclusive ? (e >= from && e <= to) : (e > from && e <= to)) due.push_back({e, i});
            continue;
        }
        // Same loop search as in ExitReached, but collecting every hit. An event at 0.25 with
        // window 0.9..2.3 starts at k = 1 and is due at 1.25 and 2.25.
        double k = std::max(0.0, std::ceil(from - e));
        if (!inclusive && k + e <= from) k += 1.0;
        for (; k + e <= to; k += 1.0) due.push_back({k + e, i});
    }
    if (due.empty()) return true;
    // Events were collected one by one, not by time: with events at 0.2 and 0.8, window 0.7..1.3
    // yields 1.2 before 0.8. Stable sorting keeps the clip's order for equal times.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    // Snapshots: handlers may replace the shared clip's events, or even release the clip.
    const std::vector<AnimationEvent> snapshot = events;
    const std::string clipName = clip->name;
    Ref<Animator> self(this);
    Ref<AnimationClip> clipRef(clip);
    const int generation = generation_;
    for (const Due& item : due) {
        RaiseEvent(snapshot[item.index], clipName);
        if (!StillRunning(self, generation) || !clipRef) return false;
    }
    return true;
}

// Calls the named method on each component that has one. Components and the object's name are
// copied first, because handlers may add or remove components or destroy the object.
void Animator::RaiseEvent(const AnimationEvent& event, const std::string& clipName) {
    Ref<Animator> self(this);
    const std::string objectName = gameObject().name;
    std::vector<Ref<Component>> receivers;
    for (auto& component : gameObject().components()) receivers.emplace_back(component.get());
    bool received = false;
    for (auto& receiver : receivers) {
        Component* component = receiver.get();
        // An earlier handler may have destroyed this component.
        if (!component) continue;
        const reflect::TypeInfo* type = reflect::TypeRegistry::Get().OfObject(*component);
        if (!type) continue;
        auto methods = type->FindMethods(event.functionName);
        if (methods.empty()) continue;
        // One call per component: if several methods share the name, the first one found is used.
        auto [method, declaring] = methods.front();
        reflect::Value arg;
        switch (method->argType) {
            case reflect::ArgType::None:
                break;
            case reflect::ArgType::Bool:
                arg = reflect::Value(std::in_place_type<bool>, event.intParameter != 0);
                break;
            case reflect::ArgType::Int:
            case reflect::ArgType::Enum:
                arg = reflect::Value(std::in_place_type<int>, event.intParameter);
                break;
            case reflect::ArgType::Float:
                arg = reflect::Value(std::in_place_type<float>, event.floatParameter);
                break;
            case reflect::ArgType::String:
                arg = reflect::Value(event.stringParameter);
                break;
            case reflect::ArgType::Object:
                arg = reflect::Value(Ref<Object>(event.objectReferenceParameter.get()));
                break;
        }
        // Set before the call, so a handler that throws still counts as a receiver and gives no
        // "no receiver" warning.
        received = true;
        try {
            method->invoke(declaring->Self(component), arg);
        } catch (const std::exception& e) {
            Log::Error("Clip event \"" + event.functionName + "\" of clip \"" + clipName + "\" on \"" +
                       objectName + "\": " + e.what());
        }
        // Only the loss of the animator ends the loop here. After a deactivation the remaining
        // components still get this event, and FireEvents drops the later ones.
        if (!self) return;
    }
    if (!received) {
        // Keyed by function name alone, so several clips naming the same missing method give one
        // warning per animator.
        WarnOnce("event:" + event.functionName, "Clip event \"" + event.functionName + "\" of clip \"" +
                                                    clipName + "\" has no receiver on \"" + objectName +
                                                    "\".");
    }
}

// --- state info and layers ---------------------------------------------------------------------

AnimatorStateInfo Animator::InfoFor(int layerIndex) const {
    // A layer without a state reports the default-constructed info.
    AnimatorStateInfo info;
    const LayerState& layer = layers_[size_t(layerIndex)];
    if (layer.state < 0) return info;
    const auto& state = machines_->layers()[size_t(layerIndex)].states[size_t(layer.state)];
    info.shortNameHash = state.nameHash;
    info.fullPathHash = state.fullPathHash;
    info.tagHash = state.tagHash;
    info.normalizedTime = float(layer.normalizedTime);
    info.speed = state.speed;
    info.speedMultiplier = state.speedParameter >= 0 ? parameters_[size_t(state.speedParameter)].f : 1.0f;
    const float cycle = CycleLength(layerIndex);
    // A 2 s cycle at state speed 2 reports a length of 1 s. The animator's own speed is not
    // included, and a speed of zero reports the plain cycle instead of dividing by it.
    const float stateSpeed = std::fabs(info.speed * info.speedMultiplier);
    info.length = stateSpeed > 0.0f ? cycle / stateSpeed : cycle;
    info.loop = Loops(layerIndex);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (!Ready()) return {};
    if (layerIndex < 0 || layerIndex >= int(layers_.size())) {
        Log::Error("Animator on \"" + gameObject().name + "\": layer " + std::to_string(layerIndex) +
                   " is out of range.");
        return {};
    }
    return InfoFor(layerIndex);
}

bool Animator::HasState(int layerIndex, int stateHash) const {
    return Ready() && machines_->FindState(layerIndex, stateHash) >= 0;
}

// Zero when no machine is ready, so the range checks against it in the layer accessors cover that
// case too.
int Animator::layerCount() const {
    return Ready() ? int(layers_.size()) : 0;
}

std::string Animator::GetLayerName(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return "";
    return machines_->layers()[size_t(layerIndex)].name;
}

// The first layer with the name wins; -1 means none has it.
int Animator::GetLayerIndex(const std::string& layerName) const {
    for (int i = 0; i < layerCount(); ++i) {
        if (machines_->layers()[size_t(i)].name == layerName) return i;
    }
    return -1;
}

float Animator::GetLayerWeight(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= layerCount()) return 0.0f;
    return layers_[size_t(layerIndex)].weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    if (layerIndex <= 0 || layerIndex >= layerCount()) return;  // the base layer always weighs 1
    // Lasts until the next reset, which restores the controller's default weight.
    layers_[size_t(layerIndex)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// --- parameters --------------------------------------------------------------------------------

int Animator::ParameterIndex(int id, const std::string& label, ParameterType type) const {
    // Shared lookup for all setters and getters. It returns -1 after a one-time warning when the
    // parameter is missing or of another kind; setters then do nothing and getters return false or
    // 0.
    if (!Ready()) {
        WarnOnce("controller", "Animator on \"" + gameObject().name + "\" has no controller.");
        return -1;
    }
    const int index = machines_->FindParameter(id);
    if (index < 0) {
        WarnOnce("parameter:" + label,
                 "Animator on \"" + gameObject().name + "\": parameter " + label + " does not exist.");
        return -1;
    }
    // The exception below goes one way: SetBool works on a trigger, but SetTrigger on a Bool is
    // refused.
    const ParameterType actual = machines_->parameters()[size_t(index)].type;
    // Triggers are bools that transitions clear, so the bool accessors reach them too.
    if (actual != type && !(type == ParameterType::Bool && actual == ParameterType::Trigger)) {
        WarnOnce("type:" + label, "Animator on \"" + gameObject().name + "\": parameter " + label + " is a " +
                                      ParameterTypeName(actual) + ", not a " + ParameterTypeName(type) + ".");
        return -1;
    }
    return index;
}

namespace {
// These labels are also part of the WarnOnce keys, so access by name and by hash each warn once.
std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}
std::string IdLabel(int id) {
    return "with hash " + std::to_string(id);
}
}  // namespace

// The trigger stays set until a transition that tests it is taken, or until it is reset. Setting
// it twice before then has the same effect as once.
void Animator::SetTrigger(const std::string& name) {
    if (int i = ParameterIndex(StringToHash(name), Quoted(name), ParameterType::Trigger); i >= 0)
        parameters_[size_t(i)].b = true;
}
void Animator::SetTrigger(int id) {
    if (int i = ParameterIndex(id, IdLabel(id), ParameterType::Trigger); i >= 0)
        parameters_[size_t(i)].b = true;
}
// Withdraws a trigger that no transition has used yet.
void Animator::ResetTrigger(const std::string& name) {
    if (int i = ParameterIndex(StringToHash(name), Quoted(name), ParameterType::Trigger); i >= 0)
        parameters_[size_t(i)].b = false;
}
void Animator::ResetTrigger(int id) {
    if (int i = ParameterIndex(id, IdLabel(id), ParameterType::Trigger); i >= 0)
        parameters_[size_t(i)].b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = ParameterIndex(StringToHash(name), Quoted(name), ParameterType::Bool); i >= 0)
        parameters_[size_t(i)].b = value;
}
void Animator::SetBool(int id, bool value) {
    if (int i = ParameterIndex(id, IdLabel(id), ParameterType::Bool); i >= 0)
        parameters_[size_t(i)].b = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = ParameterIndex(StringToHash(name), Quoted(name), ParameterType::Int); i >= 0)
        parameters_[size_t(i)].i = value;
}
void Animator::SetInteger(int id, int value) {
    if (int i = ParameterIndex(id, IdLabel(id), ParameterType::Int); i >= 0) parameters_[size_t(i)].i = value;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = ParameterIndex(StringToHash(name), Quoted(name), ParameterType::Float); i >= 0)
        parameters_[size_t(i)].f = value;
}
void Animator::SetFloat(int id, float value) {
    if (int i = ParameterIndex(id, IdLabel(id), ParameterType::Float); i >= 0)
        parameters_[size_t(i)].f = value;
}
// Also false when the lookup fails, so only HasParameter can tell a missing parameter from a false
// one.
bool Animator::GetBool(const std::string& name) const {
    int i = ParameterIndex(StringToHash(name), Quoted(name), ParameterType::Bool);
    return i >= 0 && parameters_[size_t(i)].b;
}
bool Animator::GetBool(int id) const {
    int i = ParameterIndex(id, IdLabel(id), ParameterType::Bool);
    return i >= 0 && parameters_[size_t(i)].b;
}
int Animator::GetInteger(const std::string& name) const {
    int i = ParameterIndex(StringToHash(name), Quoted(name), ParameterType::Int);
    return i >= 0 ? parameters_[size_t(i)].i : 0;
}
int Animator::GetInteger(int id) const {
    int i = ParameterIndex(id, IdLabel(id), ParameterType::Int);
    return i >= 0 ? parameters_[size_t(i)].i : 0;
}
float Animator::GetFloat(const std::string& name) const {
    int i = ParameterIndex(StringToHash(name), Quoted(name), ParameterType::Float);
    return i >= 0 ? parameters_[size_t(i)].f : 0.0f;
}
float Animator::GetFloat(int id) const {
    int i = ParameterIndex(id, IdLabel(id), ParameterType::Float);
    return i >= 0 ? parameters_[size_t(i)].f : 0.0f;
}
// Checks existence only: any kind counts and no warning is logged.
bool Animator::HasParameter(int id) const {
    return Ready() && machines_->FindParameter(id) >= 0;
}

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::AnimatorUpdateMode, "engine.AnimatorUpdateMode",
                    {{"Normal", 0}, {"UnscaledTime", 1}});

ENGINE_REFLECT(engine::Animator, "engine.Animator") {
    using T = engine::Animator;
    type.Base<engine::Behaviour>();
    // Writing the property goes through the setter, so it installs the controller just as a direct
    // call does.
    type.Property("runtimeAnimatorController", &T::runtimeAnimatorController,
                  &T::SetRuntimeAnimatorController);
    type.Field("speed", &T::speed);
    type.Field("applyRootMotion", &T::applyRootMotion);
    type.Field("updateMode", &T::updateMode);
    // The casts pick one overload each. Both Play forms share a name, while the trigger methods
    // are registered by name only.
    type.Method("Play", static_cast<void (T::*)(const std::string&)>(&T::Play));
    type.Method("Play", static_cast<void (T::*)(int)>(&T::Play));
    type.Method("SetTrigger", static_cast<void (T::*)(const std::string&)>(&T::SetTrigger));
    type.Method("ResetTrigger", static_cast<void (T::*)(const std::string&)>(&T::ResetTrigger));
    type.Method("Rebind", &T::Rebind);
    type.Method("StartPlayback", &T::StartPlayback);
    type.Method("StopPlayback", &T::StopPlayback);
}
