#pragma once
#include <string>

namespace engine {

class Texture2D;

// Screenshots of what the player sees (Graphics::frame()).
class ScreenCapture {
public:
    // The last finished frame as a new readable texture, owned by the runtime until destroyed.
    // Called after the render phase (an end-of-frame wait), it holds the current frame.
    static Texture2D& CaptureScreenshotAsTexture();
    // Writes the current frame as PNG once it has been drawn (at this frame's end-of-frame
    // phase). A relative path is taken from the working folder. Failures are logged.
    static void CaptureScreenshot(const std::string& path);
    // Writes the last finished frame now, whole or not at all; false (logged) on failure.
    static bool WriteScreenshot(const std::string& path);
};

}  // namespace engine
