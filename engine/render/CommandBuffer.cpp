/*
 * Records drawing commands as variants and replays them in order against software raster targets.
 * The recording methods only append; Execute walks the list, carrying the current target, view and
 * projection from one command to the next in local variables. Each run therefore starts from the
 * same defaults, and the list survives it, so a buffer can be run again until Clear is called.
 */
#include "engine/render/CommandBuffer.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderRegistry.h"

namespace engine {

void CommandBuffer::SetRenderTarget(RenderTexture* target) {
    // The flag records that the screen was asked for. At replay a null Ref alone could also mean a
    // texture that has since died.
    commands_.push_back(SetTarget{Ref<RenderTexture>(target), target == nullptr});
}

void CommandBuffer::SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
    // These matrices affect only later DrawMesh commands; DrawTexture sets up its own projection.
    commands_.push_back(SetMatrices{view, projection});
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor, float depth) {
    commands_.push_back(ClearTarget{clearDepth, clearColor, backgroundColor, depth});
}

void CommandBuffer::DrawMesh(Mesh& mesh, const Matrix4x4& matrix, Material& material, int submeshIndex) {
    // The matrix is copied now, but the mesh and material are held by reference and read in
    // Execute, so edits made to them before then show up in the draw.
    commands_.push_back(DrawMeshCommand{Ref<Mesh>(&mesh), matrix, Ref<Material>(&material), submeshIndex});
}

void CommandBuffer::Blit(Texture& source, RenderTexture* dest, Material* material) {
    // As in SetRenderTarget, the flag tells an omitted dest from one that died after recording.
    commands_.push_back(BlitCommand{Ref<Texture>(&source), Ref<RenderTexture>(dest), dest == nullptr,
                                    Ref<Material>(material)});
}

void CommandBuffer::DrawTexture(Rect pixelRect, Texture& texture, Material* material) {
    commands_.push_back(DrawTextureCommand{pixelRect, Ref<Texture>(&texture), Ref<Material>(material)});
}

void CommandBuffer::Execute() const {
    Ref<RenderTexture> target;
    bool toScreen = true;
    Matrix4x4 view = Matrix4x4::identity, projection = Matrix4x4::identity;
    // Shared by the mesh draws of one run, so its storage can be reused.
    std::vector<DrawVertex> vertices;
    // Returns null when the chosen texture has died. Clears, mesh draws and texture draws are then
    // skipped until another SetRenderTarget picks a live target.
    auto current = [&]() -> RasterTarget* {
        if (toScreen) return &Graphics::screenTarget();
        RenderTexture* texture = target.get();
        return texture ? &texture->target() : nullptr;
    };
    for (const Command& command : commands_) {
        if (auto* c = std::get_if<SetTarget>(&command)) {
            target = c->target;
            toScreen = c->screen;
            if (RasterTarget* t = current()) {
                // A scissor or viewport left on the target by earlier drawing would otherwise clip
                // or shift what follows.
                t->SetScissor(std::nullopt);
                t->SetViewport(t->Bounds());
            }
        } else if (auto* c = std::get_if<SetMatrices>(&command)) {
            view = c->view;
            projection = c->projection;
        } else if (auto* c = std::get_if<ClearTarget>(&command)) {
            RasterTarget* t = current();
            if (!t) continue;
            if (c->color) t->ClearColor(Color32(c->background));
            // A target may have no depth buffer; the depth part of the clear is then ignored.
            if (c->depth && t->HasDepth()) t->ClearDepth(c->depthValue);
        } else if (auto* c = std::get_if<DrawMeshCommand>(&command)) {
            RasterTarget* t = current();
            Mesh* mesh = c->mesh.get();
            Material* material = c->material.get();
            if (!t || !mesh || !material) continue;
            mesh->BuildDrawVertices(vertices);
            // Built for each draw because the target and matrices may have changed since the last
            // one.
            RenderContext context(*t, view, projection);
            RenderState state;
            state.blend = material->blendMode;
            state.cull = material->cullMode;
            context.Draw(vertices, mesh->SubmeshIndices(c->submesh), c->matrix, *material, state);
        } else if (auto* c = std::get_if<BlitCommand>(&command)) {
            Texture* source = c->source.get();
            if (!source) continue;
            RenderTexture* dest = c->toCurrent ? (toScreen ? nullptr : target.get()) : c->dest.get();
            if (!c->toCurrent && !dest) continue;
            Graphics::Blit(source, dest, c->material.get());
        } else if (auto* c = std::get_if<DrawTextureCommand>(&command)) {
            RasterTarget* t = current();
            Texture* texture = c->texture.get();
            if (!t || !texture) continue;
            // Target pixels straight to clip space, so the rectangle ignores the view.
            const float w = float(t->Width()), h = float(t->Height());
            // On an 800 pixel wide target x 0 maps to -1, 200 to -0.5 and 800 to 1. The quad's z
            // of 0 lies midway between the -1 and 1 planes.
            const Matrix4x4 pixels = Matrix4x4::Ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
            RenderContext context(*t, Matrix4x4::identity, pixels);
            const Rect r = c->rect;
            DrawVertex v[4];
            v[0].position = {r.xMin(), r.yMin(), 0}, v[0].uv = {0, 0};
            v[1].position = {r.xMin(), r.yMax(), 0}, v[1].uv = {0, 1};
            v[2].position = {r.xMax(), r.yMax(), 0}, v[2].uv = {1, 1};
            v[3].position = {r.xMax(), r.yMin(), 0}, v[3].uv = {1, 0};
            // Two triangles sharing the diagonal from corner 0 (bottom left) to corner 2 (top
            // right).
            static const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
            const Material& material =
                c->material.get() ? *c->material.get() : Material::defaultSpriteMaterial();
            ShaderProperties properties;
            material.CollectProperties(properties);
            // Must come after CollectProperties, so that the recorded texture replaces the
            // material's own main texture. Only the local property set changes, not the material.
            properties.SetTexture(Material::MAIN_TEXTURE_ID(), texture->Binding());
            RenderState state;
            state.blend = material.blendMode;
            context.Draw(v, indices, Matrix4x4::identity, material.shader(), properties, state);
        }
    }
}

}  // namespace engine
