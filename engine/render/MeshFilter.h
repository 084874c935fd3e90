#pragma once
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Hands a mesh to the MeshRenderer on the same object. `sharedMesh` is the asset (shared with
// other objects); `mesh()` gives this object its own copy on first use (empty when there is no
// shared mesh), installs it as the shared one and destroys it with the filter.
class MeshFilter : public Component {
public:
    Mesh* sharedMesh() const { return sharedMesh_.get(); }
    void SetSharedMesh(Mesh* mesh) { sharedMesh_ = Ref<Mesh>(mesh); }
    Mesh& mesh();
    void SetMesh(Mesh* mesh) { SetSharedMesh(mesh); }

    // Scene data: "sharedMesh" / "mesh".
    Ref<Mesh> sharedMeshRef() const { return sharedMesh_; }
    void SetSharedMeshRef(const Ref<Mesh>& mesh) { sharedMesh_ = mesh; }

    void OnDestroy() override;

private:
    Ref<Mesh> sharedMesh_;
    Ref<Mesh> instance_;
};

}  // namespace engine
