/*
 * Decides once, in Start, whether this strip appears at all: the panel is hidden first, and the
 * filling routine starts only if the handler already reports a list. MoreAppsStrip::Fill then
 * creates the icons and shows the panel again, while _sprites keeps the icon pictures alive for
 * this component.
 */
#include "app/Zavrin/Modules/MoreApps/Scripts/FloatingMoreAppsHandler.h"

#include "app/Zavrin/Modules/MoreApps/MoreAppsHandler.h"
#include "app/Zavrin/Modules/MoreApps/Scripts/MoreAppsStrip.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace YolBase::MainApp::Modules::MoreApps::Scripts {

using Zavrin::Modules::MoreApps::MoreAppsHandler;

void FloatingMoreAppsHandler::Start() {
    if (moreAppPanel) moreAppPanel->SetActive(false);
    MoreAppsHandler* handler = MoreAppsHandler::Instance();
    if (handler && handler->CanShowMoreApps) {
        StartRoutine(Fill());
    } else {
        engine::Log::Info("More apps not ready!");
    }
}

engine::Routine FloatingMoreAppsHandler::Fill() {
    // Start has just seen the flag set, but GenerateMoreApps can clear it again; the handler is
    // looked up anew at each test rather than kept across the wait.
    co_await engine::WaitUntil([] {
        MoreAppsHandler* handler = MoreAppsHandler::Instance();
        return handler && handler->CanShowMoreApps;
    });
    MoreAppsStrip::Fill(
        *this, moreAppTemplate.get(), contentTransform.get(), moreAppPanel.get(),
        [](const std::string& link) { MoreAppsStrip::OpenLink(link); }, _sprites);
}

ENGINE_REFLECT(FloatingMoreAppsHandler, "YolBase.MainApp.Modules.MoreApps.Scripts.FloatingMoreAppsHandler") {
    using T = FloatingMoreAppsHandler;
    type.Base<engine::Behaviour>();
    type.Field("moreAppPanel", &T::moreAppPanel);
    type.Field("moreAppTemplate", &T::moreAppTemplate);
    type.Field("contentTransform", &T::contentTransform);
}

}  // namespace YolBase::MainApp::Modules::MoreApps::Scripts
