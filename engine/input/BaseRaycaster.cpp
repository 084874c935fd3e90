#include "engine/input/BaseRaycaster.h"

#include <algorithm>

#include "engine/base/Statics.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
// Every raycaster alive; whether it takes part is read at query time, so subclasses need not
// chain OnEnable/OnDisable.
std::vector<BaseRaycaster*>& All() {
    static std::vector<BaseRaycaster*> list;
    return list;
}
}  // namespace

BaseRaycaster::BaseRaycaster() {
    All().push_back(this);
}

BaseRaycaster::~BaseRaycaster() {
    auto& list = All();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<BaseRaycaster*> BaseRaycaster::active() {
    std::vector<BaseRaycaster*> result;
    for (BaseRaycaster* raycaster : All()) {
        if (raycaster->awoken() && raycaster->isActiveAndEnabled()) result.push_back(raycaster);
    }
    return result;
}

}  // namespace engine

ENGINE_REFLECT(engine::BaseRaycaster, "engine.BaseRaycaster") {
    type.Base<engine::Behaviour>();
}
