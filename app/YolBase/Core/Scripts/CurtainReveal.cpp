/*
 * Lends the curtain an end event from a pool of slots and takes the slot back when that event
 * fires. inFlight marks a slot whose event the curtain may still point to, so FreeSlot passes over
 * it. The slots are held by unique_ptr, so their addresses stay the same when the vector grows.
 */
#include "app/YolBase/Core/Scripts/CurtainReveal.h"

#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingSceneHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/base/Statics.h"

namespace YolBase::Core::Scripts {

using Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler;

ENGINE_STATICS_RESET(CurtainReveal) {
    CurtainReveal::Reset();
}

void CurtainReveal::Reset() {
    // Only between runs, when no curtain routine is left to invoke a slot.
    for (auto& slot : slots_) {
        slot->event = engine::Event<>();
        slot->inFlight = false;
    }
}

CurtainReveal::Slot& CurtainReveal::FreeSlot() {
    for (auto& slot : slots_) {
        if (!slot->inFlight) return *slot;
    }
    slots_.push_back(std::make_unique<Slot>());
    return *slots_.back();
}

void CurtainReveal::Open(const engine::Object& owner, std::function<void()> onOpened) {
    LoadingSceneHandler* curtain = LoadingSceneHandler::Instance();
    if (!curtain) {
        if (PluginManager* hub = PluginManager::Instance()) hub->BlockTouch(false);
        if (onOpened) onOpened();
        return;
    }
    Slot& slot = FreeSlot();
    slot.inFlight = true;
    // A fresh event drops the listener left from the slot's previous use, which would otherwise
    // run again.
    slot.event = engine::Event<>();
    Slot* raw = &slot;
    // The cast only serves to build a reference that tells whether the owner is still alive; the
    // owner is not changed through it.
    engine::Ref<engine::Object> alive(const_cast<engine::Object*>(&owner));
    slot.event.AddListener([raw, alive, onOpened = std::move(onOpened)] {
        // Freed first: the action may open the curtain again and take a slot.
        raw->inFlight = false;
        if (alive && onOpened) onOpened();
    });
    curtain->StopLoading(&slot.event);
}

void CurtainReveal::LiftAfterFailure() {
    if (LoadingSceneHandler* curtain = LoadingSceneHandler::Instance())
        curtain->StopLoading(nullptr);
    else if (PluginManager* hub = PluginManager::Instance())
        hub->BlockTouch(false);
}

}  // namespace YolBase::Core::Scripts
