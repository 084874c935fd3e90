#pragma once
#include "engine/core/Object.h"

namespace Zavrin::Modules::Ads::Scripts {

// An ads data asset with no fields; nothing reads it. Kept so ads data files can name it.
class AdsPreferencesSO : public engine::Object {};

}  // namespace Zavrin::Modules::Ads::Scripts
