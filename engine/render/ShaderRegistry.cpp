/*
 * Keeps a process-wide map from name to heap-allocated Shader, filled with the built-ins when the
 * table is first used. The public calls lock one mutex for their lookup or insertion and may then
 * hand out an address that stays valid, since entries are never erased. A second set remembers
 * unknown names, so that Get can warn once for each.
 */
#include "engine/render/ShaderRegistry.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/render/BuiltinShaders.h"

namespace engine {

namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Shader>> shaders;
    std::set<std::string> warned;

    Table() {
        for (Shader& shader : BuiltinShaders::All()) Put(std::move(shader));
    }
    // Caller holds the mutex (or is the constructor).
    Shader& Put(Shader shader) {
        // The name is read before the shader is moved from. An existing object is assigned over,
        // not reallocated, so addresses given out earlier show the new contents.
        auto& slot = shaders[shader.name];
        if (!slot) {
            slot = std::make_unique<Shader>(std::move(shader));
        } else {
            *slot = std::move(shader);
        }
        return *slot;
    }
};

Table& Shaders() {
    static Table table;
    return table;
}

}  // namespace

ENGINE_STATICS_RESET(ShaderRegistry) {
    Table& table = Shaders();
    std::lock_guard lock(table.mutex);
    // Shaders stay registered; only the warnings are forgotten, so an unknown name logs again.
    table.warned.clear();
}

const Shader& ShaderRegistry::Register(Shader shader) {
    Table& table = Shaders();
    std::lock_guard lock(table.mutex);
    return table.Put(std::move(shader));
}

const Shader* ShaderRegistry::Find(const std::string& name) {
    Table& table = Shaders();
    std::lock_guard lock(table.mutex);
    auto it = table.shaders.find(name);
    return it == table.shaders.end() ? nullptr : it->second.get();
}

const Shader& ShaderRegistry::Get(const std::string& name) {
    Table& table = Shaders();
    std::lock_guard lock(table.mutex);
    auto it = table.shaders.find(name);
    if (it != table.shaders.end()) return *it->second;
    if (table.warned.insert(name).second) {
        Log::Warning(Format("Shader \"{0}\" is not registered; drawing with {1}", name, DEFAULT_SHADER));
    }
    // The built-ins must include this name, since at() throws on a missing key.
    return *table.shaders.at(DEFAULT_SHADER);
}

std::vector<std::string> ShaderRegistry::Names() {
    Table& table = Shaders();
    std::lock_guard lock(table.mutex);
    std::vector<std::string> names;
    for (const auto& [name, shader] : table.shaders) names.push_back(name);
    return names;
}

}  // namespace engine
