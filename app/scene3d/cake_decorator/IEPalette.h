#pragma once
#include "app/scene3d/cake_decorator/IObject.h"
#include "engine/core/GameObject.h"
#include "engine/physics3d/MeshCollider.h"

namespace cakeMaker {

// The paged tool palette, as far as painting and the cake reset need it: which page shows
// (page 0 is the drawing page), where its buttons sit, and the current cake's parts.
class IEPalette : public IObject {
public:
    static inline engine::Ref<IEPalette> Instance;

    int curPalettePos = 0;
    engine::Ref<engine::Transform> contents;  // parent of the page's buttons
    engine::Ref<engine::MeshCollider> aboveCollider;
    engine::Ref<engine::GameObject> icingObj, mainIcingObj;
    engine::Ref<engine::GameObject> unicornIcingObj1, unicornIcingObj2, unicornIcingObj3, unicornIcingObj4,
        unicornIcingObj5, unicornIcingObj6, unicornIcingObj7;

    // The page shown; page 0 when there is no palette in the scene.
    static int CurrentPage() { return Instance ? Instance->curPalettePos : 0; }

    void Awake() override;
    // The palette background is a touch stop, not a draggable object.
    IObject* OnPointerDown(engine::PointerEventData&) override { return nullptr; }
    IObject* OnPointerUp(engine::PointerEventData&) override { return nullptr; }
    // Stores the new cake's parts and disables the above collider.
    void SetReference(engine::MeshCollider* above, engine::GameObject* icing, engine::GameObject* mainIcing);
    void SetReference(engine::MeshCollider* above, engine::GameObject* icing, engine::GameObject* mainIcing,
                      engine::GameObject* u1, engine::GameObject* u2, engine::GameObject* u3,
                      engine::GameObject* u4, engine::GameObject* u5, engine::GameObject* u6,
                      engine::GameObject* u7);
};

// The finale, as far as the per-frame pass needs it: once `finalSet` is on nothing moves.
class finalsceneManager : public engine::Behaviour {
public:
    static inline engine::Ref<finalsceneManager> instance;
    bool finalSet = false;

    static bool IsFinalSet() { return instance && instance->finalSet; }
    void Awake() override { instance = engine::Ref<finalsceneManager>(this); }
};

// A colour or shape button of the palette: `uniqueID` is its colour code or shape name,
// `commonID` "Color" or "Shape". Child 1 is its selection border.
class IOTapOnPalletteObj : public IObject {
public:
    std::string uniqueID;
    std::string commonID;
    bool selected = false;

    void SwitchingSprite();
    void SpriteSwitchOn();
    void SpriteSwitchOff();
    engine::Routine OnTap() override;

private:
    void SetBorder(bool shown);
};

// A button whose picture follows the brush colour, told the colour's name.
class IOTapOnSwitchColorPalObj : public IObject {
public:
    std::string colorName;

    void Start() override;
    void ChangeBrushSprite(const std::string& name);
};

}  // namespace cakeMaker
