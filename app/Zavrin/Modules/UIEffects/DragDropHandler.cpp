/*
 * Passes the three stages of a drag to their callbacks through one shared helper, which builds the
 * arguments the same way for each.
 */
#include "app/Zavrin/Modules/UIEffects/DragDropHandler.h"

#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

// An unset callback is skipped, so code may set just the stages it needs.
void Forward(const DragDropHandler::Callback& callback, engine::PointerEventData& data) {
    if (callback) callback(data.selectedObject(), {data.position.x, data.position.y, 0.0f});
}

}  // namespace

void DragDropHandler::OnBeginDrag(engine::PointerEventData& data) {
    Forward(OnStart, data);
}
void DragDropHandler::OnDrag(engine::PointerEventData& data) {
    Forward(OnDragUpdate, data);
}
void DragDropHandler::OnEndDrag(engine::PointerEventData& data) {
    Forward(OnComplete, data);
}

ENGINE_REFLECT(DragDropHandler, "DragDropHandler") {
    type.Base<engine::Behaviour>();
}
