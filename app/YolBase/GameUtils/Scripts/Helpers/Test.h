#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// A development component: asks for an alternate app icon. The platform call does not exist
// here, so the request is only logged.
class Test : public engine::Behaviour {
public:
    void SwitchIcon(std::string iconName);
};
