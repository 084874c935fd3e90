#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

namespace MainApp::Scripts::SelectionScene {

// One fixed store-link button of the selection screen. Only the store link of this platform is
// used; the other platforms' sprites and links are carried for the data's sake.
struct MoreAppsLinkData {
    engine::Ref<engine::Button> MoreAppButton;
    bool ChangeSprite = false;
    engine::Ref<engine::Sprite> DefaultSprite;
    std::string GPStoreLink;
    engine::Ref<engine::Sprite> IOSSprite;
    std::string IOSStoreLink;
    engine::Ref<engine::Sprite> AmazonSprite;
    std::string AmazonStoreLink;
};

// Wires store-link buttons. A child must never leave the app for a store page unasked, so every
// link opens only after an adult passes the parental gate.
class MoreAppLinksHandler : public engine::Behaviour {
public:
    std::vector<MoreAppsLinkData> _moreAppsLinks;

    void Start() override;
};

}  // namespace MainApp::Scripts::SelectionScene
