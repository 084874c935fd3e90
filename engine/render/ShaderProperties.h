#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Image.h"
#include "engine/render/Sampler.h"

namespace engine {

// The one function that turns a property name ("_MainTex") into its id. Ids are stable for the
// whole run and the same on every thread.
int PropertyToID(const std::string& name);
// The name an id was made from; empty for an id never handed out.
std::string PropertyName(int id);

// A texture as a shader sees it. The image is owned elsewhere (a texture, a render target) and must
// outlive every draw that uses this binding.
struct TextureBinding {
    const Image* image = nullptr;
    SamplerState sampler;
};

// Shader inputs by property id: colours, floats, ints, vectors and textures. A plain value: copying
// it copies the values, not the images the textures point at. Lookups are a short linear scan,
// cheap enough to do per fragment for the handful of properties a material has.
class ShaderProperties {
public:
    void SetColor(int id, Color value) { Set(id, value); }
    void SetFloat(int id, float value) { Set(id, value); }
    void SetInt(int id, int value) { Set(id, value); }
    void SetVector(int id, Vector4 value) { Set(id, value); }
    void SetTexture(int id, TextureBinding value) { Set(id, value); }
    void Remove(int id);
    void Clear() { entries.clear(); }

    bool Has(int id) const { return Find(id) != nullptr; }
    // Each getter converts where it makes sense (an int read as a float, a colour as a vector) and
    // returns `fallback` when the property is absent or of another kind.
    Color GetColor(int id, Color fallback = {1.0f, 1.0f, 1.0f, 1.0f}) const;
    float GetFloat(int id, float fallback = 0.0f) const;
    int GetInt(int id, int fallback = 0) const;
    Vector4 GetVector(int id, Vector4 fallback = {0.0f, 0.0f, 0.0f, 0.0f}) const;
    // Null when absent or when the binding has no image.
    const TextureBinding* GetTexture(int id) const;
    // Samples the texture at uv; an absent texture reads white (the unset-texture colour).
    Color SampleTexture(int id, Vector2 uv, float lod = 0.0f) const;

    size_t Count() const { return entries.size(); }

    using Value = std::variant<Color, float, int, Vector4, TextureBinding>;

private:
    struct Entry {
        int id;
        Value value;
    };
    void Set(int id, Value value);
    const Value* Find(int id) const;

    std::vector<Entry> entries;
};

}  // namespace engine
