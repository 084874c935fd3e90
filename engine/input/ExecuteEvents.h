#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/input/EventInterfaces.h"

namespace engine {

class PointerEventData;

// How each handler interface is called; ExecuteEvents::Execute<H> looks its operation up here.
template <class H>
struct HandlerCall;
#define ENGINE_HANDLER_CALL(Interface, Operation, Label)                                          \
    template <>                                                                                   \
    struct HandlerCall<Interface> {                                                               \
        static constexpr const char* NAME = Label;                                                \
        static void Call(Interface& handler, PointerEventData& data) { handler.Operation(data); } \
    }
ENGINE_HANDLER_CALL(IPointerDownHandler, OnPointerDown, "OnPointerDown");
ENGINE_HANDLER_CALL(IPointerUpHandler, OnPointerUp, "OnPointerUp");
ENGINE_HANDLER_CALL(IPointerClickHandler, OnPointerClick, "OnPointerClick");
ENGINE_HANDLER_CALL(IBeginDragHandler, OnBeginDrag, "OnBeginDrag");
ENGINE_HANDLER_CALL(IDragHandler, OnDrag, "OnDrag");
ENGINE_HANDLER_CALL(IEndDragHandler, OnEndDrag, "OnEndDrag");
ENGINE_HANDLER_CALL(IDropHandler, OnDrop, "OnDrop");
ENGINE_HANDLER_CALL(IPointerEnterHandler, OnPointerEnter, "OnPointerEnter");
ENGINE_HANDLER_CALL(IPointerExitHandler, OnPointerExit, "OnPointerExit");
ENGINE_HANDLER_CALL(IScrollHandler, OnScroll, "OnScroll");
ENGINE_HANDLER_CALL(IInitializePotentialDragHandler, OnInitializePotentialDrag, "OnInitializePotentialDrag");
#undef ENGINE_HANDLER_CALL

// Sends pointer events to objects, the way the input module does; game code may use it to
// forward an event (a scroll view passing a drag to its parent, say). A handler is a component
// of the object that derives from the interface and is enabled on an active object. Each
// handler call is an engine entry point: an exception is logged and the next handler still runs.
class ExecuteEvents {
public:
    // Calls every handler of kind H on `target`, in component order; true when there was one.
    // `target` may be nullptr (nothing happens) and may be destroyed by a handler.
    template <class H>
    static bool Execute(GameObject* target, PointerEventData& data);
    // Sends to the nearest object from `root` up through its ancestors that handles H, and
    // returns that object (nullptr when none does).
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* root, PointerEventData& data);
    // The object ExecuteHierarchy would send to, without sending.
    template <class H>
    static GameObject* GetEventHandler(GameObject* root);
    template <class H>
    static bool CanHandle(const GameObject& object);
};

template <class H>
bool ExecuteEvents::CanHandle(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (auto& component : object.components()) {
        if (dynamic_cast<H*>(component.get()) && component->IsEnabledSelf()) return true;
    }
    return false;
}

template <class H>
bool ExecuteEvents::Execute(GameObject* target, PointerEventData& data) {
    if (!target || !target->activeInHierarchy()) return false;
    std::vector<Ref<Component>> handlers;
    for (auto& component : target->components()) {
        if (dynamic_cast<H*>(component.get()) && component->IsEnabledSelf())
            handlers.emplace_back(component.get());
    }
    for (auto& ref : handlers) {
        Component* component = ref.get();
        // An earlier handler may have destroyed or switched off a later one.
        if (!component || !component->isActiveAndEnabled()) continue;
        H* handler = dynamic_cast<H*>(component);
        Guarded(HandlerCall<H>::NAME, component, [&] { HandlerCall<H>::Call(*handler, data); });
    }
    return !handlers.empty();
}

template <class H>
GameObject* ExecuteEvents::GetEventHandler(GameObject* root) {
    for (Transform* at = root ? &root->transform() : nullptr; at; at = at->parent()) {
        if (CanHandle<H>(at->gameObject())) return &at->gameObject();
    }
    return nullptr;
}

template <class H>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, PointerEventData& data) {
    GameObject* handler = GetEventHandler<H>(root);
    if (!handler) return nullptr;
    Ref<GameObject> keep(handler);
    Execute<H>(handler, data);
    return keep.get();
}

}  // namespace engine
