#pragma once
#include "app/extensions/SingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"

namespace YolBase::GameUtils::Scripts {

// Shows and removes a photo frame made from _photoTemplate, as a child of this object, and
// offers the frame's buttons the events around the photo. Only the newest frame is tracked.
class PhotoTemplateWrapper : public NEL::GameUtils::SingletonComponent<PhotoTemplateWrapper> {
public:
    engine::Ref<engine::GameObject> _photoTemplate;
    engine::Event<> OnEnableEvent;
    // The photo is about to be taken (for example, to hide buttons).
    engine::Event<> BeforePhotoClick;
    engine::Event<> OnPhotoClick;
    engine::Event<> OnDisableEvent;

    void EnablePhoto();
    // Destroys the shown frame and raises OnDisableEvent; nothing without a frame.
    void DisablePhoto();
    // Raises the shown frame's GetScreenshot.SnapActions; nothing without a frame.
    void SnapPhoto();

    engine::GameObject* activePhoto() const { return _activePhoto.get(); }

private:
    engine::Ref<engine::GameObject> _activePhoto;
};

}  // namespace YolBase::GameUtils::Scripts
