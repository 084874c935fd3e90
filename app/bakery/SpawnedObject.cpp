/*
 * Lets a placed sticker be dragged by the finger and destroys it when it is released off the
 * decorated object. The press stores the offset to the finger, each drag adds that offset to the
 * new finger position, and the release tests the sticker against the outline. Start finds the
 * decoration that supplies this outline. ThrowAway then reports the loss to the parent slot, so
 * the slot's count stays in step with its stickers.
 */
#include "app/bakery/SpawnedObject.h"

#include <cstdio>
#include <string>

#include "app/YolBase/Core/Scripts/HandTutorial/HandTutorialHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "app/bakery/DecorationObjectHandler.h"
#include "app/bakery/DecorationPart.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"

namespace Bakery {

namespace tw = engine::tween;

namespace {
// Gives text such as "(1.00, -0.50, 0.00)" for the log; snprintf cuts off very large values at the
// buffer's end instead of overrunning it.
std::string VectorText(const engine::Vector3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(v.x), double(v.y), double(v.z));
    return text;
}
}  // namespace

void SpawnedObject::Start() {
    _camera = engine::Camera::main();
    _decorationObject = GetComponentInParent<DecorationObjectHandler>(true);
}

void SpawnedObject::SetScale(engine::Vector3 scale) {
    Scale = scale;
    transform().SetLocalScale(scale);
}

// Looks up the main camera again if none is held. With no camera at all, the raw screen position
// is returned.
engine::Vector3 SpawnedObject::PointerWorld(const engine::PointerEventData& eventData) const {
    engine::Camera* camera = _camera.get();
    if (!camera) camera = engine::Camera::main();
    const engine::Vector3 screen(eventData.position.x, eventData.position.y, 0.0f);
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

void SpawnedObject::OnPointerDown(engine::PointerEventData& eventData) {
    engine::Log::Info("Inside Pointer DOwn");
    // Keeps the grabbed point under the finger: a sticker at x 2 pressed at x 1.5 stores 0.5, so a
    // finger at x 3 sends it to 3.5.
    _posDelta = transform().position() - PointerWorld(eventData);
    // Grows from the rest scale, not the current one, so repeated presses do not add up.
    tw::ScaleTo(transform(), Scale * 1.1f, 0.5f);
}

void SpawnedObject::OnDrag(engine::PointerEventData& eventData) {
    engine::Log::Info("Inside Drag");
    const engine::Vector3 finger = PointerWorld(eventData);
    // The sticker keeps its own z, so dragging does not change its depth.
    const engine::Vector3 to(finger.x + _posDelta.x, finger.y + _posDelta.y, transform().position().z);
    tw::MoveTo(transform(), to, dragDelay * 0.5f).SetEase(tw::Ease::OutBack);
}

void SpawnedObject::OnPointerUp(engine::PointerEventData&) {
    engine::Transform& t = transform();
    // Back to the rest scale first, so the punch starts from Scale and not from the enlarged press
    // size.
    t.SetLocalScale(Scale);
    tw::PunchScale(t, {0.4f, 0.4f, 0.4f}, 0.3f, 1, 0.0f);
    const engine::Vector3 world = t.position();
    DecorationObjectHandler* decoration = _decorationObject.get();
    const engine::Vector3 local = decoration ? decoration->transform().InverseTransformPoint(world) : world;
    engine::Log::Info(VectorText(local) + " & " + VectorText(world));
    engine::PolygonCollider2D* outline = decoration ? decoration->cakeCollider.get() : nullptr;
    // The sticker's own position is tested, which can trail the finger while the drag tween runs.
    // A missing decoration or outline counts as outside, so the sticker is thrown away then too.
    if (!outline || !outline->OverlapPoint({world.x, world.y})) ThrowAway();
}

void SpawnedObject::ThrowAway() {
    DecorationObjectHandler* decoration = _decorationObject.get();
    if (decoration && decoration->_isTutorialShown && decoration->handtutorialObject) {
        if (auto* hand = decoration->handtutorialObject
                             ->GetComponent<YolBase::Core::Hand_Tutorial::Scripts::HandTutorialHandler>())
            hand->PlayNextTutorial();
    }
    engine::Transform* parent = transform().parent();
    DecorationPart* slot = parent ? parent->gameObject().GetComponent<DecorationPart>() : nullptr;
    if (slot && slot->StarEffect) {
        engine::ParticleSystem& effect = *slot->StarEffect;
        if (!effect.gameObject().activeSelf()) effect.gameObject().SetActive(true);
        // The effect belongs to the slot, not the sticker, so it is moved here and can go on
        // playing after the sticker is destroyed.
        effect.transform().SetPosition(transform().position());
        effect.Play();
    }
    if (auto* hub = PluginManager::Instance()) hub->PlaySound(TrashSound.get());
    // Stops the drag and scale tweens before the transform they drive is destroyed.
    tw::Kill(transform());
    if (slot) slot->DecreaseSpawnCount();
    Destroy(gameObject());
}

ENGINE_REFLECT(SpawnedObject, "Bakery.SpawnedObject") {
    using T = SpawnedObject;
    type.Base<engine::Behaviour>();
    type.Field("TrashSound", &T::TrashSound);
    type.Field("Scale", &T::Scale);
    type.Field("dragDelay", &T::dragDelay);
}

}  // namespace Bakery
