/*
 * Makes AdsPreferencesSO known to the type registry under its full name, without fields.
 */
#include "app/Zavrin/Modules/Ads/Scripts/AdsPreferencesSO.h"

#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Modules::Ads::Scripts {

ENGINE_REFLECT(AdsPreferencesSO, "Zavrin.Modules.Ads.Scripts.AdsPreferencesSO") {}

}  // namespace Zavrin::Modules::Ads::Scripts
