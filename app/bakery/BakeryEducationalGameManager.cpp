/*
 * Settles which cake the panda and the dog order and makes the scene agree with it.
 * RandomizedCakeIndex or the index setters have to run first, because the showing, checking,
 * sprite and box calls read the two indexes at the moment they are called; a later draw does not
 * update what is already shown. The indexes are class statics, so all instances share one order.
 * An index out of range is met in two ways: box calls and filled sprite lists throw, while the
 * cake lists and Childs records just end up with nothing active.
 */
#include "app/bakery/BakeryEducationalGameManager.h"

#include <string>

#include "app/bakery/CakeStepHelpers.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Statics.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Bakery {

namespace helpers = CakeStepHelpers;

// After a reset both orders are cake 0, so the two are sure to differ only once
// RandomizedCakeIndex has run.
ENGINE_STATICS_RESET(BakeryEducationalGameManager) {
    BakeryEducationalGameManager::PandaCakeIndex = 0;
    BakeryEducationalGameManager::DogCakeIndex = 0;
}

namespace {

// With 4 entries, 0 to 3 pass while -1 and 4 throw; with no entries every index throws. `what`
// only names the list in the message.
void CheckIndex(int index, size_t count, const char* what) {
    if (index < 0 || size_t(index) >= count) {
        throw engine::ArgumentOutOfRangeError(std::string("BakeryEducationalGameManager: index ") +
                                              std::to_string(index) + " is outside " + what + " (" +
                                              std::to_string(count) + " entries)");
    }
}

void ShowSpriteAt(engine::SpriteRenderer& renderer, const std::vector<engine::Ref<engine::Sprite>>& sprites,
                  int index, const char* what) {
    // An empty list counts as not filled in: the renderer keeps its picture and nothing is thrown.
    // A list that has entries but is too short does throw.
    if (sprites.empty()) return;
    CheckIndex(index, sprites.size(), what);
    renderer.SetSprite(sprites[size_t(index)].get());
}

void EnableChildAt(engine::Transform& parent, int index) {
    // Checked before the loop, so a bad index throws while the children are still as they were. A
    // parent without children throws too, unlike an empty sprite list.
    CheckIndex(index, size_t(parent.childCount()), "the box parent's children");
    for (int i = 0; i < parent.childCount(); ++i) parent.GetChild(i).gameObject().SetActive(i == index);
}

// Compares the position in the array, not the sibling index, so the order in which the data lists
// the children matters. A dead entry is skipped but keeps its place: with index 2 and entry 1
// gone, entry 2 is still the one shown.
void EnableByArrayPosition(const std::vector<Childs>& records, int index) {
    for (const Childs& record : records) {
        for (size_t j = 0; j < record.childs.size(); ++j) {
            if (engine::Transform* child = record.childs[j].get())
                child->gameObject().SetActive(int(j) == index);
        }
    }
}

}  // namespace

void BakeryEducationalGameManager::InitializeCake() {
    engine::Log::Info("Started Setting Sprites");
    helpers::ShowBySiblingIndex(PandaCakeList, PandaCakeIndex);
    helpers::ShowBySiblingIndex(DogCakeList, DogCakeIndex);
    EnableByArrayPosition(ParentsListForEnableChildAsPerPandaIndex, PandaCakeIndex);
    EnableByArrayPosition(ParentsListForEnableChildAsPerDogIndex, DogCakeIndex);
}

void BakeryEducationalGameManager::RandomizedCakeIndex() {
    PandaCakeIndex = engine::Random::Range(0, CAKE_COUNT);
    do {
        // The upper bound is exclusive, so both draws give 0 to 3. If the panda got 2 and the dog
        // draws 2 and then 0, the loop ends at "2 & 0". It can end only because there are at least
        // two cakes; with CAKE_COUNT at 1 it would spin forever.
        DogCakeIndex = engine::Random::Range(0, CAKE_COUNT);
    } while (DogCakeIndex == PandaCakeIndex);
    engine::Log::Info(std::to_string(PandaCakeIndex) + " & " + std::to_string(DogCakeIndex));
}

// Only compares and raises one of the two events; the order itself is not changed, so after a
// wrong pick the child can be checked again against the same cake.
void BakeryEducationalGameManager::PandasCakeSelection(int index) {
    if (index == PandaCakeIndex)
        CorrectSelectionOfPandasCake.Invoke();
    else
        IncorrectSelectionOfPandasCake.Invoke();
}

void BakeryEducationalGameManager::DogsCakeSelection(int index) {
    if (index == DogCakeIndex)
        CorrectSelectionOfDogsCake.Invoke();
    else
        IncorrectSelectionOfDogsCake.Invoke();
}

void BakeryEducationalGameManager::ResetTranformPositions(engine::Transform& transform) {
    // Zero is relative to the parent, so the object goes to its parent's origin and keeps its
    // rotation and scale.
    transform.SetLocalPosition(engine::Vector3::zero);
}

void BakeryEducationalGameManager::SetPandaSelectedCakeColoringSprite(engine::SpriteRenderer& renderer) {
    ShowSpriteAt(renderer, CakeSprites, PandaCakeIndex, "CakeSprites");
}

void BakeryEducationalGameManager::SetDogSelectedCakeColoringSprite(engine::SpriteRenderer& renderer) {
    ShowSpriteAt(renderer, CakeSprites, DogCakeIndex, "CakeSprites");
}

void BakeryEducationalGameManager::SetPandaSelectedCakeSpatulaSprite(engine::SpriteRenderer& renderer) {
    ShowSpriteAt(renderer, SpatulaSprites, PandaCakeIndex, "SpatulaSprites");
}

void BakeryEducationalGameManager::SetDogSelectedCakeSpatulaSprite(engine::SpriteRenderer& renderer) {
    ShowSpriteAt(renderer, SpatulaSprites, DogCakeIndex, "SpatulaSprites");
}

void BakeryEducationalGameManager::EnablePandasBoxInsideParent(engine::Transform& parent) {
    EnableChildAt(parent, PandaCakeIndex);
}

void BakeryEducationalGameManager::EnableDogsBoxInsideParent(engine::Transform& parent) {
    EnableChildAt(parent, DogCakeIndex);
}

ENGINE_REFLECT(Childs, "Bakery.Childs") {
    type.Field("childs", &Childs::childs);
}

ENGINE_REFLECT(BakeryEducationalGameManager, "Bakery.BakeryEducationalGameManager") {
    using T = BakeryEducationalGameManager;
    type.Base<CakePaintStep>();
    type.Field("PandaCakeList", &T::PandaCakeList);
    type.Field("DogCakeList", &T::DogCakeList);
    type.Field("CakeSprites", &T::CakeSprites);
    type.Field("SpatulaSprites", &T::SpatulaSprites);
    type.Field("ParentsListForEnableChildAsPerPandaIndex", &T::ParentsListForEnableChildAsPerPandaIndex);
    type.Field("ParentsListForEnableChildAsPerDogIndex", &T::ParentsListForEnableChildAsPerDogIndex);
    type.Field("CorrectSelectionOfPandasCake", &T::CorrectSelectionOfPandasCake);
    type.Field("IncorrectSelectionOfPandasCake", &T::IncorrectSelectionOfPandasCake);
    type.Field("CorrectSelectionOfDogsCake", &T::CorrectSelectionOfDogsCake);
    type.Field("IncorrectSelectionOfDogsCake", &T::IncorrectSelectionOfDogsCake);
    type.Method("InitializeCake", &T::InitializeCake);
    type.Method("RandomizedCakeIndex", &T::RandomizedCakeIndex);
    type.Method("PandasCakeSelection", &T::PandasCakeSelection);
    type.Method("DogsCakeSelection", &T::DogsCakeSelection);
    type.Method("ResetTranformPositions", &T::ResetTranformPositions);
    type.Method("SetPandaSelectedCakeColoringSprite", &T::SetPandaSelectedCakeColoringSprite);
    type.Method("SetDogSelectedCakeColoringSprite", &T::SetDogSelectedCakeColoringSprite);
    type.Method("SetPandaSelectedCakeSpatulaSprite", &T::SetPandaSelectedCakeSpatulaSprite);
    type.Method("SetDogSelectedCakeSpatulaSprite", &T::SetDogSelectedCakeSpatulaSprite);
    type.Method("EnablePandasBoxInsideParent", &T::EnablePandasBoxInsideParent);
    type.Method("EnableDogsBoxInsideParent", &T::EnableDogsBoxInsideParent);
    // These setters write the statics without a range check or a test that the two differ; a bad
    // value shows up only when a later call uses it.
    type.Method("set_PandaCakeIndex", &T::set_PandaCakeIndex);
    type.Method("set_DogCakeIndex", &T::set_DogCakeIndex);
}

}  // namespace Bakery
