/*
 * Manages the life of a photo frame: EnablePhoto instantiates it, SnapPhoto passes a snap on to
 * it, and DisablePhoto destroys it. _activePhoto links the three, and the latter two do nothing
 * while it is empty.
 */
#include "app/YolBase/GameUtils/Scripts/ScreenShot/PhotoTemplateWrapper.h"

#include "app/YolBase/GameUtils/Scripts/ScreenShot/GetScreenshot.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::GameUtils::Scripts {

void PhotoTemplateWrapper::EnablePhoto() {
    if (engine::GameObject* templ = _photoTemplate.get())
        _activePhoto =
            engine::Ref<engine::GameObject>(&engine::Object::Instantiate(*templ, &transform(), false));
    // Raised even when no template is set and no frame was made.
    OnEnableEvent.Invoke();
}

void PhotoTemplateWrapper::DisablePhoto() {
    if (!_activePhoto) return;
    engine::Object::Destroy(_activePhoto.get());
    // Cleared before the event, so listeners already see no active photo and a DisablePhoto call
    // from one of them stops at the guard.
    _activePhoto.Reset();
    OnDisableEvent.Invoke();
}

void PhotoTemplateWrapper::SnapPhoto() {
    if (!_activePhoto) return;
    // The component is looked for on the frame's root object; a frame without it ignores the snap.
    if (auto* frame = _activePhoto->GetComponent<::GetScreenshot>()) frame->SnapActions.Invoke();
}

ENGINE_REFLECT(PhotoTemplateWrapper, "YolBase.GameUtils.Scripts.PhotoTemplateWrapper") {
    using T = PhotoTemplateWrapper;
    type.Base<engine::Behaviour>();
    type.Field("_photoTemplate", &T::_photoTemplate);
    type.Field("OnEnableEvent", &T::OnEnableEvent);
    type.Field("BeforePhotoClick", &T::BeforePhotoClick);
    type.Field("OnPhotoClick", &T::OnPhotoClick);
    type.Field("OnDisableEvent", &T::OnDisableEvent);
    type.Method("EnablePhoto", &T::EnablePhoto);
    type.Method("DisablePhoto", &T::DisablePhoto);
    type.Method("SnapPhoto", &T::SnapPhoto);
}

}  // namespace YolBase::GameUtils::Scripts
