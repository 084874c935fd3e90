/*
 * Feeds a JSON text to LurraStoreData::Parse and logs the string form of the first element of its
 * data list; when Parse returns nothing, no line is logged here and the call simply ends.
 */
#include "app/Zavrin/Modules/LurraStore/NEW/LurraStoreSerializer.h"

#include "app/Zavrin/Modules/LurraStore/NEW/LurraStoreData.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zavrin::Modules::LurraStore::NEW {

void LurraStoreSerializer::Deserialize(const std::string& json) {
    auto data = LurraStoreData::Parse(json);
    if (data) engine::Log::Info(data->data.front().ToString());
}

ENGINE_REFLECT(LurraStoreSerializer, "Zavrin.Modules.LurraStore.NEW.LurraStoreSerializer") {
    type.Base<engine::Behaviour>();
    type.Field("content", &LurraStoreSerializer::content);
    type.Method("Deserialize", &LurraStoreSerializer::Deserialize);
}

}  // namespace Zavrin::Modules::LurraStore::NEW
