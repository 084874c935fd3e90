/*
 * When the object wakes, adds a soft shadow and the component that changes it on interaction.
 * Rest, hover and selection share one size and distance, so only a press alters the look.
 */
#include "app/YolBase/GameUtils/Scripts/Helpers/UISoftShadowEffect.h"

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "libs/softshadow/InteractiveShadow.h"
#include "libs/softshadow/SoftShadow.h"

void UISoftShadowEffect::Awake() {
    libs::softshadow::SoftShadow* shadow = nullptr;
    try {
        // If adding the shadow throws, the error is logged and the object gets no
        // InteractiveShadow either.
        shadow = &gameObject().AddComponent<libs::softshadow::SoftShadow>();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("UISoftShadowEffect: ") + error.what());
        return;
    }
    shadow->size = SHADOW_SIZE;
    shadow->distance = SHADOW_DISTANCE;
    auto& interactive = gameObject().AddComponent<libs::softshadow::InteractiveShadow>();
    interactive.hover = {SHADOW_DISTANCE, SHADOW_SIZE};
    interactive.click = {0.0f, 0.0f};
    interactive.selectedState = {SHADOW_DISTANCE, SHADOW_SIZE};
}

ENGINE_REFLECT(UISoftShadowEffect, "UISoftShadowEffect") {
    type.Base<engine::Behaviour>();
}
