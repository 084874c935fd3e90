#pragma once
#include <string>
#include <vector>

#include <memory>

#include "engine/core/ObjectContainer.h"
#include "engine/core/Object.h"

namespace engine {

// A loaded scene: the objects of one scene file (or the persistent scene).
class Scene : public ObjectContainer {
public:
    Scene(std::string name, std::string path, int buildIndex);
    ~Scene() override;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // Position in the build list; -1 for scenes outside it (the persistent scene).
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    bool IsValid() const { return true; }
    int rootCount() const { return int(roots().size()); }
    std::vector<GameObject*> GetRootGameObjects() const { return roots(); }
    // Assets the scene file refers to, kept alive while the scene is loaded.
    std::vector<std::shared_ptr<Object>> keptAssets;

private:
    friend class SceneManager;
    friend class Runtime;
    std::string name_;
    std::string path_;
    int buildIndex_;
    bool loaded_ = false;
};

}  // namespace engine
