#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"

namespace YolBase::GameUtils::Scripts::Basic {

// Named events that animation clips raise by name. The map is built at start; a repeated name
// is logged and the first entry kept.
class AnimationEventListHandler : public engine::Behaviour {
public:
    struct EventData {
        std::string eventName;
        engine::Event<> callBackEvent;
    };

    std::vector<EventData> mAnimationEventList;

    void Start() override;

    // Raises the named event; an unknown or removed name does nothing.
    void CallAnimationEventByName(std::string eventName);
    void RemoveAnimationEventByName(std::string eventName);

private:
    // Indexes into mAnimationEventList.
    std::map<std::string, size_t> _mAnimationEventDictionary;
};

}  // namespace YolBase::GameUtils::Scripts::Basic
