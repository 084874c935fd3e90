/*
 * Stores callbacks per pointer event kind and raises the matching ones when the handler methods
 * call Raise. The reflection blocks expose the same entry list to scene data, so loaded and
 * code-added entries run through one path.
 */
#include "engine/input/EventTrigger.h"

#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Each call makes a new entry, even for a kind already listed, so the returned id has meaning only
// together with that entry's callback.
int EventTrigger::AddListener(EventTriggerType kind, Event<PointerEventData*>::Listener listener) {
    Entry entry;
    entry.eventID = kind;
    int id = entry.callback.AddListener(std::move(listener));
    triggers.push_back(std::move(entry));
    return id;
}

void EventTrigger::Raise(EventTriggerType kind, PointerEventData& eventData) {
    // Index loop over the count at the start: callbacks may add entries (and so move the list).
    Ref<EventTrigger> self(this);
    const size_t count = triggers.size();
    // self is tested first because a callback may destroy this component, and triggers with it.
    // The second bound covers a list that shrank: with three entries at the start and two removed
    // by the first callback, the loop stops at index 1.
    for (size_t i = 0; self && i < count && i < triggers.size(); ++i) {
        if (triggers[i].eventID != kind) continue;
        // A copy: the list may grow while the callback runs.
        Event<PointerEventData*> callback = triggers[i].callback;
        callback.Invoke(&eventData);
    }
}

}  // namespace engine

// These numbers must stay equal to the values in EventTriggerType.
ENGINE_REFLECT_ENUM(engine::EventTriggerType, "engine.EventTriggerType",
                    {{"PointerEnter", 0},
                     {"PointerExit", 1},
                     {"PointerDown", 2},
                     {"PointerUp", 3},
                     {"PointerClick", 4},
                     {"Drag", 5},
                     {"Drop", 6},
                     {"Scroll", 7},
                     {"InitializePotentialDrag", 12},
                     {"BeginDrag", 13},
                     {"EndDrag", 14}});

ENGINE_REFLECT(engine::EventTrigger::Entry, "engine.EventTrigger.Entry") {
    using T = engine::EventTrigger::Entry;
    type.Field("eventID", &T::eventID);
    type.Field("callback", &T::callback);
}

ENGINE_REFLECT(engine::EventTrigger, "engine.EventTrigger") {
    type.Base<engine::Behaviour>();
    type.Field("triggers", &engine::EventTrigger::triggers);
}
