#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectContainer.h"

namespace engine::data {

// A template file loaded as a dormant object tree: its objects never run lifecycle hooks and
// are cloned by Instantiate. The root is named after the file stem.
class TemplateAsset : public Object {
public:
    TemplateAsset() : container_(std::make_unique<ObjectContainer>(true)) {}
    GameObject& root() const { return *root_; }
    ObjectContainer& container() { return *container_; }
    void SetRoot(GameObject& root) { root_ = &root; }
    // Assets the template's fields refer to, kept alive with it.
    std::vector<std::shared_ptr<Object>> dependencies;

private:
    std::unique_ptr<ObjectContainer> container_;
    GameObject* root_ = nullptr;
};

}  // namespace engine::data
