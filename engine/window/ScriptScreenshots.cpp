#include "engine/window/ScriptScreenshots.h"

#include "engine/host/AppHost.h"
#include "engine/host/ScriptPlayer.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPass.h"
#include "engine/render/ScreenCapture.h"

namespace engine {

namespace {
[[maybe_unused]] const bool installed = [] {
    ScriptPlayer::SetScreenshotHandler(&ScriptScreenshots::Write);
    AppHost::AddBootHook(
        [](const AppOptions&) { ScriptPlayer::SetScreenshotHandler(&ScriptScreenshots::Write); });
    return true;
}();
}  // namespace

bool ScriptScreenshots::Write(const std::string& path) {
    // A script may ask before the first frame ran.
    if (Graphics::frame().Empty()) RenderPass::RenderFrame();
    return ScreenCapture::WriteScreenshot(path);
}

}  // namespace engine
