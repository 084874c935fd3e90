/*
 * Holds a shader, its property values and its textures, and loads all of these from JSON files.
 * Plain values live in a ShaderProperties block, while textures sit in a separate list of
 * references, so that CollectProperties() can check at draw time which are still usable.
 * LoadFile() builds on a default material, validates each section as it applies it, and gives up
 * at the first error. A static initialiser registers that loader with AssetLoaders.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/data/AssetLoaders.h"
#include "engine/math/ColorUtility.h"
#include "engine/platform/Files.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/Texture.h"

namespace engine {

// The id is looked up by name once, on first use, and then reused for each call.
int Material::MAIN_COLOR_ID() {
    static const int id = PropertyToID("_Color");
    return id;
}
int Material::MAIN_TEXTURE_ID() {
    static const int id = PropertyToID("_MainTex");
    return id;
}

Material::Material() : Material(std::string(ShaderRegistry::DEFAULT_SHADER)) {}

Material::Material(const std::string& shaderName) {
    SetShader(shaderName);
}

Material::Material(const ShaderAsset& shader) {
    SetShader(shader.shaderName());
}

// Object() is built fresh rather than copied. Both materials refer to the same textures, and
// sharing keepAlive_ keeps file-loaded textures alive even if the original material goes first.
Material::Material(const Material& other)
    : Object(),
      blendMode(other.blendMode),
      cullMode(other.cullMode),
      shader_(other.shader_),
      shaderName_(other.shaderName_),
      values_(other.values_),
      textures_(other.textures_),
      keepAlive_(other.keepAlive_),
      renderQueue_(other.renderQueue_) {
    name = other.name + " (Instance)";
}

// shader_ points at the registry's shader and is not owned. shaderName_ keeps the name as
// requested, so it can differ from shader_->name when the registry falls back to its default.
void Material::SetShader(const std::string& shaderName) {
    shaderName_ = shaderName;
    shader_ = &ShaderRegistry::Get(shaderName);
}

// Each id has at most one entry: a new texture replaces the old one in place, and null erases the
// entry. The loop must return straight after the erase, because that invalidates the iterator.
void Material::SetTexture(int id, Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->first == id) {
            if (texture)
                it->second = Ref<Texture>(texture);
            else
                textures_.erase(it);
            return;
        }
    }
    if (texture) textures_.emplace_back(id, Ref<Texture>(texture));
}

Texture* Material::GetTexture(int id) const {
    for (const auto& [textureId, texture] : textures_) {
        if (textureId == id) return texture.get();
    }
    return nullptr;
}

// A texture entry whose texture has been destroyed counts as not set, because GetTexture() then
// returns null.
bool Material::HasProperty(int id) const {
    return values_.Has(id) || GetTexture(id) != nullptr;
}

// An explicit queue wins. Otherwise the name of the shader actually in use decides: 2000 is below
// TRANSPARENT_QUEUE_START (2500) and so draws in the opaque pass, while 3000 does not. Setting the
// queue to -1 returns to this choice.
int Material::renderQueue() const {
    if (renderQueue_ != RENDER_QUEUE_FROM_SHADER) return renderQueue_;
    const std::string& n = shader_->name;
    const bool opaque = n == "Standard" || n == "Lambert" || n == "Unlit/Texture" || n == "Unlit/Color";
    return opaque ? 2000 : 3000;
}

void Material::CollectProperties(ShaderProperties& out) const {
    // The assignment replaces whatever `out` held, so it must come before the textures are added.
    out = values_;
    for (const auto& [id, texture] : textures_) {
        if (Texture* live = texture.get()) {
            // A texture with an empty image is left out, so it reads as unset just like a
            // destroyed one.
            if (!live->image().Empty()) out.SetTexture(id, live->Binding());
        }
    }
}

// Built on first use and shared by reference, so changing it changes every draw that uses it. Code
// that needs its own values should copy it first.
Material& Material::defaultSpriteMaterial() {
    static std::unique_ptr<Material> material = [] {
        auto m = std::make_unique<Material>("Sprites/Default");
        m->name = "Sprites-Default";
        return m;
    }();
    return *material;
}

Material& Material::defaultMeshMaterial() {
    static std::unique_ptr<Material> material = [] {
        auto m = std::make_unique<Material>("Standard");
        m->name = "Default-Material";
        return m;
    }();
    return *material;
}

namespace {
// Names must match exactly, including case. `out` is written only on a match, so a failed parse
// leaves the caller's mode as it was.
bool ParseBlend(const std::string& text, BlendMode& out) {
    static const std::pair<const char*, BlendMode> modes[] = {{"Opaque", BlendMode::Opaque},
                                                              {"Alpha", BlendMode::Alpha},
                                                              {"Premultiplied", BlendMode::Premultiplied},
                                                              {"Additive", BlendMode::Additive},
                                                              {"Multiply", BlendMode::Multiply}};
    for (const auto& [name, mode] : modes) {
        if (text == name) {
            out = mode;
            return true;
        }
    }
    return false;
}

bool ReadColor(const nlohmann::json& v, Color& out) {
    if (v.is_string()) return ColorUtility::TryParseHtmlString(v.get<std::string>(), out);
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] gives opaque red (1, 0, 0, 1). Array numbers are taken
        // as they are, with no scaling from 0..255.
        float f[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            f[i] = v[i].get<float>();
        }
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    return false;
}
}  // namespace

std::shared_ptr<Material> Material::LoadFile(const std::string& path, std::string& error) {
    auto text = Files::ReadAllText(data::AssetLoaders::FullPath(path));
    if (!text) {
        error = "material file not found: " + path;
        return nullptr;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // is_object() test below rejects together with valid JSON of another kind.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        error = path + ": not a JSON object";
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    material->name = path;
    // Returning fail(...) sets the message and yields null, so the half-built material is released
    // and the caller never sees it.
    auto fail = [&](const std::string& key, const std::string& why) {
        error = path + ": \"" + key + "\": " + why;
        return nullptr;
    };
    auto section = [&](const char* key) -> const nlohmann::json* {
        if (!json.contains(key)) return nullptr;
        return &json[key];
    };
    // Keys are checked before any section is applied, so a misspelt one such as "color" is an
    // error instead of being silently ignored.
    for (const auto& [key, value] : json.items()) {
        static const char* const known[] = {"shader",   "colors", "floats", "ints",       "vectors",
                                            "textures", "blend",  "cull",   "renderQueue"};
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) return fail(key, "unknown key");
    }
    if (json.contains("shader")) {
        if (!json["shader"].is_string()) return fail("shader", "expected a shader name");
        const std::string shaderName = json["shader"].get<std::string>();
        // SetShader() would accept an unknown name and fall back to the default shader, so a
        // file's name is checked here to report the mistake.
        if (!ShaderRegistry::Find(shaderName)) return fail("shader", "unknown shader \"" + shaderName + "\"");
        material->SetShader(shaderName);
    }
    if (auto* colors = section("colors")) {
        if (!colors->is_object()) return fail("colors", "expected an object");
        for (const auto& [property, v] : colors->items()) {
            Color c;
            if (!ReadColor(v, c)) return fail("colors." + property, "expected \"#RRGGBBAA\" or [r, g, b, a]");
            material->SetColor(property, c);
        }
    }
    if (auto* floats = section("floats")) {
        if (!floats->is_object()) return fail("floats", "expected an object");
        for (const auto& [property, v] : floats->items()) {
            if (!v.is_number()) return fail("floats." + property, "expected a number");
            material->SetFloat(property, v.get<float>());
        }
    }
    if (auto* ints = section("ints")) {
        if (!ints->is_object()) return fail("ints", "expected an object");
        for (const auto& [property, v] : ints->items()) {
            // A number written as 4.0 is parsed as floating point and is rejected here; it has to
            // be written as 4.
            if (!v.is_number_integer()) return fail("ints." + property, "expected a whole number");
            material->SetInt(property, v.get<int>());
        }
    }
    if (auto* vectors = section("vectors")) {
        if (!vectors->is_object()) return fail("vectors", "expected an object");
        for (const auto& [property, v] : vectors->items()) {
            if (!v.is_array() || v.size() < 2 || v.size() > 4)
                return fail("vectors." + property, "expected [x, y, z, w]");
            // Components left out stay 0, so [0.1, 0.2] becomes (0.1, 0.2, 0, 0).
            float f[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) return fail("vectors." + property, "expected numbers");
                f[i] = v[i].get<float>();
            }
            material->SetVector(property, {f[0], f[1], f[2], f[3]});
        }
    }
    if (auto* textures = section("textures")) {
        if (!textures->is_object()) return fail("textures", "expected an object");
        for (const auto& [property, v] : textures->items()) {
            if (!v.is_string()) return fail("textures." + property, "expected a texture path");
            std::string why;
            auto texture = data::AssetLoaders::Load(v.get<std::string>(), typeid(Texture), why);
            // The cast gives null both for a failed load and for an asset of another type. `why`
            // tells them apart: if the loader left it empty, the message is "not a texture".
            auto* typed = dynamic_cast<Texture*>(texture.get());
            if (!typed) return fail("textures." + property, why.empty() ? "not a texture" : why);
            material->SetTexture(property, typed);
            // SetTexture() takes no ownership, so without this the texture could be freed when the
            // local pointer goes out of scope.
            material->keepAlive_.push_back(texture);
        }
    }
    if (json.contains("blend")) {
        if (!json["blend"].is_string() ||
            !ParseBlend(json["blend"].get<std::string>(), material->blendMode)) {
            return fail("blend", "expected Opaque, Alpha, Premultiplied, Additive or Multiply");
        }
    }
    if (json.contains("cull")) {
        // A value that isn't a string becomes empty text, which matches no mode and ends in the
        // same error.
        const std::string c = json["cull"].is_string() ? json["cull"].get<std::string>() : "";
        if (c == "Off")
            material->cullMode = CullMode::Off;
        else if (c == "Back")
            material->cullMode = CullMode::Back;
        else if (c == "Front")
            material->cullMode = CullMode::Front;
        else
            return fail("cull", "expected Off, Back or Front");
    }
    if (json.contains("renderQueue")) {
        if (!json["renderQueue"].is_number_integer()) return fail("renderQueue", "expected a whole number");
        material->SetRenderQueue(json["renderQueue"].get<int>());
    }
    return material;
}

namespace {
// Initialising this constant runs the registration at program start. The same loader serves
// requests for the Material type and for ".mat" paths.
const bool registered = [] {
    auto loader = [](const std::string& path, const std::string&,
                     std::string& error) -> std::shared_ptr<Object> {
        return Material::LoadFile(path, error);
    };
    data::AssetLoaders::Register(typeid(Material), loader);
    data::AssetLoaders::RegisterExtension(".mat", loader);
    return true;
}();
}  // namespace

ENGINE_REFLECT(Material, "engine.Material") {}

}  // namespace engine
