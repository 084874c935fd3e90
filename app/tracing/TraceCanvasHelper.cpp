/*
 * Start-up wiring for two components, done entirely in Awake. One fills in a canvas camera; the
 * other prepares the event system's object for pointer input by removing modules of one kind and
 * making sure a PointerInputModule is there.
 */
#include "app/tracing/TraceCanvasHelper.h"

#include "app/tracing/EventSystemHelper.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerInputModule.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace TraceCurve {

void TraceCanvasHelper::Awake() {
    auto* canvas = GetComponent<engine::Canvas>();
    if (canvas && !canvas->worldCamera) canvas->worldCamera = engine::Camera::main();
}

void EventSystemHelper::Awake() {
    // An event system assigned beforehand is kept; the search runs only when the field is empty.
    // If none is found, nothing is changed.
    if (!eventSystem) eventSystem = engine::Object::FindObjectOfType<engine::EventSystem>();
    engine::EventSystem* system = eventSystem.get();
    if (!system) return;
    engine::GameObject& host = system->gameObject();
    for (engine::Component* component : host.GetComponents<engine::Component>()) {
        const std::string name = component->TypeName();
        // Comparing only the end of the type name lets a namespace prefix vary.
        if (name.size() >= std::string(NEWER_INPUT_MODULE).size() && name.ends_with(NEWER_INPUT_MODULE))
            engine::Object::DestroyImmediate(component);
    }
    // Added only when absent, so an existing module is not doubled.
    if (!host.GetComponent<engine::PointerInputModule>()) host.AddComponent<engine::PointerInputModule>();
}

ENGINE_REFLECT(TraceCanvasHelper, "TraceCurve.TraceCanvasHelper") {
    type.Base<engine::Behaviour>();
}

ENGINE_REFLECT(EventSystemHelper, "TraceCurve.EventSystemHelper") {
    type.Base<engine::Behaviour>();
    type.Field("eventSystem", &EventSystemHelper::eventSystem);
}

}  // namespace TraceCurve
