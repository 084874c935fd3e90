/*
 * Supplies what a textured graphic draws with: its batches and its material. materialForRendering
 * prefers the graphic's own copy, which exists only once OwnMaterial has been called.
 */
#include "engine/ui/MaskableGraphic.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"

namespace engine {

void MaskableGraphic::PopulateBatches(std::vector<UIDrawBatch>& out) const {
    UIDrawBatch batch;
    batch.texture = mainTexture();
    PopulateDraw(batch.vertices);
    // Appends without clearing, so batches already in `out` stay.
    out.push_back(std::move(batch));
}

Material& MaskableGraphic::OwnMaterial() {
    // Copied once: after this, assigning another `material` no longer changes what is drawn.
    if (!ownMaterial_) {
        const Material* source = material.get();
        ownMaterial_ = std::make_shared<Material>(source ? *source : defaultUIMaterial());
        ownMaterial_->name = (source ? source->name : std::string("UI/Default")) + " (Instance)";
        SetMaterialDirty();
    }
    return *ownMaterial_;
}

Material* MaskableGraphic::materialForRendering() const {
    if (ownMaterial_) return ownMaterial_.get();
    if (Material* shared = material.get()) return shared;
    return &defaultUIMaterial();
}

// One instance serves every graphic without a material, so a change to it shows on all of them;
// use OwnMaterial to change just one.
Material& MaskableGraphic::defaultUIMaterial() {
    static std::unique_ptr<Material> material = [] {
        auto m = std::make_unique<Material>("UI/Default");
        m->name = "UI-Default";
        return m;
    }();
    return *material;
}

}  // namespace engine

ENGINE_REFLECT(engine::MaskableGraphic, "engine.MaskableGraphic") {
    type.Base<engine::Graphic>();
}
