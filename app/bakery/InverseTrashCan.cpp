/*
 * Clears a sticker's IsInTrash flag when its collider enters this trigger and sets it when the
 * collider leaves. Colliders whose own object has no SpawnedObject are ignored, so other physics
 * objects may cross freely.
 */
#include "app/bakery/InverseTrashCan.h"

#include "app/bakery/SpawnedObject.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace Bakery {

void InverseTrashCan::OnTriggerEnter2D(engine::Collider2D& other) {
    if (auto* sticker = other.gameObject().GetComponent<SpawnedObject>()) sticker->IsInTrash = false;
}

void InverseTrashCan::OnTriggerExit2D(engine::Collider2D& other) {
    if (auto* sticker = other.gameObject().GetComponent<SpawnedObject>()) sticker->IsInTrash = true;
}

ENGINE_REFLECT(InverseTrashCan, "Bakery.InverseTrashCan") {
    type.Base<engine::Behaviour>();
}

}  // namespace Bakery
