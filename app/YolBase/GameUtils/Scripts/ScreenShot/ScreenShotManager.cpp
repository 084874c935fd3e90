/*
 * Keeps a single screenshot file: a capture deletes the old one, waits for the end of the frame,
 * reads the pixels, encodes them as PNG and writes them. GetScreenShot loads that file again.
 * Every path is built from _basePath and the two name fields at the moment of use, so changing a
 * name redirects later reads, writes and deletes alike. The finished callback is the signal that a
 * capture has run its course.
 */
#include "app/YolBase/GameUtils/Scripts/ScreenShot/ScreenShotManager.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"

namespace YolBase::GameUtils::Scripts {

void ScreenShotManager::Start() {
    _basePath = engine::Application::persistentDataPath();
    if (!engine::Files::DirectoryExists(GetScreenShotDirectoryPath()))
        engine::Files::CreateDirectory(GetScreenShotDirectoryPath());
    if (_resizeTextureToAspectRatio) {
        _aspectRatio = float(engine::Screen::width) / float(engine::Screen::height);
        // The texture keeps its height and takes the screen's proportions in its width. On a 1920
        // x 1080 screen a texture 1000 high becomes 1778 wide, from 1777.78.
        if (auto* texture = _ssTexture.get()) {
            // nearbyint rounds halves to even in the default rounding mode.
            texture->SetSize(int(std::nearbyint(_aspectRatio * float(texture->height()))), texture->height());
        }
    }
}

std::string ScreenShotManager::GetScreenShotDirectoryPath() const {
    // Before Start the folder would otherwise resolve against the file-system root.
    const std::string base = _basePath.empty() ? engine::Application::persistentDataPath() : _basePath;
    return base + "/" + _screenShotDirectionName;
}

std::string ScreenShotManager::GetScreenShotImagePath() const {
    return GetScreenShotDirectoryPath() + "/" + _screenShotFileName + ".png";
}

void ScreenShotManager::DeletePreviousScreenShot() {
    const std::string path = GetScreenShotImagePath();
    if (engine::Files::Exists(path)) engine::Files::Delete(path);
    // The side file with the added .meta ending goes too, so it does not outlive its picture.
    if (engine::Files::Exists(path + ".meta")) engine::Files::Delete(path + ".meta");
}

// The old file is deleted at once but the new one comes at the end of the frame, so in between
// GetScreenShot returns null.
void ScreenShotManager::TakeScreenshotAndSave() {
    DeletePreviousScreenShot();
    StartRoutine(Capture());
}

std::shared_ptr<engine::Texture2D> ScreenShotManager::TakeScreenshot() {
    engine::RenderTexture* source = _ssTexture.get();
    const int width = source ? source->width() : engine::Screen::width;
    const int height = source ? source->height() : engine::Screen::height;
    // ReadPixels reads from the active render target, and an empty reference selects the screen.
    // The target is still set on return; Capture resets it after writing.
    engine::RenderTexture::active = _ssTexture;
    auto texture = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGBA32, false);
    texture->ReadPixels(engine::Rect(0.0f, 0.0f, float(width), float(height)), 0, 0);
    texture->Apply();
    return texture;
}

engine::Routine ScreenShotManager::Capture() {
    // The frame must be fully drawn before its pixels are read.
    co_await engine::WaitForEndOfFrame();
    std::shared_ptr<engine::Texture2D> texture = TakeScreenshot();
    const std::vector<uint8_t> png = texture->EncodeToPNG();
    const std::string path = GetScreenShotImagePath();
    // Checked again because the folder may have been removed since Start, or the capture may run
    // before Start.
    if (!engine::Files::DirectoryExists(GetScreenShotDirectoryPath()))
        engine::Files::CreateDirectory(GetScreenShotDirectoryPath());
    // An empty encoding counts as a failure, so no empty file is written.
    if (png.empty() || !engine::Files::WriteAllBytes(path, png))
        engine::Log::Error("ScreenShotManager: the screenshot could not be written to " + path);
    engine::RenderTexture::active.Reset();
    // Called after a failed write as well, so a listener that needs the picture should check the
    // result of GetScreenShot.
    if (onScreenShotTakeComplete) onScreenShotTakeComplete();
}

std::shared_ptr<engine::Texture2D> ScreenShotManager::GetScreenShot() {
    const std::string path = GetScreenShotImagePath();
    if (!engine::Files::Exists(path)) return nullptr;
    // A file that cannot be read gives null without a message; only a failed decode is logged.
    auto bytes = engine::Files::ReadAllBytes(path);
    if (!bytes) return nullptr;
    auto texture = std::make_shared<engine::Texture2D>(1080, 1080, engine::TextureFormat::RGBA32, false);
    if (!texture->LoadImage(*bytes)) {
        engine::Log::Error("ScreenShotManager: the screenshot " + path + " could not be read");
        return nullptr;
    }
    return texture;
}

void ScreenShotManager::NativeGallerySave() {
    // The picture is loaded only to test that a readable one exists.
    if (!GetScreenShot()) return;
    const std::string folder =
        engine::Application::persistentDataPath() + "/" + engine::Application::productName;
    if (!engine::Files::DirectoryExists(folder)) engine::Files::CreateDirectory(folder);
}

std::string ScreenShotManager::GetExternalStoragePath() const {
    return engine::Application::persistentDataPath();
}

ENGINE_REFLECT(ScreenShotManager, "YolBase.GameUtils.Scripts.ScreenShotManager") {
    using T = ScreenShotManager;
    type.Base<engine::Behaviour>();
    type.Field("_ssTexture", &T::_ssTexture);
    type.Field("_resizeTextureToAspectRatio", &T::_resizeTextureToAspectRatio);
    type.Field("_screenShotDirectionName", &T::_screenShotDirectionName);
    type.Field("_screenShotFileName", &T::_screenShotFileName);
    type.Method("TakeScreenshotAndSave", &T::TakeScreenshotAndSave);
    type.Method("DeletePreviousScreenShot", &T::DeletePreviousScreenShot);
    type.Method("NativeGallerySave", &T::NativeGallerySave);
}

}  // namespace YolBase::GameUtils::Scripts
