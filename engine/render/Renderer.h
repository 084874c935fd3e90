#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"

namespace engine {

class RenderContext;

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Base of everything the render pass draws. A renderer draws while it is enabled on an active
// object whose layer is in the camera's culling mask and whose world bounds meet the camera's view.
// 2D renderers sort by sorting layer (the order of ProjectSettings::sortingLayers), then
// sortingOrder, then distance along the view (further first); see RenderPass.h.
//
// Materials: `sharedMaterial` is the asset shared with others; `material()` gives this renderer
// its own copy on first use (made from the shared one, which it then replaces) and destroys it
// with the renderer. Without any material a renderer draws with its kind's default.
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    int sortingLayerID = 0;
    int sortingOrder = 0;
    std::string sortingLayerName() const;
    // An unknown name selects "Default" (id 0), as on the platform.
    void SetSortingLayerName(const std::string& layerName);

    // The first slot's material, or this kind's default (shared by every renderer without one).
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    // This renderer's own copy of its first material (made on first use).
    Material& material();
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    // Every slot (an unset or destroyed one reads as the default); one default slot when empty.
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    // Own copies of every material slot (made on first use).
    std::vector<Material*> materials();

    // True while some camera drew it in the last frame's pass. OnBecameVisible / OnBecameInvisible
    // go to every component of the object when this changes.
    bool isVisible() const { return isVisible_; }
    // World-space bounds of what it draws.
    virtual Bounds bounds() const = 0;

    // --- for the render pass -----------------------------------------------------------
    // Draws for one camera (or command list) into the context.
    virtual void Render(RenderContext& context) = 0;
    // Opaque renderers draw before the sorted 2D list, with depth written.
    virtual bool IsOpaque() const;
    virtual SpriteMaskInteraction maskInteractionMode() const { return SpriteMaskInteraction::None; }
    // The point the pass measures sorting distance from (world).
    virtual Vector3 SortPoint() const { return bounds().center; }
    // The material of slot `index`, or the default for this kind of renderer.
    Material& MaterialAt(int index) const;
    int materialCount() const { return int(materials_.size()); }

    // The world bounds of local bounds under a matrix (the box around its eight moved corners).
    static Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);

    // Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<Renderer*>& Enabled();
    void SetVisibleFromPass(bool visible);

    // Scene data: "sharedMaterial" / "material" and "sharedMaterials" / "materials".
    Ref<Material> sharedMaterialRef() const { return materials_.empty() ? Ref<Material>() : materials_[0]; }
    void SetSharedMaterialRef(const Ref<Material>& material);
    std::vector<Ref<Material>> sharedMaterialRefs() const { return materials_; }
    void SetSharedMaterialRefs(const std::vector<Ref<Material>>& materials) { materials_ = materials; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual Material& DefaultMaterial() const { return Material::defaultSpriteMaterial(); }

private:
    Material& InstanceAt(int index);

    std::vector<Ref<Material>> materials_;
    std::vector<Ref<Material>> instances_;  // copies this renderer made and destroys
    bool isVisible_ = false;
};

}  // namespace engine
