/*
 * Creates one material for stamping and one for showing the picture through the mask, then puts
 * the second on whatever displays the trace object. Init has to run first, because both texture
 * setters do nothing until it has filled the two refs. The destructor gives both materials back to
 * the engine.
 */
#include "app/tracing/TraceBrush.h"

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

namespace TraceCurve {

namespace {
// The shader asset wins; the fallback name is used only when the asset is null.
engine::Material& MakeMaterial(const engine::ShaderAsset* shader, const char* fallback) {
    return shader ? engine::NewObject<engine::Material>(*shader)
                  : engine::NewObject<engine::Material>(fallback);
}
}  // namespace

TraceBrush::~TraceBrush() {
    if (Brush) engine::Object::Destroy(Brush.get());
    if (Mask) engine::Object::Destroy(Mask.get());
}

void TraceBrush::Init(engine::Component* traceObject, const engine::ShaderAsset* brushShader,
                      const engine::ShaderAsset* maskShader) {
    engine::Material& brush = MakeMaterial(brushShader, "Custom/TraceStamp");
    // The stamp keeps the maximum coverage in the one-channel mask: no blending.
    brush.blendMode = engine::BlendMode::Opaque;
    Brush = &brush;
    engine::Material& mask = MakeMaterial(maskShader, "Custom/TraceMask");
    Mask = &mask;

    auto* renderer = traceObject ? traceObject->GetComponent<engine::Renderer>() : nullptr;
    auto* image = traceObject ? traceObject->GetComponent<engine::ui::Image>() : nullptr;
    // A Renderer takes precedence when the object has an Image as well. The picture is read from
    // the sprite or the shared material before SetMaterial puts the mask material in place.
    if (renderer) {
        if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(renderer)) {
            if (sprite->sprite) mask.SetMainTexture(sprite->sprite->texture());
        } else if (engine::Material* shared = renderer->sharedMaterial()) {
            mask.SetMainTexture(shared->mainTexture());
        }
        renderer->SetMaterial(&mask);
    } else if (image) {
        image->material = &mask;
        image->SetMaterialDirty();
    } else {
        // Both materials still exist after this error, so the setters keep working although
        // nothing displays the mask.
        engine::Log::Error("Can't find Render or Image Component on TraceObject!");
    }
}

void TraceBrush::SetBrushTexture(engine::Texture* texture) {
    if (Brush) Brush->SetMainTexture(texture);
}

void TraceBrush::SetMaskTexture(engine::Texture* renderTexture) {
    if (Mask) Mask->SetTexture(MaskTexProperty, renderTexture);
}

}  // namespace TraceCurve
