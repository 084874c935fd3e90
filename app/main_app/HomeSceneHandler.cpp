/*
 * Runs the home screen: entering it sets the back-press context and hides the banner, and its two
 * buttons lead on through the hub. The hub, the ads handler and the curtain are looked up at the
 * moment of use and skipped when absent, so a click without them still sends its analytics event.
 */
#include "app/main_app/HomeSceneHandler.h"

#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingSceneHandler.h"
#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::MainApp::Scripts::HomeScene {

using Zavrin::Modules::AudioHandler::CommonSound;
using Zavrin::Modules::Firebase::Analytics::AnalyticsEvents;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;

void HomeSceneHandler::Start() {
    SystemBackHandler::SetCurrentScene(SystemBackHandler::Scenes::Home, nullptr);
    if (auto* ads = Zavrin::Modules::Ads::Scripts::AdsHandler::Instance()) ads->HideBannerAd();
}

void HomeSceneHandler::OnPlayButtonClick() {
    using Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler;
    // The curtain starts before the switch is requested, so that it covers the change of scene.
    if (auto* loading = LoadingSceneHandler::Instance())
        loading->StartLoading(Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType::DefaultTransition);
    if (auto* hub = PluginManager::Instance()) {
        hub->PlaySound(CommonSound::PlayButtonClick);
        hub->SwitchSceneAndWait(GameScenes::SelectionScene, true, nullptr, nullptr);
    }
    // Listeners run after the switch has been requested, and also when there is no hub.
    _onPlayButtonClick.Invoke();
    AnalyticsHandler::LogEvent(AnalyticsEvents::PlayButtonClicked());
}

void HomeSceneHandler::OnSettingsButtonClick() {
    if (auto* hub = PluginManager::Instance()) {
        hub->PlaySound(CommonSound::PlayButtonClick);
        // The gate calls back after the adult's answer, so the callback looks the hub up again
        // instead of holding a pointer from the time of the click.
        hub->ShowParentalGate([] {
            if (auto* h = PluginManager::Instance()) h->ShowSettings();
        });
    }
    AnalyticsHandler::LogEvent(AnalyticsEvents::SettingButtonClicked());
}

}  // namespace YolBase::MainApp::Scripts::HomeScene

ENGINE_REFLECT(YolBase::MainApp::Scripts::HomeScene::HomeSceneHandler,
               "YolBase.MainApp.Scripts.HomeScene.HomeSceneHandler") {
    using T = YolBase::MainApp::Scripts::HomeScene::HomeSceneHandler;
    type.Base<engine::Behaviour>();
    type.Field("_onPlayButtonClick", &T::_onPlayButtonClick);
    // The click methods are registered by name because this class adds no button listeners itself;
    // a renamed method must keep its string here.
    type.Method("OnPlayButtonClick", &T::OnPlayButtonClick);
    type.Method("OnSettingsButtonClick", &T::OnSettingsButtonClick);
}
