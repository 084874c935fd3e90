#include "libs/meshpaint/PaintBrush.h"

#include "engine/reflect/TypeRegistry.h"

namespace libs::meshpaint {

ENGINE_REFLECT_ENUM(BlendMode, "libs.meshpaint.BlendMode", {{"AlphaBlend", 0}, {"Replace", 1}});

// Scene data: {"color": "#RRGGBBAA", "texture": {"asset": ...}, "size": 16, "blend": "AlphaBlend"}.
ENGINE_REFLECT(PaintBrush, "libs.meshpaint.PaintBrush") {
    type.Field("color", &PaintBrush::color);
    type.Field("texture", &PaintBrush::texture);
    type.Field("size", &PaintBrush::size);
    type.Field("blend", &PaintBrush::blend);
}

}  // namespace libs::meshpaint
