/*
 * Shows the chosen creams and plate of a layered cake and passes the icing and decoration objects
 * between steps through the sequence handler. The four choices are statics, so an index set
 * through one instance is what another instance's InitializeCake shows. SaveIcingObject puts an
 * object under the same key that LoadIcing takes from. Start has to run before a save or a load,
 * because it finds the handler they use.
 */
#include "app/bakery/FlowerCakeGameManager.h"

#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "app/bakery/CakeStepHelpers.h"
#include "engine/base/Statics.h"
#include "engine/reflect/TypeRegistry.h"

namespace Bakery {

namespace helpers = CakeStepHelpers;

// Statics outlive a single instance, so without this reset the last cake's choices would carry
// over; index 0 matches the initial values in the class.
ENGINE_STATICS_RESET(FlowerCakeGameManager) {
    FlowerCakeGameManager::CakeBottomCreamIndex = 0;
    FlowerCakeGameManager::CakeMiddleCreamIndex = 0;
    FlowerCakeGameManager::CakeTopCreamIndex = 0;
    FlowerCakeGameManager::CakePlateIndex = 0;
}

void FlowerCakeGameManager::Start() {
    gameSequenceHandler = helpers::FindSequenceHandler(*this);
    spriteRendererGroup = GetComponent<YolBase::GameUtils::Scripts::SpriteRendererGroup>();
}

void FlowerCakeGameManager::InitializeCake() {
    helpers::ShowBySiblingIndex(CakeBottomCreamList, CakeBottomCreamIndex);
    helpers::ShowBySiblingIndex(CakeMiddleCreamList, CakeMiddleCreamIndex);
    helpers::ShowBySiblingIndex(CakeTopCreamList, CakeTopCreamIndex);
    helpers::ShowBySiblingIndex(CakePlateList, CakePlateIndex);
}

// Places the object stored under the key below this transform, at zero position and unit scale. A
// failed take returns early and leaves the renderer group untouched.
void FlowerCakeGameManager::Take(const std::string& key) {
    if (!helpers::TakeObject(gameSequenceHandler.get(), key, transform(), engine::Vector3::zero,
                             engine::Vector3::one))
        return;
    // Runs after the take because the group collects renderers from its children, and the new
    // object is among them only now.
    if (auto* group = spriteRendererGroup.get()) group->PopulateSpriteRenderersWithChildren();
}

void FlowerCakeGameManager::LoadStickers() {
    Take(helpers::DECORATION_COMPLETED_KEY);
}

void FlowerCakeGameManager::LoadIcing() {
    Take(helpers::COMPLETED_ICING_KEY);
}

void FlowerCakeGameManager::SaveIcingObject() {
    helpers::PutObject(gameSequenceHandler.get(), helpers::COMPLETED_ICING_KEY, icingObject.get());
}

ENGINE_REFLECT(FlowerCakeGameManager, "Bakery.FlowerCakeGameManager") {
    using T = FlowerCakeGameManager;
    type.Base<CakePaintStep>();
    type.Field("CakeBottomCreamList", &T::CakeBottomCreamList);
    type.Field("CakeMiddleCreamList", &T::CakeMiddleCreamList);
    type.Field("CakeTopCreamList", &T::CakeTopCreamList);
    type.Field("CakePlateList", &T::CakePlateList);
    type.Field("icingObject", &T::icingObject);
    type.Method("InitializeCake", &T::InitializeCake);
    type.Method("LoadStickers", &T::LoadStickers);
    type.Method("LoadIcing", &T::LoadIcing);
    type.Method("SaveIcingObject", &T::SaveIcingObject);
    // The choices are static, so they are not registered as fields; reflected callers write them
    // through these instance setters.
    type.Method("set_CakeBottomCreamIndex", &T::set_CakeBottomCreamIndex);
    type.Method("set_CakeMiddleCreamIndex", &T::set_CakeMiddleCreamIndex);
    type.Method("set_CakeTopCreamIndex", &T::set_CakeTopCreamIndex);
    type.Method("set_CakePlateIndex", &T::set_CakePlateIndex);
}

}  // namespace Bakery
