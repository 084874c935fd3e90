#pragma once
#include <string>

#include "app/Zavrin/Modules/Platform/Platform.h"
#include "engine/core/Behaviour.h"

namespace Zavrin::Modules::LurraStore {

// The links of one hand-authored store tile.
class LurraStoreAppDataOLD : public engine::Behaviour {
public:
    std::string imageURL;
    PlatformSpecificURL platformSpecificURL;
};

}  // namespace Zavrin::Modules::LurraStore
