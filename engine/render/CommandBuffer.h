#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

// A recorded list of drawing commands, run in order by Graphics::ExecuteCommandBuffer (at once,
// not at a camera event). The list holds Refs: a command whose mesh, material or texture has died
// is skipped. The view and projection start as identity (vertices are clip space) and the target
// as the screen frame buffer.
class CommandBuffer {
public:
    std::string name;

    void Clear() { commands_.clear(); }
    int sizeInCommands() const { return int(commands_.size()); }

    // Any render texture, one-channel ones included; null draws into the screen frame buffer.
    void SetRenderTarget(RenderTexture* target);
    void SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection);
    // Clears the whole target: colour to `backgroundColor` (a one-channel target keeps its r), depth to
    // `depth`.
    void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor, float depth = 1.0f);
    // Draws one submesh under `matrix` (local to world) with the material's shader and values.
    void DrawMesh(Mesh& mesh, const Matrix4x4& matrix, Material& material, int submeshIndex = 0);
    // Draws `source` over the whole of `dest` (null: the current target), as Graphics::Blit.
    void Blit(Texture& source, RenderTexture* dest, Material* material = nullptr);
    // Draws a texture into a rectangle of the current target, in its pixels (origin bottom-left),
    // with `material` (default: a plain textured quad blended by alpha).
    void DrawTexture(Rect pixelRect, Texture& texture, Material* material = nullptr);

    // Runs the commands now; Graphics::ExecuteCommandBuffer calls this.
    void Execute() const;

private:
    struct SetTarget {
        Ref<RenderTexture> target;
        bool screen;
    };
    struct SetMatrices {
        Matrix4x4 view, projection;
    };
    struct ClearTarget {
        bool depth, color;
        Color background;
        float depthValue;
    };
    struct DrawMeshCommand {
        Ref<Mesh> mesh;
        Matrix4x4 matrix;
        Ref<Material> material;
        int submesh;
    };
    struct BlitCommand {
        Ref<Texture> source;
        Ref<RenderTexture> dest;
        bool toCurrent;
        Ref<Material> material;
    };
    struct DrawTextureCommand {
        Rect rect;
        Ref<Texture> texture;
        Ref<Material> material;
    };
    using Command =
        std::variant<SetTarget, SetMatrices, ClearTarget, DrawMeshCommand, BlitCommand, DrawTextureCommand>;
    std::vector<Command> commands_;
};

}  // namespace engine
