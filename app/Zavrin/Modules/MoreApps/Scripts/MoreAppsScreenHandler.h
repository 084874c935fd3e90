#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace YolBase::MainApp::Modules::MoreApps::Scripts {

// The more-apps screen's layout: the play button becomes a square in the free width beside
// the icon panel, computed once at start in the canvas's units.
class MoreAppsScreenHandler : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> canvas;
    engine::Ref<engine::RectTransform> moreAppsPanel;
    engine::Ref<engine::RectTransform> playButton;

    void Start() override;
    void GoToHomeScreen();

    struct Layout {
        float side = 0.0f;
        float x = 0.0f;
    };
    // Canvas W x H, panel at anchored x X with width P.
    static Layout ComputeLayout(float W, float H, float X, float P);
};

}  // namespace YolBase::MainApp::Modules::MoreApps::Scripts
