#pragma once
#include <functional>
#include <vector>

#include "engine/render/Rasterizer.h"

namespace engine {

class Camera;
class RenderContext;

// A draw a provider adds to one camera's sorted 2D list (camera-space and world-space canvases).
// It sorts with the renderers by sorting layer value, then sortingOrder, then distance (greater is
// further and draws first; use RenderContext::SortDistance of the canvas plane), then the order
// items were added. `draw` runs inside the camera's pass with the camera's context; it must only
// draw through the context (it runs while the shared rasterizer batches the pass).
struct DrawItem {
    int sortingLayerID = 0;
    int sortingOrder = 0;
    float distance = 0.0f;
    std::function<void(RenderContext& context)> draw;
};

// A draw after every camera, on the screen frame buffer (overlay canvases), by rising sortOrder
// then the order added. Its context maps screen pixels (origin bottom-left) with z in -1000..1000
// to the whole screen, without depth testing.
struct OverlayItem {
    int sortOrder = 0;
    std::function<void(RenderContext& context)> draw;
};

// Who adds draws to the pass (the UI module's canvases). Either function may be empty. Both are
// called on the main thread during the render phase and must not add or remove providers.
struct DrawProvider {
    // Once per camera pass, after the camera's renderers were collected.
    std::function<void(const Camera& camera, RenderContext& context, std::vector<DrawItem>& items)> collect;
    // Once per frame, after all cameras.
    std::function<void(std::vector<OverlayItem>& items)> collectOverlay;
};

// The frame's rendering, run at FramePhase::Render: Graphics::BeginFrame, every enabled camera by
// depth (lower first, then enable order) into its target, the overlay items, Graphics::EndFrame,
// then renderer visibility (OnBecameVisible / OnBecameInvisible).
//
// One camera's pass: clear by its clear flags; collect the enabled renderers on active objects
// whose layer is in the culling mask and whose bounds meet the view, plus the providers' items;
// draw the opaque ones (material queue below 2500: meshes with "Standard", "Lambert", "Unlit/*")
// front to back with depth written; then the sorted 2D list. A SortingGroup sorts its renderers
// as one unit at the group's place (its layer, order and distance), the renderers inside sorting
// among themselves. Sprites with a mask interaction draw through the stencil buffer filled by the
// sprite masks that apply to them.
class RenderPass {
public:
    // Returns an id for RemoveDrawProvider. The provider's functions are kept until removed.
    static int AddDrawProvider(DrawProvider provider);
    static void RemoveDrawProvider(int id);

    static void RenderFrame();
    // When false, frames still cull (visibility callbacks keep coming) and cameras with a render
    // texture still draw, but the screen's pixels are left alone. A headless run turns it off:
    // nobody sees its frames, and a screenshot or a read of the screen renders the frame in full.
    static inline bool drawScreen = true;
    // Renders one camera now into its target (Camera::Render).
    static void RenderCamera(Camera& camera);

    // Triangles and fragments of the last RenderFrame.
    static DrawStats lastFrameStats();
};

}  // namespace engine
