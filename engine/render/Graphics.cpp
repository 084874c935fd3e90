/*
 * Keeps two screen buffers, the target being drawn and the last finished frame, and draws
 * full-target quads for blits. BeginFrame sizes and clears the target, draws go into it, and
 * EndFrame copies it out as the frame that frame() and WriteFramePng read. Readers therefore keep
 * seeing a complete picture while the next one is being drawn.
 */
#include "engine/render/Graphics.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/Screen.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
struct State {
    RasterTarget screen;
    Image frame;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

// Drops both buffers, so frame() is empty again until the next EndFrame. The rasterizer lives
// outside State and survives the reset.
ENGINE_STATICS_RESET(Graphics) {
    S() = State();
}

Rasterizer& Graphics::rasterizer() {
    static Rasterizer shared;
    return shared;
}

RasterTarget& Graphics::screenTarget() {
    RasterTarget& screen = S().screen;
    // A zero or negative screen size still yields a 1x1 target, so callers get something they can
    // draw into.
    const int w = std::max(1, Screen::width), h = std::max(1, Screen::height);
    // A size change replaces the whole target and loses its contents; otherwise the same buffers
    // are reused.
    if (screen.Width() != w || screen.Height() != h)
        screen = RasterTarget(w, h, ImageFormat::RGBA32, true, true);
    return screen;
}

const Image& Graphics::frame() {
    return S().frame;
}

void Graphics::BeginFrame() {
    RasterTarget& screen = screenTarget();
    // Earlier draws, Blit among them, leave their own scissor and viewport behind, so both go back
    // to the full target before the clear.
    screen.SetScissor(std::nullopt);
    screen.SetViewport(screen.Bounds());
    // Cameras clear depth and stencil in their own viewports.
    screen.ClearColor({0, 0, 0, 255});
}

void Graphics::EndFrame() {
    const Image& drawn = screenTarget().ColorBuffer();
    Image& frame = S().frame;
    // Reallocated only when the size changes; the loop below overwrites every pixel, so old
    // contents need no clearing.
    if (frame.Width() != drawn.Width() || frame.Height() != drawn.Height())
        frame = Image(drawn.Width(), drawn.Height());
    auto src = drawn.Pixels32();
    auto dst = frame.Pixels32();
    // The screen has no transparency: what a player (and a screenshot) sees is opaque.
    for (size_t i = 0; i < src.size(); ++i) dst[i] = {src[i].r, src[i].g, src[i].b, 255};
}

void Graphics::Blit(Texture* source, RenderTexture* dest, Material* material) {
    RasterTarget& target = dest ? dest->target() : screenTarget();
    target.SetScissor(std::nullopt);
    target.SetViewport(target.Bounds());
    // With identity matrices the corners at -1 and 1 already span the whole target. The uv origin
    // sits at the lower left, matching images whose row 0 is at the bottom.
    RenderContext context(target, Matrix4x4::identity, Matrix4x4::identity);
    DrawVertex v[4];
    v[0].position = {-1, -1, 0}, v[0].uv = {0, 0};
    v[1].position = {-1, 1, 0}, v[1].uv = {0, 1};
    v[2].position = {1, 1, 0}, v[2].uv = {1, 1};
    v[3].position = {1, -1, 0}, v[3].uv = {1, 0};
    static const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    ShaderProperties properties;
    RenderState state;
    const Shader* shader;
    if (material) {
        material->CollectProperties(properties);
        shader = &material->shader();
        state.blend = material->blendMode;
    } else {
        shader = &ShaderRegistry::Get("Unlit/Texture");
        state.blend = BlendMode::Opaque;
    }
    // Set after CollectProperties so that source replaces any main texture of the material. A null
    // or empty source leaves the collected properties as they are.
    if (source && !source->image().Empty())
        properties.SetTexture(Material::MAIN_TEXTURE_ID(), source->Binding());
    context.Draw(v, indices, Matrix4x4::identity, *shader, properties, state);
    RenderTexture::active = Ref<RenderTexture>(dest);
}

void Graphics::ExecuteCommandBuffer(const CommandBuffer& commands) {
    commands.Execute();
}

bool Graphics::WriteFramePng(const std::string& path, std::string* error) {
    if (frame().Empty()) {
        if (error) *error = "no frame has been drawn yet";
        return false;
    }
    return ImageCodec::WritePngFile(path, frame(), error);
}

}  // namespace engine
