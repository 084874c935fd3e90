#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/data/TemplateAsset.h"

namespace engine {
class Scene;
}

namespace engine::data {

// Reads scene and template files (JSON object trees, ARCHITECTURE's data format). A loader error
// names the file, the object path and the field, and loads nothing of that file.
class SceneLoader {
public:
    // Unknown fields: errors when strict (tests), warnings otherwise (the app).
    static inline bool strictFields = false;

    // Builds `scene` from the scene file at `path` (relative to the data folder), dormant, and
    // lists its roots in file order for waking. Returns false, having logged the error, when the
    // file is bad; then nothing of it is built.
    static bool LoadScene(Scene& scene, const std::string& path, std::vector<GameObject*>& roots);
    // Loads a template file as a dormant tree (no lifecycle), or nullptr with `error` set.
    static std::shared_ptr<TemplateAsset> LoadTemplate(const std::string& path, std::string& error);
    // Same, from JSON text already in memory; `name` names the root and appears in errors.
    static std::shared_ptr<TemplateAsset> LoadTemplateFromText(const std::string& text, const std::string& name,
                                                               std::string& error);
    // Builds the objects of a scene JSON document into `scene` (dormant); false with `error` set.
    static bool BuildScene(Scene& scene, const nlohmann::json& document, const std::string& fileName,
                           std::string& error, std::vector<GameObject*>& roots);

    // Installs the scene and template loaders into SceneManager and AssetLoaders.
    static void Install();
};

// Reads data/settings/project.json into ProjectSettings; logs and keeps defaults on errors.
bool LoadProjectSettings(const std::string& path);
// Reads data/build.json into SceneManager's build list.
bool LoadBuildList(const std::string& path);

}  // namespace engine::data
