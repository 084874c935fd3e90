#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class GameObject;

// Owns game objects: a scene, or the dormant tree of a template asset. Root order is kept
// for hierarchy-ordered searches.
class ObjectContainer {
public:
    explicit ObjectContainer(bool dormant) : dormant_(dormant) {}
    virtual ~ObjectContainer();
    ObjectContainer(const ObjectContainer&) = delete;
    ObjectContainer& operator=(const ObjectContainer&) = delete;

    // Objects of a dormant container never run lifecycle hooks (templates).
    bool dormant() const { return dormant_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return owned_.size(); }

    // Creates an object owned here, at the root.
    GameObject& CreateObject(const std::string& name);

    // Engine side: ownership moves between containers (scene loads, DontDestroyOnLoad, reparenting).
    // Takes ownership of an object that another container released.
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void AddRoot(GameObject* object, int index = -1);
    void RemoveRoot(GameObject* object);

private:
    bool dormant_;
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
