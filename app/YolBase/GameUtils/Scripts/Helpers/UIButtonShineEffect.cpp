/*
 * Gives the image a material of its own and loops a sequence on it: a shader property sweeps from
 * 0 to 1 while the button punches its scale, then both rest for 2 s. Awake has to create the
 * material before Start calls Animate, which builds nothing without it. The sequence is kept as a
 * member, so a repeated Animate restarts it and does not stack a second one.
 */
#include "app/YolBase/GameUtils/Scripts/Helpers/UIButtonShineEffect.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ShaderProperties.h"
#include "engine/tween/GenericTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"
#include "engine/ui/Image.h"

const int UIButtonShineEffect::_shineLocation = engine::PropertyToID(UIButtonShineEffect::SHINE_PROPERTY);

void UIButtonShineEffect::Awake() {
    auto* image = gameObject().GetComponent<engine::ui::Image>();
    if (!image) return;
    // Copied because sweeping a shared material would make other images that use it shine too.
    _newMaterial = image->material ? std::make_shared<engine::Material>(*image->material)
                                   : std::make_shared<engine::Material>("Custom/Shine");
    image->material = engine::Ref<engine::Material>(_newMaterial.get());
    image->SetMaterialDirty();
}

void UIButtonShineEffect::Start() {
    Animate();
}

void UIButtonShineEffect::OnDestroy() {
    // Both stops are needed because the tween callbacks hold a plain reference to the material
    // this component owns.
    if (_animSequence.IsActive()) _animSequence.Kill();
    if (_newMaterial) engine::tween::Kill(*_newMaterial);
}

void UIButtonShineEffect::Animate() {
    if (_animSequence.IsActive()) {
        _animSequence.Restart(true);
        return;
    }
    if (!_newMaterial) return;
    engine::Material& material = *_newMaterial;
    auto sweep = engine::tween::To(
        material, [] { return 0.0f; }, [&material](float v) { material.SetFloat(_shineLocation, v); }, 1.0f,
        ANIM_DURATION);
    _animSequence = engine::tween::NewSequence();
    // The sweep leaves the property at 1 during the rest, so each loop begins by putting it back
    // to 0.
    _animSequence.AppendCallback([&material] { material.SetFloat(_shineLocation, 0.0f); })
        .Append(sweep)
        .Join(engine::tween::PunchScale(transform(), {0.1f, 0.1f, 0.1f}, ANIM_DURATION, 2, 1.0f))
        .AppendInterval(2.0f)
        .SetLoops(-1)
        .SetLink(gameObject());
}

ENGINE_REFLECT(UIButtonShineEffect, "UIButtonShineEffect") {
    type.Base<engine::Behaviour>();
    type.Method("Animate", &UIButtonShineEffect::Animate);
}
