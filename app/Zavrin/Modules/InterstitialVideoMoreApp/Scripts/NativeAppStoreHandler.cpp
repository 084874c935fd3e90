/*
 * Passes a store link to the platform only when the current cross-promotion settings accept it; a
 * refused link is logged and dropped, and the caller gets no result in either case.
 */
#include "app/Zavrin/Modules/InterstitialVideoMoreApp/Scripts/NativeAppStoreHandler.h"

#include "app/Zavrin/Modules/CrossPromotion/CrossPromotionSettings.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"

namespace Yol::NativeAppsStore {

void NativeAppStoreHandler::OpenApp(const std::string&, const std::string&, const std::string& storeLink) {
    if (!Zavrin::Modules::CrossPromotion::CrossPromotionSettings::Current().MayOpen(storeLink)) {
        engine::Log::Error("Store link refused: " + storeLink);
        return;
    }
    engine::Application::OpenURL(storeLink);
}

}  // namespace Yol::NativeAppsStore
