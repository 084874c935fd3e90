/*
 * Grows the bounds of the mesh held by the MeshFilter on the same object, once, in Awake; without
 * a filter it logs an error and changes nothing.
 */
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/ExtendMeshBound.h"

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace YolCore3d::Utils {

void ExtendMeshBound::Awake() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) {
        engine::Log::Error(gameObject().name + ": ExtendMeshBound has no mesh filter beside it");
        return;
    }
    engine::Mesh& mesh = filter->mesh();
    const engine::Bounds bounds = mesh.bounds();
    // The extra is added to the full size, so (2, 2, 2) plus (1, 1, 1) gives (3, 3, 3), half a
    // unit more on each side.
    mesh.SetBounds(engine::Bounds(bounds.center, bounds.size() + _extraBoundsSize));
}

ENGINE_REFLECT(ExtendMeshBound, "YolCore3d.Utils.ExtendMeshBound") {
    type.Base<engine::Behaviour>();
    type.Field("_extraBoundsSize", &ExtendMeshBound::_extraBoundsSize);
}

}  // namespace YolCore3d::Utils
