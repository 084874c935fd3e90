#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/extensions/SingletonComponent.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/routine/Routine.h"

namespace YolBase::GameUtils::Scripts {

// Captures _ssTexture (or, when none is set, the frame on screen) into one PNG file under the
// persistent data folder, "ScreenShots/TempScreenShot.png" by default, and reads it back. Each
// capture deletes the previous file first and writes the new one whole or not at all.
class ScreenShotManager : public NEL::GameUtils::SingletonComponent<ScreenShotManager> {
public:
    engine::Ref<engine::RenderTexture> _ssTexture;
    bool _resizeTextureToAspectRatio = false;
    std::string _screenShotDirectionName = "ScreenShots";
    std::string _screenShotFileName = "TempScreenShot";
    // Run after a capture was written; set by code.
    std::function<void()> onScreenShotTakeComplete;

    void Start() override;

    // Deletes the previous file, then captures at the end of this frame.
    void TakeScreenshotAndSave();
    // The captured pixels now, without a file; owned by the caller.
    std::shared_ptr<engine::Texture2D> TakeScreenshot();
    // The saved picture, owned by the caller; null when there is none or it cannot be read.
    std::shared_ptr<engine::Texture2D> GetScreenShot();
    std::string GetScreenShotImagePath() const;
    std::string GetScreenShotDirectoryPath() const;
    void DeletePreviousScreenShot();
    // Makes sure a folder named after the product exists when a picture was saved; it stores
    // no file.
    void NativeGallerySave();
    // The app's own files folder (the persistent data folder on this platform).
    std::string GetExternalStoragePath() const;

    const std::string& basePath() const { return _basePath; }
    float aspectRatio() const { return _aspectRatio; }

private:
    engine::Routine Capture();

    std::string _basePath;
    float _aspectRatio = 1.0f;
};

}  // namespace YolBase::GameUtils::Scripts
