#pragma once
#include "libs/paint/Brush.h"
#include "libs/paint/Singleton.h"

namespace libs::paint {

// The app-wide painting controller ("libs.paint.PaintController"): while useSharedSettings is on,
// every surface paints with the shared brush instead of its own. The last writer wins.
class PaintController : public Singleton<PaintController> {
public:
    static constexpr const char* OBJECT_NAME = "PaintController";

    bool useSharedSettings = false;
    Brush& brush() { return brush_; }

private:
    Brush brush_;
};

}  // namespace libs::paint
