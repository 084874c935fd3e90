#pragma once
#include "app/YolBase/GameTemplates/Coloring/Scripts/BrushData.h"
#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "libs/paint/PaintManager.h"

namespace YolBase::Core::GameTemplates::Coloring {

// Applies its BrushData to the paint surface on its own object. It waits, once per frame, for
// that surface to appear and then applies the brush once; games change BrushData and call
// InitializeBrush again.
class BrushSetter : public engine::Behaviour {
public:
    bool IsBucketColoring = false;
    Coloring::BrushData BrushData;

    // The brush rule on the surface found at start (nothing before, nothing while another tool
    // than the brush is current). Reads BrushData at the moment of the call.
    void InitializeBrush();

    // The brush rule: puts `brush` on `surface` (may be null: nothing happens). With a pattern the
    // surface's own brush paints additively; otherwise the shared brush is used unless `bucket`.
    static void ApplyBrush(const Coloring::BrushData& brush, libs::paint::PaintManager* surface, bool bucket);

    void Start() override;

    libs::paint::PaintManager* paintManager() const { return _paintManager.get(); }

private:
    engine::Routine WaitForSurface();
    engine::Ref<libs::paint::PaintManager> _paintManager;
};

}  // namespace YolBase::Core::GameTemplates::Coloring
