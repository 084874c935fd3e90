#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"
#include "engine/input/EventInterfaces.h"
#include "engine/input/EventTriggerType.h"

namespace engine {

class PointerEventData;

// Handles every pointer event kind and raises the entries listening to it, in list order. Entries
// come from scene data ({"eventID": "PointerClick", "callback": [bindings]}) or are added by
// code at any time, also from inside a callback (such an entry first hears the next event).
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        // Raised with the module's live pointer data (valid during the call).
        Event<PointerEventData*> callback;
    };
    std::vector<Entry> triggers;

    // Adds an entry for `kind` with one code listener; returns the listener id on that entry.
    int AddListener(EventTriggerType kind, Event<PointerEventData*>::Listener listener);

    void OnPointerEnter(PointerEventData& eventData) override {
        Raise(EventTriggerType::PointerEnter, eventData);
    }
    void OnPointerExit(PointerEventData& eventData) override {
        Raise(EventTriggerType::PointerExit, eventData);
    }
    void OnPointerDown(PointerEventData& eventData) override {
        Raise(EventTriggerType::PointerDown, eventData);
    }
    void OnPointerUp(PointerEventData& eventData) override { Raise(EventTriggerType::PointerUp, eventData); }
    void OnPointerClick(PointerEventData& eventData) override {
        Raise(EventTriggerType::PointerClick, eventData);
    }
    void OnInitializePotentialDrag(PointerEventData& eventData) override {
        Raise(EventTriggerType::InitializePotentialDrag, eventData);
    }
    void OnBeginDrag(PointerEventData& eventData) override { Raise(EventTriggerType::BeginDrag, eventData); }
    void OnDrag(PointerEventData& eventData) override { Raise(EventTriggerType::Drag, eventData); }
    void OnEndDrag(PointerEventData& eventData) override { Raise(EventTriggerType::EndDrag, eventData); }
    void OnDrop(PointerEventData& eventData) override { Raise(EventTriggerType::Drop, eventData); }
    void OnScroll(PointerEventData& eventData) override { Raise(EventTriggerType::Scroll, eventData); }

private:
    void Raise(EventTriggerType kind, PointerEventData& eventData);
};

}  // namespace engine
