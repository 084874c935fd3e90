#pragma once
#include <memory>
#include <vector>

#include "app/extensions/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Sprite;
class Transform;
}  // namespace engine

namespace YolBase::MainApp::Modules::MoreApps::Scripts {

// The home screen's scrolling icon strip: hidden until the more-apps list is ready, then
// filled once; it keeps waiting while its screen is open.
class MoreAppsScrollHandler : public NEL::GameUtils::SingletonComponent<MoreAppsScrollHandler> {
public:
    engine::Ref<engine::GameObject> moreAppPanel;
    engine::Ref<engine::GameObject> moreAppTemplate;
    engine::Ref<engine::Transform> contentTransform;
    bool isMoreAppsReady = false;

    void Start() override;

private:
    engine::Routine Fill();
    std::vector<std::shared_ptr<engine::Sprite>> _sprites;
};

}  // namespace YolBase::MainApp::Modules::MoreApps::Scripts
