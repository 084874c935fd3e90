#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/RenderState.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

class ShaderAsset;
class Texture;

// A shader by name plus the values it reads (colours, floats, ints, vectors, textures by property
// name or id; see ShaderRegistry.h for what each built-in reads). An unknown shader name draws as
// the default sprite shader (logged once). Textures are held by Ref: a destroyed texture reads as
// unset (white). Copying a material copies its values, not the textures.
//
// Data files (".mat", JSON): {"shader": "Custom/LineFill", "colors": {"_Color": "#FFFFFFFF"},
// "floats": {"_Tiling": 4}, "ints": {}, "vectors": {"_Speed": [0.1, 0, 0, 0]},
// "textures": {"_MainTex": "art/line.png"}, "blend": "Alpha", "renderQueue": 3000}.
class Material : public Object {
public:
    static constexpr int RENDER_QUEUE_FROM_SHADER = -1;
    // Queues below this draw in the opaque pass (depth tested and written, before 2D sorting).
    static constexpr int TRANSPARENT_QUEUE_START = 2500;

    Material();
    explicit Material(const std::string& shaderName);
    explicit Material(const ShaderAsset& shader);
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const Shader& shader() const { return *shader_; }
    const std::string& shaderName() const { return shaderName_; }
    void SetShader(const std::string& shaderName);

    // _Color and _MainTex.
    Color color() const { return GetColor(MAIN_COLOR_ID()); }
    void SetColor(Color value) { SetColor(MAIN_COLOR_ID(), value); }
    Texture* mainTexture() const { return GetTexture(MAIN_TEXTURE_ID()); }
    void SetMainTexture(Texture* texture) { SetTexture(MAIN_TEXTURE_ID(), texture); }

    void SetColor(const std::string& name, Color value) { SetColor(PropertyToID(name), value); }
    void SetColor(int id, Color value) { values_.SetColor(id, value); }
    Color GetColor(const std::string& name) const { return GetColor(PropertyToID(name)); }
    Color GetColor(int id) const { return values_.GetColor(id); }
    void SetFloat(const std::string& name, float value) { SetFloat(PropertyToID(name), value); }
    void SetFloat(int id, float value) { values_.SetFloat(id, value); }
    float GetFloat(const std::string& name) const { return GetFloat(PropertyToID(name)); }
    float GetFloat(int id) const { return values_.GetFloat(id); }
    void SetInt(const std::string& name, int value) { SetInt(PropertyToID(name), value); }
    void SetInt(int id, int value) { values_.SetInt(id, value); }
    int GetInt(const std::string& name) const { return GetInt(PropertyToID(name)); }
    int GetInt(int id) const { return values_.GetInt(id); }
    void SetVector(const std::string& name, Vector4 value) { SetVector(PropertyToID(name), value); }
    void SetVector(int id, Vector4 value) { values_.SetVector(id, value); }
    Vector4 GetVector(const std::string& name) const { return GetVector(PropertyToID(name)); }
    Vector4 GetVector(int id) const { return values_.GetVector(id); }
    // `texture` is not owned; null unsets the property.
    void SetTexture(const std::string& name, Texture* texture) { SetTexture(PropertyToID(name), texture); }
    void SetTexture(int id, Texture* texture);
    Texture* GetTexture(const std::string& name) const { return GetTexture(PropertyToID(name)); }
    Texture* GetTexture(int id) const;
    bool HasProperty(const std::string& name) const { return HasProperty(PropertyToID(name)); }
    bool HasProperty(int id) const;

    // Fixed-function settings the renderers use for this material's draws.
    BlendMode blendMode = BlendMode::Alpha;
    CullMode cullMode = CullMode::Off;
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool IsOpaqueQueue() const { return renderQueue() < TRANSPARENT_QUEUE_START; }

    // The values as one draw reads them: the material's values, then its live textures.
    void CollectProperties(ShaderProperties& out) const;
    const ShaderProperties& values() const { return values_; }

    // Shared defaults, alive for the whole run: "Sprites/Default" for sprites, lines and particles,
    // "Standard" for meshes.
    static Material& defaultSpriteMaterial();
    static Material& defaultMeshMaterial();

    // Reads a ".mat" file (path relative to the data folder); nullptr with `error` set.
    static std::shared_ptr<Material> LoadFile(const std::string& path, std::string& error);

    static int MAIN_COLOR_ID();
    static int MAIN_TEXTURE_ID();

private:
    const Shader* shader_ = nullptr;
    std::string shaderName_;
    ShaderProperties values_;
    std::vector<std::pair<int, Ref<Texture>>> textures_;
    std::vector<std::shared_ptr<Object>> keepAlive_;  // textures a data file loaded
    int renderQueue_ = RENDER_QUEUE_FROM_SHADER;
};

}  // namespace engine
