#pragma once
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Texture;

// One run of triangles a graphic draws with one texture (a text draws its glyphs and each
// inline sprite's texture as separate batches). `texture` is not owned; null draws white.
struct UIDrawBatch {
    Texture* texture = nullptr;
    VertexHelper vertices;
};

// A graphic with a texture and its own material on request: the base of images, raw images and
// texts. The canvas drawing code reads PopulateBatches; masks above it clip it.
class MaskableGraphic : public Graphic {
public:
    // The texture PopulateDraw's uvs refer to; null is white.
    virtual Texture* mainTexture() const { return nullptr; }
    // What this graphic draws, one batch per texture, in its local rect space. The default is
    // PopulateDraw with mainTexture.
    virtual void PopulateBatches(std::vector<UIDrawBatch>& out) const;

    // This graphic's own material: a copy of `material` (or of the default UI material) made on
    // the first call and used from then on; the graphic owns it for its life.
    Material& OwnMaterial();
    // The material drawn with: the own copy, else `material`, else the shared "UI/Default".
    Material* materialForRendering() const override;
    static Material& defaultUIMaterial();

private:
    std::shared_ptr<Material> ownMaterial_;
};

}  // namespace engine
