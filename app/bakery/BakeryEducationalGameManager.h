#pragma once
#include <vector>

#include "app/bakery/CakePaintStep.h"
#include "app/bakery/Childs.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Bakery {

// The order step: a panda and a dog each order one of four cakes (two different ones); the child
// picks, colours and boxes them. Indexes into the sprite arrays and box parents are checked: one
// outside raises engine::ArgumentOutOfRangeError (logged by the entry point) and changes nothing.
class BakeryEducationalGameManager : public CakePaintStep {
public:
    static constexpr int CAKE_COUNT = 4;
    static inline int PandaCakeIndex = 0;
    static inline int DogCakeIndex = 0;

    std::vector<engine::Ref<engine::Transform>> PandaCakeList;
    std::vector<engine::Ref<engine::Transform>> DogCakeList;
    // Per cake index: the colouring picture and the spatula picture.
    std::vector<engine::Ref<engine::Sprite>> CakeSprites;
    std::vector<engine::Ref<engine::Sprite>> SpatulaSprites;
    std::vector<Childs> ParentsListForEnableChildAsPerPandaIndex;
    std::vector<Childs> ParentsListForEnableChildAsPerDogIndex;
    engine::Event<> CorrectSelectionOfPandasCake;
    engine::Event<> IncorrectSelectionOfPandasCake;
    engine::Event<> CorrectSelectionOfDogsCake;
    engine::Event<> IncorrectSelectionOfDogsCake;

    // Logs "Started Setting Sprites"; the ordered cakes by sibling index, then the Childs records
    // by array position.
    void InitializeCake();
    // Panda in [0, 4), then the dog drawn again until it differs; logs "<panda> & <dog>".
    void RandomizedCakeIndex();
    void PandasCakeSelection(int index);
    void DogsCakeSelection(int index);
    void ResetTranformPositions(engine::Transform& transform);
    void SetPandaSelectedCakeColoringSprite(engine::SpriteRenderer& renderer);
    void SetDogSelectedCakeColoringSprite(engine::SpriteRenderer& renderer);
    void SetPandaSelectedCakeSpatulaSprite(engine::SpriteRenderer& renderer);
    void SetDogSelectedCakeSpatulaSprite(engine::SpriteRenderer& renderer);
    // Child i of `parent` is active exactly when i is the ordered cake's index.
    void EnablePandasBoxInsideParent(engine::Transform& parent);
    void EnableDogsBoxInsideParent(engine::Transform& parent);

    void set_PandaCakeIndex(int value) { PandaCakeIndex = value; }
    void set_DogCakeIndex(int value) { DogCakeIndex = value; }
};

}  // namespace Bakery
