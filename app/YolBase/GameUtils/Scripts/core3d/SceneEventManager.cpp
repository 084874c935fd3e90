/*
 * Raises events from a list by index, at once or after a delay. Both invoke methods check the
 * range and IsInvokable up front, then either raise the event directly or start RaiseAfter to do
 * it later. A bad index throws in the methods that take an int, while the text form logs every bad
 * input and returns. Each delayed call runs its own routine, so repeated calls raise the event
 * repeatedly.
 */
#include "app/YolBase/GameUtils/Scripts/core3d/SceneEventManager.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"

namespace YolCore3d {

namespace {

// Parses the whole text, locale-independently.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so the end is compared too: "12"
    // passes, "12x" and " 12" do not.
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

SceneEventManager::EventData& SceneEventManager::At(int index) {
    if (index < 0 || index >= static_cast<int>(EventList.size()))
        throw engine::ArgumentOutOfRangeError("index " + std::to_string(index) + " is outside the event list of " +
                                              std::to_string(EventList.size()));
    return EventList[static_cast<size_t>(index)];
}

void SceneEventManager::InvokeEventAtIndex(int index) {
    EventData& data = At(index);
    // Checked only now: disabling an entry later does not stop a delayed event already under way.
    if (!data.IsInvokable) return;
    // A Delay of zero or less raises the event within this call, without a routine.
    if (data.Delay <= 0.0f)
        data.Event.Invoke();
    else
        StartRoutine(RaiseAfter(index, data.Delay));
}

void SceneEventManager::InvokeEventAtIndexWithDelay(std::string indexAndDelay) {
    // Splits at the first '_': "2_1.5" means index 2 after 1.5 s. In "2_1_5" the rest, "1_5", is
    // refused as a delay.
    const size_t split = indexAndDelay.find('_');
    int index = 0;
    float delay = 0.0f;
    std::string reason;
    // The first failed check sets the reason and skips the others; an empty reason means index and
    // delay are both good. The isfinite test is needed because from_chars accepts "inf" and "nan".
    if (split == std::string::npos)
        reason = "\"" + indexAndDelay + "\" has no '_' between index and delay";
    else if (!ParseWhole(indexAndDelay.substr(0, split), index))
        reason = "\"" + indexAndDelay.substr(0, split) + "\" is not an index";
    else if (!ParseWhole(indexAndDelay.substr(split + 1), delay) || !std::isfinite(delay))
        reason = "\"" + indexAndDelay.substr(split + 1) + "\" is not a delay in seconds";
    else if (index < 0 || index >= static_cast<int>(EventList.size()))
        reason = "index " + std::to_string(index) + " is outside the event list of " + std::to_string(EventList.size());
    if (!reason.empty()) {
        engine::Log::Error("Error while parsing index and delay: " + reason);
        return;
    }
    // The delay from the text replaces the entry's own Delay, and even zero goes through the
    // routine.
    if (EventList[static_cast<size_t>(index)].IsInvokable) StartRoutine(RaiseAfter(index, delay));
}

engine::Routine SceneEventManager::RaiseAfter(int index, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The list may have shrunk during the wait, so the index is tested again and the entry looked
    // up afresh instead of holding a reference. Both callers have already refused negative
    // indexes.
    if (index < static_cast<int>(EventList.size())) EventList[static_cast<size_t>(index)].Event.Invoke();
}

// Like DisableEvent, throws for an index outside the list.
void SceneEventManager::EnableEvent(int index) { At(index).IsInvokable = true; }
void SceneEventManager::DisableEvent(int index) { At(index).IsInvokable = false; }

ENGINE_REFLECT(SceneEventManager::EventData, "YolCore3d.SceneEventManager.EventData") {
    using T = SceneEventManager::EventData;
    type.Field("Delay", &T::Delay);
    type.Field("IsInvokable", &T::IsInvokable);
    type.Field("Event", &T::Event);
}

ENGINE_REFLECT(SceneEventManager, "YolCore3d.SceneEventManager") {
    using T = SceneEventManager;
    type.Base<engine::Behaviour>();
    type.Field("EventList", &T::EventList);
    type.Method("InvokeEventAtIndex", &T::InvokeEventAtIndex);
    type.Method("InvokeEventAtIndexWithDelay", &T::InvokeEventAtIndexWithDelay);
    type.Method("EnableEvent", &T::EnableEvent);
    type.Method("DisableEvent", &T::DisableEvent);
}

}  // namespace YolCore3d
