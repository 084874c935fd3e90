/*
 * Gives a filter its own mesh copy on demand and destroys that copy with the filter.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

Mesh& MeshFilter::mesh() {
    Mesh* current = sharedMesh_.get();
    // Already our own copy, so repeated calls return the same mesh. After another shared mesh is
    // set, the next call copies that one.
    if (current && current == instance_.get()) return *current;
    Mesh& copy = current ? NewObject<Mesh>(*current) : NewObject<Mesh>();
    instance_ = Ref<Mesh>(&copy);
    sharedMesh_ = instance_;
    return copy;
}

void MeshFilter::OnDestroy() {
    if (Mesh* own = instance_.get()) Object::Destroy(own);
}

ENGINE_REFLECT(MeshFilter, "engine.MeshFilter") {
    type.Base<Component>();
    type.Property("sharedMesh", &MeshFilter::sharedMeshRef, &MeshFilter::SetSharedMeshRef);
    type.Property("mesh", &MeshFilter::sharedMeshRef, &MeshFilter::SetSharedMeshRef);
}

}  // namespace engine
