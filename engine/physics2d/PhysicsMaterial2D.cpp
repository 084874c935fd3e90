/*
 * Holds a 2D surface's friction and bounciness and loads them from JSON files. LoadMaterial goes
 * through the same setters as other callers, so file values are clamped at 0 too. Any failure
 * fills the error text and returns null, never a half-filled material.
 */
#include "engine/physics2d/PhysicsMaterial2D.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/data/AssetLoaders.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void PhysicsMaterial2D::SetFriction(float value) {
    friction_ = value < 0 ? 0 : value;
    // Goes up on every call, even with an equal value, so a holder can spot a possible change by
    // comparing versions.
    ++version_;
}

void PhysicsMaterial2D::SetBounciness(float value) {
    bounciness_ = value < 0 ? 0 : value;
    ++version_;
}

ENGINE_REFLECT(PhysicsMaterial2D, "engine.PhysicsMaterial2D") {
    type.Property("friction", &PhysicsMaterial2D::friction, &PhysicsMaterial2D::SetFriction);
    type.Property("bounciness", &PhysicsMaterial2D::bounciness, &PhysicsMaterial2D::SetBounciness);
}

namespace {
std::shared_ptr<Object> LoadMaterial(const std::string& path, const std::string&, std::string& error) {
    std::ifstream in(data::AssetLoaders::FullPath(path), std::ios::binary);
    if (!in) {
        error = "cannot read physics material " + path;
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns exceptions off; bad text yields a discarded value, caught below.
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "physics material " + path + " is not a JSON object";
        return nullptr;
    }
    // The file name without its extension names the material: "ice.physicsMaterial2D" becomes
    // "ice".
    auto material = std::make_shared<PhysicsMaterial2D>(std::filesystem::path(path).stem().string());
    for (auto& [key, value] : json.items()) {
        // Checked before the key, so an unknown field holding text is reported as not a number.
        if (!value.is_number()) {
            error = "physics material " + path + ": \"" + key + "\" is not a number";
            return nullptr;
        }
        if (key == "friction") {
            material->SetFriction(value.get<float>());
        } else if (key == "bounciness") {
            material->SetBounciness(value.get<float>());
        } else {
            error = "physics material " + path + ": unknown field \"" + key + "\"";
            return nullptr;
        }
    }
    return material;
}

// The comma expression runs both registrations during static initialisation and then yields true.
const bool registered = (data::AssetLoaders::Register(typeid(PhysicsMaterial2D), &LoadMaterial),
                         data::AssetLoaders::RegisterExtension(".physicsMaterial2D", &LoadMaterial), true);
}  // namespace

}  // namespace engine
