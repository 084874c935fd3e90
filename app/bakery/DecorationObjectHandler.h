#pragma once
#include <vector>

#include "app/bakery/CategoryList.h"
#include "app/bakery/SubUiContainer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/routine/Routine.h"

namespace Bakery {

class DecorationPart;

// The object a sticker menu decorates: its slots, and the outline outside which a released
// sticker is thrown away.
class DecorationObjectHandler : public engine::Behaviour {
public:
    std::vector<engine::Ref<DecorationPart>> PartsList;
    // When set, throwing a sticker away plays the next step of handtutorialObject's hint.
    bool _isTutorialShown = false;
    engine::Ref<engine::GameObject> handtutorialObject;
    engine::Ref<engine::PolygonCollider2D> cakeCollider;

    // Every slot of `category` gets the sticker's object picture (loaded by catalogue name).
    virtual void UpdatePart(SubUiContainer partInfo, CategoryList category);
    // Loads the picture and hands it to the slot; a name with no asset hands none.
    virtual engine::Routine UpdateSprite(engine::Ref<DecorationPart> partsInstance, SubUiContainer partInfo);
};

}  // namespace Bakery
