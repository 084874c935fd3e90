/*
 * Behaviours for items that must not be cut and for clearing away what reaches a trigger, plus the
 * reflection entries of the item markers.
 */
#include "app/scene3d/cutting/Items.h"

#include "engine/core/GameObject.h"
#include "engine/physics3d/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace CuttingGame {

void NonSliceableItem::Cut() {
    if (_invoke) return;
    // Set before the event is raised, so a listener that calls Cut again returns at once instead
    // of recursing.
    _invoke = true;
    OnCut.Invoke();
}

void Destroyer::OnTriggerEnter(engine::Collider& other) {
    engine::Object::Destroy(&other.gameObject());
}

ENGINE_REFLECT(SliceableItem, "CuttingGame.SliceableItem") {
    type.Base<engine::Behaviour>();
    type.Field("_insideMaterial", &SliceableItem::_insideMaterial);
    type.Field("_tag", &SliceableItem::_tag);
}

ENGINE_REFLECT(NonSliceableItem, "CuttingGame.NonSliceableItem") {
    type.Base<engine::Behaviour>();
    type.Field("_tag", &NonSliceableItem::_tag);
    type.Field("OnCut", &NonSliceableItem::OnCut);
    type.Method("Cut", &NonSliceableItem::Cut);
}

ENGINE_REFLECT(Destroyer, "CuttingGame.Destroyer") {
    type.Base<engine::Behaviour>();
}

}  // namespace CuttingGame
