/*
 * Turns the photo frame's button calls into events on PhotoTemplateWrapper and work for
 * ScreenShotManager, both looked up anew on each call. The usual path is ReadyForPhoto,
 * TakeScreenShot, then LoadScreenShot once the capture has written its file. The only state kept
 * between calls is the sprite on show.
 */
#include "app/YolBase/GameUtils/Scripts/ScreenShot/GetScreenshot.h"

#include "app/YolBase/GameUtils/Scripts/ScreenShot/PhotoTemplateWrapper.h"
#include "app/YolBase/GameUtils/Scripts/ScreenShot/ScreenShotManager.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

using YolBase::GameUtils::Scripts::PhotoTemplateWrapper;
using YolBase::GameUtils::Scripts::ScreenShotManager;

namespace {
PhotoTemplateWrapper* Wrapper() {
    auto* wrapper = PhotoTemplateWrapper::Instance();
    if (!wrapper) engine::Log::Error("GetScreenshot: no PhotoTemplateWrapper");
    return wrapper;
}
ScreenShotManager* Manager() {
    auto* manager = ScreenShotManager::Instance();
    if (!manager) engine::Log::Error("GetScreenshot: no ScreenShotManager");
    return manager;
}
}  // namespace

void GetScreenshot::ReadyForPhoto() {
    if (auto* wrapper = Wrapper()) wrapper->BeforePhotoClick.Invoke();
}

void GetScreenshot::TakeScreenShot() {
    // Listeners run before the capture is requested, and a missing wrapper does not stop the
    // capture.
    if (auto* wrapper = Wrapper()) wrapper->OnPhotoClick.Invoke();
    if (auto* manager = Manager()) manager->TakeScreenshotAndSave();
}

void GetScreenshot::LoadScreenShot() {
    auto* manager = Manager();
    // A missing manager and a missing or unreadable picture both end here as null. That includes a
    // call in the frame of TakeScreenShot, when the old file is gone and the new one not yet
    // written.
    std::shared_ptr<engine::Texture2D> texture = manager ? manager->GetScreenShot() : nullptr;
    if (!texture) {
        engine::Log::Error("No screenshot found");
        return;
    }
    auto sprite = engine::Sprite::Make(
        *texture, engine::Rect(0, 0, float(texture->width()), float(texture->height())), {0.5f, 0.5f});
    // The sprite is made from a plain reference, so it is also handed shared ownership to keep the
    // texture alive as long as itself.
    sprite->HoldTexture(texture);
    engine::GameObject* target = _targetSpriteRendererOrImage.get();
    // The sprite renderer wins when the target has both components.
    if (auto* renderer = target ? target->GetComponent<engine::SpriteRenderer>() : nullptr) {
        renderer->SetSprite(sprite.get());
    } else if (auto* image = target ? target->GetComponent<engine::ui::Image>() : nullptr) {
        image->sprite = engine::Ref<engine::Sprite>(sprite.get());
        image->SetAllDirty();
    } else {
        engine::Log::Error("Invalid target to load screenshot");
        // The new sprite dies here with its texture, while _sprite and the picture already on show
        // stay as they were.
        return;
    }
    // The previous picture goes once nothing shows it.
    _sprite = std::move(sprite);
}

void GetScreenshot::SaveNative() {
    if (auto* manager = Manager()) manager->NativeGallerySave();
}

void GetScreenshot::DisableTemplate() {
    if (auto* wrapper = Wrapper()) wrapper->DisablePhoto();
}

ENGINE_REFLECT(GetScreenshot, "GetScreenshot") {
    using T = GetScreenshot;
    type.Base<engine::Behaviour>();
    type.Field("_targetSpriteRendererOrImage", &T::_targetSpriteRendererOrImage);
    type.Field("SnapActions", &T::SnapActions);
    type.Method("ReadyForPhoto", &T::ReadyForPhoto);
    type.Method("TakeScreenShot", &T::TakeScreenShot);
    type.Method("LoadScreenShot", &T::LoadScreenShot);
    type.Method("SaveNative", &T::SaveNative);
    type.Method("DisableTemplate", &T::DisableTemplate);
}
