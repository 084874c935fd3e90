/*
 * Ties pointer data to an event system and forwards selection to it, so the selected object is
 * stored only there.
 */
#include "engine/input/PointerEventData.h"

#include "engine/input/EventSystem.h"

namespace engine {

PointerEventData::PointerEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}

// Falls back to the current system when its own is null; the result may still be nullptr.
EventSystem* PointerEventData::eventSystem() const {
    return eventSystem_.get() ? eventSystem_.get() : EventSystem::current();
}

GameObject* PointerEventData::selectedObject() const {
    EventSystem* system = eventSystem();
    return system ? system->currentSelectedGameObject() : nullptr;
}

void PointerEventData::SetSelectedObject(GameObject* object) {
    if (EventSystem* system = eventSystem()) system->SetSelectedGameObject(object);
}

}  // namespace engine
