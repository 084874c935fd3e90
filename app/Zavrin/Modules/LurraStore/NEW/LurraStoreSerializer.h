#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace Zavrin::Modules::LurraStore::NEW {

// Development aid: reads a store catalogue and logs its first tile.
class LurraStoreSerializer : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> content;  // not read

    void Deserialize(const std::string& json);
};

}  // namespace Zavrin::Modules::LurraStore::NEW
