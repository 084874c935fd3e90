/*
 * Sizes and places the play button in the width that the icon panel leaves free, and handles the
 * way back to the home scene. Start reads the rectangles once and leaves the arithmetic to
 * ComputeLayout, which touches no scene object.
 */
#include "app/Zavrin/Modules/MoreApps/Scripts/MoreAppsScreenHandler.h"

#include "app/Zavrin/PluginManager.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace YolBase::MainApp::Modules::MoreApps::Scripts {

MoreAppsScreenHandler::Layout MoreAppsScreenHandler::ComputeLayout(float W, float H, float X, float P) {
    const float F = W - X - P;
    Layout layout;
    // F is the free width. With W 1920, H 1080, X 100 and P 300, F is 1520, so the side is half
    // the height, 540. With W 1000, H 800, X 50 and P 350, F is 600, not above H, so the side is
    // two thirds of it, 400.
    layout.side = H < F ? H * 0.5f : F * 2.0f / 3.0f;
    // Equals (X + P) / 2, half of the width that is not free; both examples above give 200.
    layout.x = (W - F) * 0.5f;
    return layout;
}

void MoreAppsScreenHandler::Start() {
    if (!canvas || !moreAppsPanel || !playButton) return;
    const float W = canvas->rect().width;
    const float H = canvas->rect().height;
    const float X = moreAppsPanel->anchoredPosition().x;
    const float P = moreAppsPanel->rect().width;
    engine::Log::Info(engine::Format("screen width: {0}, position: {1}, width: {2}", W, X, P));
    const Layout layout = ComputeLayout(W, H, X, P);
    playButton->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, layout.side);
    playButton->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, layout.side);
    playButton->SetAnchoredPosition({layout.x, 0.0f});
}

void MoreAppsScreenHandler::GoToHomeScreen() {
    PluginManager* hub = PluginManager::Instance();
    if (!hub) return;
    hub->PlaySound(Zavrin::Modules::AudioHandler::CommonSound::ButtonClick);
    hub->SwitchScene(GameScenes::HomeScene);
}

ENGINE_REFLECT(MoreAppsScreenHandler, "YolBase.MainApp.Modules.MoreApps.Scripts.MoreAppsScreenHandler") {
    using T = MoreAppsScreenHandler;
    type.Base<engine::Behaviour>();
    type.Field("canvas", &T::canvas);
    type.Field("moreAppsPanel", &T::moreAppsPanel);
    type.Field("playButton", &T::playButton);
    type.Method("GoToHomeScreen", &T::GoToHomeScreen);
}

}  // namespace YolBase::MainApp::Modules::MoreApps::Scripts
