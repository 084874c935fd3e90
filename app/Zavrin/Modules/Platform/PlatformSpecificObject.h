#pragma once
#include "engine/core/Behaviour.h"

namespace Zavrin::Modules::Utils {

// An object shown only on the stores it is meant for; this build is the Google store's.
class PlatformSpecificObject : public engine::Behaviour {
public:
    bool showOnAndroid = false;
    bool showOnIOS = false;
    bool showOnAmazon = false;

    void Awake() override;
    void UpdateState();
};

}  // namespace Zavrin::Modules::Utils
