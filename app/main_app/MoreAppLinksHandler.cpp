/*
 * Goes once through the configured links at start, sets each button's picture if asked to, and
 * attaches a click listener. A click goes to the hub's parental gate, and the page opens from the
 * gate's callback; without a hub the click does nothing.
 */
#include "app/main_app/MoreAppLinksHandler.h"

#include "app/Zavrin/PluginManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace MainApp::Scripts::SelectionScene {

void MoreAppLinksHandler::Start() {
    for (const MoreAppsLinkData& link : _moreAppsLinks) {
        // One entry without a button is logged and skipped, so the links after it are still wired.
        if (!link.MoreAppButton) {
            engine::Log::Error("MoreAppLinksHandler: a store link (" + link.GPStoreLink + ") has no button.");
            continue;
        }
        // With ChangeSprite off, the button keeps the picture it has in the scene.
        if (link.ChangeSprite) {
            if (auto* image = link.MoreAppButton->GetComponent<engine::ui::Image>())
                image->SetSprite(link.DefaultSprite.get());
        }
        // The link is copied into the listener and again into the gate's callback, so neither
        // depends on the list entry still being there when it runs.
        std::string url = link.GPStoreLink;
        link.MoreAppButton->onClick.AddListener(*this, [url] {
            if (auto* hub = PluginManager::Instance())
                hub->ShowParentalGate([url] { engine::Application::OpenURL(url); });
        });
    }
}

}  // namespace MainApp::Scripts::SelectionScene

ENGINE_REFLECT(MainApp::Scripts::SelectionScene::MoreAppsLinkData,
               "MainApp.Scripts.SelectionScene.MoreAppsLinkData") {
    using T = MainApp::Scripts::SelectionScene::MoreAppsLinkData;
    type.Field("MoreAppButton", &T::MoreAppButton);
    type.Field("ChangeSprite", &T::ChangeSprite);
    type.Field("DefaultSprite", &T::DefaultSprite);
    type.Field("GPStoreLink", &T::GPStoreLink);
    // These four fields are registered so that scene data can fill them; Start does not read them.
    type.Field("IOSSprite", &T::IOSSprite);
    type.Field("IOSStoreLink", &T::IOSStoreLink);
    type.Field("AmazonSprite", &T::AmazonSprite);
    type.Field("AmazonStoreLink", &T::AmazonStoreLink);
}

ENGINE_REFLECT(MainApp::Scripts::SelectionScene::MoreAppLinksHandler,
               "MainApp.Scripts.SelectionScene.MoreAppLinksHandler") {
    using T = MainApp::Scripts::SelectionScene::MoreAppLinksHandler;
    type.Base<engine::Behaviour>();
    type.Field("_moreAppsLinks", &T::_moreAppsLinks);
}
