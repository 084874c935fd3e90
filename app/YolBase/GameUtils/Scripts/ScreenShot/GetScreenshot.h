#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/render/Sprite.h"

// The photo frame's buttons: take the photo, show the saved picture in the frame, close it.
// The managers are reached through their Instance; a missing one is logged.
class GetScreenshot : public engine::Behaviour {
public:
    // Shows the picture through its sprite renderer, else its UI image.
    engine::Ref<engine::GameObject> _targetSpriteRendererOrImage;
    engine::Event<> SnapActions;

    void ReadyForPhoto();
    void TakeScreenShot();
    // The picture's texture and sprite belong to this component and die with it.
    void LoadScreenShot();
    void SaveNative();
    void DisableTemplate();

    engine::Sprite* loadedSprite() const { return _sprite.get(); }

private:
    std::shared_ptr<engine::Sprite> _sprite;
};
