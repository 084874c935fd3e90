/*
 * Keeps the palette and finale state that other code reads through static references, and handles
 * the palette's buttons. A tap on a colour or shape button passes from OnTap through
 * SwitchingSprite to IOScrollingObject, which receives both ids and the button itself. The buttons
 * that follow the brush colour register with the same object. Without an IOScrollingObject
 * instance, both kinds of button do nothing.
 */
#include "app/scene3d/cake_decorator/IEPalette.h"

#include "app/scene3d/cake_decorator/IOScrollingObject.h"
#include "engine/base/Statics.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"

namespace cakeMaker {

// Static references outlive a scene. Once emptied, CurrentPage gives 0 and IsFinalSet gives false
// until an Awake sets them again.
ENGINE_STATICS_RESET(cakeMakerPaletteStatics) {
    IEPalette::Instance = {};
    finalsceneManager::instance = {};
}

void IEPalette::Awake() {
    IObject::Awake();
    Instance = engine::Ref<IEPalette>(this);
}

void IEPalette::SetReference(engine::MeshCollider* above, engine::GameObject* icing,
                             engine::GameObject* mainIcing) {
    aboveCollider = engine::Ref<engine::MeshCollider>(above);
    icingObj = engine::Ref<engine::GameObject>(icing);
    mainIcingObj = engine::Ref<engine::GameObject>(mainIcing);
    if (above) above->SetEnabled(false);
}

void IEPalette::SetReference(engine::MeshCollider* above, engine::GameObject* icing,
                             engine::GameObject* mainIcing, engine::GameObject* u1, engine::GameObject* u2,
                             engine::GameObject* u3, engine::GameObject* u4, engine::GameObject* u5,
                             engine::GameObject* u6, engine::GameObject* u7) {
    // The shorter overload does the common part, and it leaves the seven unicorn references as
    // they were; only this one writes them.
    SetReference(above, icing, mainIcing);
    unicornIcingObj1 = engine::Ref<engine::GameObject>(u1);
    unicornIcingObj2 = engine::Ref<engine::GameObject>(u2);
    unicornIcingObj3 = engine::Ref<engine::GameObject>(u3);
    unicornIcingObj4 = engine::Ref<engine::GameObject>(u4);
    unicornIcingObj5 = engine::Ref<engine::GameObject>(u5);
    unicornIcingObj6 = engine::Ref<engine::GameObject>(u6);
    unicornIcingObj7 = engine::Ref<engine::GameObject>(u7);
}

void IOTapOnPalletteObj::SetBorder(bool shown) {
    // The border is the second child, so at least two children are needed. With fewer, nothing is
    // shown, though the callers still change the selected flag.
    if (transform().childCount() > 1) transform().GetChild(1).gameObject().SetActive(shown);
}

void IOTapOnPalletteObj::SwitchingSprite() {
    if (IOScrollingObject::Instance) IOScrollingObject::Instance->ChangeInBrush(uniqueID, commonID, this);
}

void IOTapOnPalletteObj::SpriteSwitchOn() {
    SetBorder(true);
    selected = true;
}

void IOTapOnPalletteObj::SpriteSwitchOff() {
    SetBorder(false);
    selected = false;
}

engine::Routine IOTapOnPalletteObj::OnTap() {
    // A tap counts only while the button rests at its palette place. The limit is on the squared
    // distance, so 1e-10 means 0.00001 units: an offset of 0.001 squares to 1e-6 and is ignored.
    // The test is repeated after the wait because the button may have been moved during it.
    if ((LocalPosition() - pallettePosition).sqrMagnitude() >= 1e-10f) co_return;
    co_await engine::WaitForSeconds(0.1f);
    if ((LocalPosition() - pallettePosition).sqrMagnitude() < 1e-10f) {
        SwitchingSprite();
        co_await engine::NextFrame;
    }
}

void IOTapOnSwitchColorPalObj::Start() {
    // Registration is tried only this once, so IOScrollingObject::Instance must be set before this
    // Start runs.
    if (IOScrollingObject::Instance) IOScrollingObject::Instance->AddSwitchColorPalObjs(*this);
}

void IOTapOnSwitchColorPalObj::ChangeBrushSprite(const std::string& name) {
    colorName = name;
}

ENGINE_REFLECT(IEPalette, "cakeMaker.IEPalette") {
    type.Base<IObject>();
    type.Field("curPalettePos", &IEPalette::curPalettePos);
    type.Field("contents", &IEPalette::contents);
}

ENGINE_REFLECT(finalsceneManager, "cakeMaker.finalsceneManager") {
    type.Base<engine::Behaviour>();
    type.Field("finalSet", &finalsceneManager::finalSet);
}

ENGINE_REFLECT(IOTapOnPalletteObj, "cakeMaker.IOTapOnPalletteObj") {
    type.Base<IObject>();
    type.Field("uniqueID", &IOTapOnPalletteObj::uniqueID);
    type.Field("commonID", &IOTapOnPalletteObj::commonID);
}

ENGINE_REFLECT(IOTapOnSwitchColorPalObj, "cakeMaker.IOTapOnSwitchColorPalObj") {
    type.Base<IObject>();
}

}  // namespace cakeMaker
