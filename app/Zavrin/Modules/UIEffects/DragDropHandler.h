#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

// Forwards drags on its object to code, with the event system's selected object and the
// pointer as (x, y, 0) in screen pixels. Code sets the callbacks; none by default.
class DragDropHandler : public engine::Behaviour,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    using Callback = std::function<void(engine::GameObject*, engine::Vector3)>;
    Callback OnStart;
    Callback OnDragUpdate;
    Callback OnComplete;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};
