/*
 * Turns a name into an event call: Start indexes the list by name, and later calls look the name
 * up and raise the entry at that index. Calls made before Start find an empty map and do nothing.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/AnimationEventListHandler.h"

#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::GameUtils::Scripts::Basic {

void AnimationEventListHandler::Start() {
    // Clearing first means a repeated Start also brings back names that were removed.
    _mAnimationEventDictionary.clear();
    for (size_t i = 0; i < mAnimationEventList.size(); ++i) {
        const std::string& name = mAnimationEventList[i].eventName;
        // emplace never overwrites: for the names a, b, a the map holds a=0 and b=1, and index 2
        // only logs.
        if (!_mAnimationEventDictionary.emplace(name, i).second)
            engine::Log::Warning("AnimationEventListHandler: the event name \"" + name +
                                 "\" is listed twice; the first entry is kept");
    }
}

void AnimationEventListHandler::CallAnimationEventByName(std::string eventName) {
    auto found = _mAnimationEventDictionary.find(eventName);
    // The second test covers a list that became shorter after Start.
    if (found == _mAnimationEventDictionary.end() || found->second >= mAnimationEventList.size()) return;
    mAnimationEventList[found->second].callBackEvent.Invoke();
}

void AnimationEventListHandler::RemoveAnimationEventByName(std::string eventName) {
    // The list entry stays, so the indexes of the other names remain valid.
    _mAnimationEventDictionary.erase(eventName);
}

ENGINE_REFLECT(AnimationEventListHandler::EventData,
               "YolBase.GameUtils.Scripts.Basic.AnimationEventListHandler.EventData") {
    using T = AnimationEventListHandler::EventData;
    type.Field("eventName", &T::eventName);
    type.Field("callBackEvent", &T::callBackEvent);
}

ENGINE_REFLECT(AnimationEventListHandler, "YolBase.GameUtils.Scripts.Basic.AnimationEventListHandler") {
    using T = AnimationEventListHandler;
    type.Base<engine::Behaviour>();
    type.Field("mAnimationEventList", &T::mAnimationEventList);
    type.Method("CallAnimationEventByName", &T::CallAnimationEventByName);
    type.Method("RemoveAnimationEventByName", &T::RemoveAnimationEventByName);
}

}  // namespace YolBase::GameUtils::Scripts::Basic
