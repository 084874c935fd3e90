/*
 * Starts one independent shrink tween per tagged object and leaves the destroying to each tween's
 * completion callback.
 */
#include "app/YolBase/GameUtils/Scripts/Helpers/DestroyAllObjects.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"

void DestroyAllObjects::DeleteStickers() {
    for (engine::GameObject* sticker : engine::GameObject::FindGameObjectsWithTag("Sticker")) {
        // Something else may destroy the sticker during the tween, so the callback holds a Ref and
        // tests it first.
        engine::Ref<engine::GameObject> ref(sticker);
        engine::tween::ScaleTo(sticker->transform(), 0.0f, 0.2f).OnComplete([ref] {
            if (ref) engine::Object::Destroy(ref.get());
        });
    }
}

ENGINE_REFLECT(DestroyAllObjects, "DestroyAllObjects") {
    type.Base<engine::Behaviour>();
    type.Method("DeleteStickers", &DestroyAllObjects::DeleteStickers);
}
