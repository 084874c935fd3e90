#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace engine {
class AudioClip;
}

namespace Bakery {

class DecorationObjectHandler;

// A sticker placed by a card slot: it follows the finger and is thrown away when released
// outside the decorated object's outline.
class SpawnedObject : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
public:
    engine::Ref<engine::Camera> _camera;
    // World offset of the sticker from the finger at the press.
    engine::Vector3 _posDelta{0.0f, 0.0f, 0.0f};
    // Kept by the InverseTrashCan; the release test uses the outline instead.
    bool IsInTrash = false;
    engine::Ref<DecorationObjectHandler> _decorationObject;
    engine::Ref<engine::AudioClip> TrashSound;
    // The rest scale.
    engine::Vector3 Scale{1.0f, 1.0f, 1.0f};
    float dragDelay = 0.6f;

    void Start() override;
    // Sets the rest scale and applies it at once.
    void SetScale(engine::Vector3 scale);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // The effect, the sound, the slot's count freed, then the sticker destroyed.
    void ThrowAway();

private:
    engine::Vector3 PointerWorld(const engine::PointerEventData& eventData) const;
};

}  // namespace Bakery
