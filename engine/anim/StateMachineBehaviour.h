#pragma once
#include <functional>
#include <memory>
#include <typeindex>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

class Animator;

// Script attached to one animator state in controller data. Every animator that runs the
// controller gets its own instance per state, created from the registered type with the
// data's field values; run-time fields keep their values between plays of the state. The calls
// come from the animator update; an exception thrown by one is logged and the update goes on.
class StateMachineBehaviour : public Object {
public:
    ~StateMachineBehaviour() override = default;

    // The state became current (by a transition, Play, or the layer starting in it).
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
    // Every animator update while the state is current, the entering one included.
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
    // The state stopped being current (a transition or Play moved on).
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}

    // Call from a subtype's ENGINE_REFLECT body: declares the base `B` and lets controllers
    // create the type per state:
    //   ENGINE_REFLECT(Bakery::GameEndBehaviour, "GameEndBehaviour") {
    //       engine::StateMachineBehaviour::Register(type); type.Field("_delay", ...); }
    template <class T, class B = StateMachineBehaviour>
    static void Register(reflect::TypeBuilder<T>& type);

    // A fresh instance of a type registered through Register, or nullptr.
    static std::unique_ptr<StateMachineBehaviour> Create(std::type_index type);

private:
    static void AddFactory(std::type_index type,
                           std::function<std::unique_ptr<StateMachineBehaviour>()> make);
};

template <class T, class B>
void StateMachineBehaviour::Register(reflect::TypeBuilder<T>& type) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>,
                  "state behaviours derive StateMachineBehaviour");
    type.template Base<B>();
    AddFactory(typeid(T), [] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>()); });
}

}  // namespace engine
