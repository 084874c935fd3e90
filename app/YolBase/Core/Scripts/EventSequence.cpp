/*
 * Raises the listed events in order, or a single one by index. An empty list makes the full run do
 * nothing, while a bad index is an error.
 */
#include "app/YolBase/Core/Scripts/EventSequence.h"

#include "app/extensions/CustomExtensions.h"
#include "engine/base/Format.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::Core::Scripts {

void EventSequence::InvokeEventSequence() {
    // A listener may change the list; index it afresh each time.
    for (size_t i = 0; i < events.size(); ++i) events[i].Invoke();
}

void EventSequence::InvokeAtIndex(int index) {
    // With three events the indices 0 to 2 pass, while -1 and 3 raise the error.
    if (index < 0 || index >= int(events.size())) {
        // This call must not return, or the access below would read outside the list.
        Library::Extensions::CustomExtensions::ThrowException(
            *this, engine::Format("Index out of bounds, index: {0}, length: {1}", index, int(events.size())),
            "InvokeAtIndex", __FILE__);
    }
    events[size_t(index)].Invoke();
}

ENGINE_REFLECT(EventSequence, "YolBase.Core.Scripts.EventSequence") {
    using T = EventSequence;
    type.Base<engine::Behaviour>();
    type.Field("events", &T::events);
    type.Method("InvokeEventSequence", &T::InvokeEventSequence);
    type.Method("InvokeAtIndex", &T::InvokeAtIndex);
}

}  // namespace YolBase::Core::Scripts
