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
    AppHost::AddBootHook([](const AppOptions& options) {
        ScriptPlayer::SetScreenshotHandler(&ScriptScreenshots::Write);
        RenderPass::drawScreen = !options.headless;
    });
    return true;
}();
}  // namespace

bool ScriptScreenshots::Write(const std::string& path) {
    // A script may ask before the first frame ran, and a headless run leaves the screen undrawn.
    if (Graphics::frame().Empty() || !RenderPass::drawScreen) {
        const bool drawing = RenderPass::drawScreen;
        RenderPass::drawScreen = true;
        RenderPass::RenderFrame();
        RenderPass::drawScreen = drawing;
    }
    return ScreenCapture::WriteScreenshot(path);
}

}  // namespace engine
