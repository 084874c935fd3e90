#pragma once
#include <string>
#include <vector>

#include "app/Zavrin/Modules/LurraStore/OLD/LurraStoreSerializableOLD.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace Zavrin::Modules::LurraStore {

// The older store's authoring tool: turns the tiles under `content` into JSON and rebuilds
// tiles from such a text. Nothing else in the app calls it.
class LurraStoreSerializerOLD : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> content;
    std::vector<LurraStoreItemSerializableOLD> _items;

    void Start() override;
    void PopulateItems();
    std::string Serialize();
    // A text that does not read is logged and changes nothing.
    void Deserialize(const std::string& data);
};

}  // namespace Zavrin::Modules::LurraStore
