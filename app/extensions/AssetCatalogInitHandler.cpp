/*
 * Begins the asset catalogue's listing as soon as this component is created, through a static call
 * that needs no front object beforehand.
 */
#include "app/extensions/AssetCatalogInitHandler.h"

#include "app/extensions/AssetCatalogHelper.h"
#include "engine/reflect/TypeRegistry.h"

namespace NEL::AssetCatalogHelper {

void AssetCatalogInitHandler::Awake() {
    AssetCatalogHelper::Init(AssetCatalogHelper::AppLabelTable());
}

ENGINE_REFLECT(AssetCatalogInitHandler, "NEL.AssetCatalogHelper.AssetCatalogInitHandler") {
    type.Base<engine::Behaviour>();
}

}  // namespace NEL::AssetCatalogHelper
