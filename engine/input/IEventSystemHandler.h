#pragma once

namespace engine {

// Common base of the pointer handler interfaces. A component receives an event kind by also
// deriving from that kind's interface; the event system finds it with a dynamic_cast.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

}  // namespace engine
