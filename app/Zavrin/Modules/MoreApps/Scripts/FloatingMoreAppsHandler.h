#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Sprite;
class Transform;
}  // namespace engine

namespace YolBase::MainApp::Modules::MoreApps::Scripts {

// An icon strip that shows only when the more-apps list is ready at the moment it starts;
// otherwise (no list, or no handler) it logs "More apps not ready!" and stays hidden.
class FloatingMoreAppsHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> moreAppPanel;
    engine::Ref<engine::GameObject> moreAppTemplate;
    engine::Ref<engine::Transform> contentTransform;

    void Start() override;

private:
    engine::Routine Fill();
    std::vector<std::shared_ptr<engine::Sprite>> _sprites;
};

}  // namespace YolBase::MainApp::Modules::MoreApps::Scripts
