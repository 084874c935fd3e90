#pragma once
#include "engine/core/Behaviour.h"

namespace YolBase::GameUtils::Scripts::Basic {
class Draggable;
class Container;
}  // namespace YolBase::GameUtils::Scripts::Basic

namespace YolBase::GameUtils::Scripts::Basic::HoverAction {

// A tool behaviour beside a Draggable whose isHover is on; only that draggable calls it: on its
// press, on each drag event that hovers over an accepting container (the first in overlap
// order), and on its release with the container that took it, or none.
class HoverAction : public engine::Behaviour {
public:
    virtual void OnPointerDown(Draggable& draggable) = 0;
    virtual void OnDrag(Draggable& draggable, Container& container) = 0;
    virtual void OnPointerUp(Draggable& draggable, Container* container) = 0;
};

}  // namespace YolBase::GameUtils::Scripts::Basic::HoverAction
