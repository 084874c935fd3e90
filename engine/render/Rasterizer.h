#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/RasterTarget.h"
#include "engine/render/RenderState.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

// One vertex as the rasterizer takes it: already transformed to clip space.
struct RasterVertex {
    // Clip space (engine/math/Units.h): visible where -w <= x, y, z <= w; z = -w is the near plane.
    Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
    Vector2 uv;  // texture space, 0..1 from the bottom-left
    Vector2 uv2;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector3 worldPosition;  // for lit shaders
    Vector3 normal;         // world space, for lit shaders
};

struct DrawStats {
    int trianglesSubmitted = 0;
    int trianglesRasterized = 0;  // after culling and clipping (a clipped triangle may count as several)
    int64_t fragmentsShaded = 0;
};

// The software triangle rasterizer. Attributes are interpolated perspective-correctly; triangles
// are clipped at the near and far planes (and a wide guard band), so geometry behind the camera
// never wraps round. Pixel centres are sampled at (x + 0.5, y + 0.5) with a top-left style fill
// rule: triangles sharing an edge cover each pixel along it exactly once. Per fragment: shader
// (which may discard), stencil test, depth test, stencil op and depth write, then blend.
//
// Large draws (and batches, see BeginBatch) are split into bands of rows shaded on worker threads;
// each pixel is still handled by one thread in draw and triangle order, so the result is
// bit-identical to drawing on one thread. One thread at a time draws with a given Rasterizer.
class Rasterizer {
public:
    // threadCount 0 picks the hardware's, capped at 8; 1 draws on the calling thread only.
    explicit Rasterizer(int threadCount = 0);
    ~Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

    // Draws the triangles `indices` names (three per triangle; an empty span means vertices 0, 1, 2,
    // 3, 4, 5, ...). An index past the vertices skips its triangle with an error logged. Outside a
    // batch the pixels are final when the call returns, and `shader`, `properties` and the images
    // they bind are read only during the call. Inside a batch see BeginBatch; fragmentsShaded is then
    // counted by the Flush that runs the draw.
    DrawStats DrawTriangles(RasterTarget& target, std::span<const RasterVertex> vertices,
                            std::span<const uint32_t> indices, const RenderState& state, const Shader& shader,
                            const ShaderProperties& properties, const ShaderContext& context = {});

    // Between BeginBatch and EndBatch, draws are set up at once but shaded later, all together, so a
    // frame of many small draws can still be split across threads; the result is the same as drawing
    // them one by one. Vertices and properties are copied; the shader, the target and every image the
    // properties bind must stay alive and unchanged until the draws run. They run at Flush, at
    // EndBatch, before a draw into another target and before a draw whose shader reads the background.
    // Read or change the target's buffers (clears included) only after one of those. Draws still
    // pending when the Rasterizer is destroyed are dropped.
    void BeginBatch();
    DrawStats Flush();
    DrawStats EndBatch();

    int ThreadCount() const;
    // Draws whose triangles' bounding boxes cover fewer pixels than this run on the calling thread:
    // below about a 90x90 sprite, waking the workers costs more than it saves (bench_render).
    void SetParallelThreshold(int64_t pixels) { parallelThreshold = pixels; }
    int64_t ParallelThreshold() const { return parallelThreshold; }

    static constexpr int64_t DEFAULT_PARALLEL_THRESHOLD = 16 * 1024;

private:
    class Pool;
    struct PendingDraw;
    struct Batch;
    void RunBands(int minY, int maxY, int64_t coveredPixels, const std::function<int64_t(int, int)>& band,
                  DrawStats& stats);

    std::unique_ptr<Pool> pool;
    std::unique_ptr<Batch> batch;
    int64_t parallelThreshold = DEFAULT_PARALLEL_THRESHOLD;
};

}  // namespace engine
