/*
 * Hands a fill to the owning surface, which holds the layer.
 */
#include "libs/paint/PaintTool.h"

#include "libs/paint/PaintManager.h"

namespace libs::paint {

void PaintTool::FillWithColor(engine::Color color) {
    owner_->FillLayer(color);
}

}  // namespace libs::paint
