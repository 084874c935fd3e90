#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/ObjectContainer.h"
#include "engine/reflect/Codec.h"

namespace engine::data {

// Copies an object tree into a dormant container through the type registry: structure,
// names, tags, layers, active flags, transforms and every data-settable field and scene-bound
// listener. References inside the tree are remapped to the clones once the whole tree exists.
class Cloner {
public:
    // Returns the clone's root; nothing wakes. `context` collects original -> clone pairs.
    static GameObject& CloneTree(const GameObject& original, ObjectContainer& into, reflect::CloneContext& context);
    // Moves a dormant tree from `from` into `to` at its root (still dormant).
    static void MoveTree(GameObject& root, ObjectContainer& from, ObjectContainer& to);
};

}  // namespace engine::data
