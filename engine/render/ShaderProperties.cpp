/*
 * Turns property names into small integer ids and stores shader inputs under those ids. The name
 * table is one process-wide object guarded by a mutex, while a ShaderProperties is a plain vector
 * with no lock of its own. Setters go through Set, which keeps one entry per id; getters go
 * through Find and then pick or convert the type held in the variant.
 */
#include "engine/render/ShaderProperties.h"

#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

struct PropertyNames {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    // An id is an index into this vector, so it must grow in step with the map, and removing a
    // name would shift later ids.
    std::vector<std::string> names;
};

PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

}  // namespace

int PropertyToID(const std::string& name) {
    PropertyNames& table = Names();
    std::lock_guard lock(table.mutex);
    // The candidate id is the current count: with two names stored, a new third name gets 2. For a
    // known name try_emplace changes nothing and the old id comes back.
    auto [it, inserted] = table.ids.try_emplace(name, static_cast<int>(table.names.size()));
    if (inserted) table.names.push_back(name);
    return it->second;
}

std::string PropertyName(int id) {
    PropertyNames& table = Names();
    std::lock_guard lock(table.mutex);
    if (id < 0 || id >= static_cast<int>(table.names.size())) return {};
    return table.names[id];
}

void ShaderProperties::Set(int id, Value value) {
    for (Entry& entry : entries) {
        if (entry.id == id) {
            entry.value = std::move(value);
            return;
        }
    }
    entries.push_back({id, std::move(value)});
}

void ShaderProperties::Remove(int id) {
    std::erase_if(entries, [id](const Entry& entry) { return entry.id == id; });
}

// The pointer goes into the vector, so adding a new id, removing one or clearing can invalidate
// it.
const ShaderProperties::Value* ShaderProperties::Find(int id) const {
    for (const Entry& entry : entries) {
        if (entry.id == id) return &entry.value;
    }
    return nullptr;
}

Color ShaderProperties::GetColor(int id, Color fallback) const {
    const Value* value = Find(id);
    if (!value) return fallback;
    if (auto* c = std::get_if<Color>(value)) return *c;
    if (auto* v = std::get_if<Vector4>(value)) return {v->x, v->y, v->z, v->w};
    return fallback;
}

float ShaderProperties::GetFloat(int id, float fallback) const {
    const Value* value = Find(id);
    if (!value) return fallback;
    if (auto* f = std::get_if<float>(value)) return *f;
    if (auto* i = std::get_if<int>(value)) return static_cast<float>(*i);
    return fallback;
}

int ShaderProperties::GetInt(int id, int fallback) const {
    const Value* value = Find(id);
    if (!value) return fallback;
    if (auto* i = std::get_if<int>(value)) return *i;
    // The cast truncates toward zero: 2.9 reads as 2 and -2.9 as -2.
    if (auto* f = std::get_if<float>(value)) return static_cast<int>(*f);
    return fallback;
}

Vector4 ShaderProperties::GetVector(int id, Vector4 fallback) const {
    const Value* value = Find(id);
    if (!value) return fallback;
    if (auto* v = std::get_if<Vector4>(value)) return *v;
    if (auto* c = std::get_if<Color>(value)) return {c->r, c->g, c->b, c->a};
    return fallback;
}

const TextureBinding* ShaderProperties::GetTexture(int id) const {
    const Value* value = Find(id);
    if (!value) return nullptr;
    auto* t = std::get_if<TextureBinding>(value);
    return t && t->image ? t : nullptr;
}

Color ShaderProperties::SampleTexture(int id, Vector2 uv, float lod) const {
    const TextureBinding* texture = GetTexture(id);
    if (!texture) return {1.0f, 1.0f, 1.0f, 1.0f};
    return Sampler::Sample(*texture->image, uv, texture->sampler, lod);
}

}  // namespace engine
