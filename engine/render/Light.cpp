/*
 * Keeps the enabled lights as plain pointers in one shared list, oldest enabled first, so main()
 * just returns the front.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
std::vector<Light*>& List() {
    static std::vector<Light*> lights;
    return lights;
}
void Remove(Light* light) {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), light), list.end());
}
}  // namespace

ENGINE_STATICS_RESET(Light) {
    List().clear();
}

Light* Light::main() {
    return List().empty() ? nullptr : List().front();
}
Light::~Light() {
    // The list doesn't own its lights, so a destroyed one must leave it or main() could return a
    // dangling pointer.
    Remove(this);
}
void Light::OnEnable() {
    // Removing first prevents a double entry; a light enabled again goes to the back.
    Remove(this);
    List().push_back(this);
}
void Light::OnDisable() {
    Remove(this);
}

ENGINE_REFLECT_ENUM(LightType, "engine.LightType", {{"Directional", 0}});

ENGINE_REFLECT(Light, "engine.Light") {
    type.Base<Behaviour>();
    type.Field("type", &Light::type);
    type.Field("color", &Light::color);
    type.Field("intensity", &Light::intensity);
}

}  // namespace engine
