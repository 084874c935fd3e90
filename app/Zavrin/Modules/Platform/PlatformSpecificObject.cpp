/*
 * Applies the Android flag to the object's active state on waking, and registers the component and
 * the store types for reflection. Calling UpdateState again after changing the flag brings the
 * object into line.
 */
#include "app/Zavrin/Modules/Platform/PlatformSpecificObject.h"

#include "app/Zavrin/Modules/Platform/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Modules {

ENGINE_REFLECT_ENUM(PlatformType, "Zavrin.Modules.PlatformType", {{"Google", 0}, {"Apple", 1}, {"Amazon", 2}, {"Unknown", 3}});

ENGINE_REFLECT(PlatformSpecificURL, "Zavrin.Modules.PlatformSpecificURL") {
    type.Field("googlePlayURL", &PlatformSpecificURL::googlePlayURL);
    type.Field("appleAppStoreURL", &PlatformSpecificURL::appleAppStoreURL);
    type.Field("amazonAppStoreURL", &PlatformSpecificURL::amazonAppStoreURL);
}

}  // namespace Zavrin::Modules

namespace Zavrin::Modules::Utils {

void PlatformSpecificObject::Awake() { UpdateState(); }

// Only the Android flag decides: with showOnAndroid false and showOnIOS true the object is hidden.
// A true flag also switches on an object that was inactive when this is called.
void PlatformSpecificObject::UpdateState() { gameObject().SetActive(showOnAndroid); }

ENGINE_REFLECT(PlatformSpecificObject, "Zavrin.Modules.Utils.PlatformSpecificObject") {
    type.Base<engine::Behaviour>();
    type.Field("showOnAndroid", &PlatformSpecificObject::showOnAndroid);
    type.Field("showOnIOS", &PlatformSpecificObject::showOnIOS);
    type.Field("showOnAmazon", &PlatformSpecificObject::showOnAmazon);
    type.Method("UpdateState", &PlatformSpecificObject::UpdateState);
}

}  // namespace Zavrin::Modules::Utils
