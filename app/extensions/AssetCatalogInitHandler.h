#pragma once
#include "engine/core/Behaviour.h"

namespace NEL::AssetCatalogHelper {

// Put in the first scene: when created it initialises the catalogue front with the app's label
// table, so the locations are listed while the splash plays.
class AssetCatalogInitHandler : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace NEL::AssetCatalogHelper
