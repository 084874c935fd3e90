#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace Zavrin::Modules::LurraStore::NEW {

// The store panel of one scene: registers with the store handler when created (which starts
// the wait for the catalogue and builds the tiles into `content`) and unregisters when
// destroyed. Without a handler it stays as the scene left it.
class LurraStoreCanvas : public engine::Behaviour {
public:
    engine::Ref<engine::Button> showButton;
    engine::Ref<engine::Button> hideButton;
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::Transform> content;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Zavrin::Modules::LurraStore::NEW
