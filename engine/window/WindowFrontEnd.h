#pragma once

namespace engine {

struct AppOptions;

// The SDL2 window of `bakery` (installed into AppHost from this module's static initialiser):
// a window of --screen size (--fullscreen: the desktop, scaled) showing Graphics::frame() every
// frame. The left mouse button is touch 0 and mouse button 0 (positions with y flipped to the
// bottom-left origin), Escape (and the platform back key) is KeyCode::Escape, letters, digits,
// space, return, backspace, tab and arrows map to their KeyCodes. Focus changes and minimising
// raise focus and pause events; the close button quits through OnApplicationQuit. The real clock
// drives the frame loop, capped at Application::targetFrameRate and never above MAX_FRAME_RATE
// (presenting with vsync where the window has it, else sleeping, never spinning); a still screen
// drops to IDLE_FRAME_RATE and is not presented again. --script, --frames and
// --seconds work as headless, the run ending when the script (or the limit) does.
class WindowFrontEnd {
public:
    // Frames per second, whatever Application::targetFrameRate asks.
    static constexpr int MAX_FRAME_RATE = 60;
    // A still screen: after this many frames that showed nothing new, the window runs at the
    // idle rate (frames per second) until input arrives or the picture changes.
    static constexpr int IDLE_AFTER_FRAMES = 60;
    static constexpr int IDLE_FRAME_RATE = 5;

    // Returns the exit status; without a usable display prints one line and returns 1.
    static int Run(const AppOptions& options);
};

}  // namespace engine
