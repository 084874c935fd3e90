/*
 * Fills an icon strip as soon as the more-apps list is ready, however long after Start that is.
 * Start hides the panel and launches Fill, which waits on the handler, then passes
 * MoreAppsStrip::Fill a click action that opens the store link and records an analytics event. The
 * loaded sprites are kept in _sprites, since the icons themselves get plain pointers.
 */
#include "app/Zavrin/Modules/MoreApps/Scripts/MoreAppsScrollHandler.h"

#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/MoreApps/MoreAppsHandler.h"
#include "app/Zavrin/Modules/MoreApps/Scripts/MoreAppsStrip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace YolBase::MainApp::Modules::MoreApps::Scripts {

using Zavrin::Modules::MoreApps::MoreAppsHandler;

void MoreAppsScrollHandler::Start() {
    if (moreAppPanel) moreAppPanel->SetActive(false);
    StartRoutine(Fill());
}

engine::Routine MoreAppsScrollHandler::Fill() {
    // Without a handler at this moment the routine ends for good and the panel stays hidden; only
    // a missing list is waited for.
    if (!MoreAppsHandler::Instance()) co_return;
    co_await engine::WaitUntil([] {
        MoreAppsHandler* handler = MoreAppsHandler::Instance();
        return handler && handler->CanShowMoreApps;
    });
    // GenerateMoreApps creates the list before it sets the flag, so this wait normally passes at
    // once.
    co_await engine::WaitUntil([] {
        MoreAppsHandler* handler = MoreAppsHandler::Instance();
        return handler && handler->GetMoreApps();
    });
    MoreAppsStrip::Fill(
        *this, moreAppTemplate.get(), contentTransform.get(), moreAppPanel.get(),
        [](const std::string& link) {
            MoreAppsStrip::OpenLink(link);
            Zavrin::Modules::Firebase::Analytics::AnalyticsHandler::LogEvent(
                Zavrin::Modules::Firebase::Analytics::AnalyticsEvents::MoreAppsFromStrip(link));
        },
        _sprites);
}

ENGINE_REFLECT(MoreAppsScrollHandler, "YolBase.MainApp.Modules.MoreApps.Scripts.MoreAppsScrollHandler") {
    using T = MoreAppsScrollHandler;
    type.Base<engine::Behaviour>();
    type.Field("moreAppPanel", &T::moreAppPanel);
    type.Field("moreAppTemplate", &T::moreAppTemplate);
    type.Field("contentTransform", &T::contentTransform);
    type.Field("isMoreAppsReady", &T::isMoreAppsReady);
}

}  // namespace YolBase::MainApp::Modules::MoreApps::Scripts
