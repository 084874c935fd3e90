/*
 * Registers the abstract banner viewer as an engine::Behaviour; derived viewers supply the banner
 * operations.
 */
#include "app/Zavrin/Modules/Ads/Scripts/BannerAdViewer.h"

#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Modules::Ads::Scripts {

ENGINE_REFLECT(BannerAdViewer, "Zavrin.Modules.Ads.Scripts.BannerAdViewer") {
    type.Base<engine::Behaviour>();
}

}  // namespace Zavrin::Modules::Ads::Scripts
