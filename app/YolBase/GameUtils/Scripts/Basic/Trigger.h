#pragma once
#include <utility>
#include <vector>

#include "app/YolBase/GameUtils/Scripts/Basic/Entity.h"
#include "engine/event/Event.h"

namespace YolBase::GameUtils::Scripts::Basic {

class Container;

// Reports, every frame, which containers with its tag its interaction collider overlaps: its
// own enter, stay and exit events, each followed by the container's hover event of that kind.
// Needs no dragging.
class Trigger : public Scripts::Entity {
public:
    engine::Event<> TriggerEnterEvent;
    engine::Event<> TriggerStayEvent;
    engine::Event<> TriggerExitEvent;

    void Update() override;

    int touchingCount() const { return int(_touchingEntities.size()); }

private:
    // In insertion order; the flag marks the containers seen in the current check. A container
    // that died counts as no longer overlapping.
    std::vector<std::pair<engine::Ref<Container>, bool>> _touchingEntities;
};

}  // namespace YolBase::GameUtils::Scripts::Basic
