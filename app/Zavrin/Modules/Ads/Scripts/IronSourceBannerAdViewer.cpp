/*
 * Registers the do-nothing banner viewer with BannerAdViewer as its base, adding no fields or
 * methods.
 */
#include "app/Zavrin/Modules/Ads/Scripts/IronSourceBannerAdViewer.h"

#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Modules::Ads::Scripts {

ENGINE_REFLECT(IronSourceBannerAdViewer, "Zavrin.Modules.Ads.Scripts.IronSourceBannerAdViewer") {
    type.Base<BannerAdViewer>();
}

}  // namespace Zavrin::Modules::Ads::Scripts
