/*
 * Hands Run to AppHost at start-up and plays the app in an SDL window. Run opens the window, then
 * loops: it drains SDL events into Input and FrameLoop, ticks the script if there is one, steps
 * the engine by the measured time, presents the frame when its pixels changed or the window was
 * exposed, and sleeps off the rest of the frame's time. SdlWindow owns the SDL handles and
 * FrameWatch a copy of the last pixels, and both live on Run's stack. The exit status is 1 for a
 * window, script or first scene failure, 2 for a script that does not load, otherwise 0.
 */
#include "engine/window/WindowFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/host/AppHost.h"
#include "engine/host/FrameLoop.h"
#include "engine/host/ScriptPlayer.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {

// Nothing reads this constant; it exists so that its initialiser runs and registers Run before
// AppHost needs a front end.
[[maybe_unused]] const bool installed = [] {
    AppHost::SetWindowFrontEnd(&WindowFrontEnd::Run);
    return true;
}();

// Letters and digits are mapped by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9
// contiguous and in order: SDLK_c is 2 past SDLK_a and gives KeyCode::A + 2. Other keys need a
// case of their own; the rest give None, which the event loop drops.
KeyCode MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

// Owns the SDL handles and releases them in reverse order of creation, since the texture belongs
// to the renderer and the renderer to the window. The null checks let it clean up after a start
// that got only part of the way.
struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    ~SdlWindow() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Whether the finished frame differs from the last one it saw; keeps a copy of the pixels.
class FrameWatch {
public:
    // Compares sizes first, so memcmp never reads past the stored copy. The first non-empty frame
    // differs from the empty vector and counts as changed; an empty frame counts as unchanged and
    // leaves the copy alone.
    bool Changed(const Image& frame) {
        if (frame.Empty()) return false;
        const std::uint8_t* bytes = frame.Bytes();
        // Four bytes per pixel, widened before multiplying so that the product is not computed in
        // int.
        const std::size_t size = std::size_t(frame.Width()) * std::size_t(frame.Height()) * 4;
        if (last_.size() == size && std::memcmp(last_.data(), bytes, size) == 0) return false;
        last_.assign(bytes, bytes + size);
        return true;
    }

private:
    std::vector<std::uint8_t> last_;
};

// Shows the last finished frame; frames keep row 0 at the bottom, SDL textures at the top.
void Present(SdlWindow& w) {
    const Image& frame = Graphics::frame();
    if (frame.Empty()) return;
    // The texture is kept between frames and remade only when the frame's size changes. If
    // creation fails it stays null, so the next Present tries again.
    if (!w.texture || w.textureWidth != frame.Width() || w.textureHeight != frame.Height()) {
        if (w.texture) SDL_DestroyTexture(w.texture);
        w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                      frame.Width(), frame.Height());
        w.textureWidth = frame.Width();
        w.textureHeight = frame.Height();
        if (!w.texture) {
            Log::Error(std::string("Window: cannot make the frame texture: ") + SDL_GetError());
            return;
        }
    }
    // The pitch is the length of one row in bytes: a frame 1280 pixels wide has rows of 5120.
    SDL_UpdateTexture(w.texture, nullptr, frame.Bytes(), frame.Width() * 4);
    // Clears the whole window first, because a window of another shape than the frame leaves bars
    // that the copy does not cover.
    SDL_RenderClear(w.renderer);
    SDL_RenderCopyEx(w.renderer, w.texture, nullptr, nullptr, 0.0, nullptr, SDL_FLIP_VERTICAL);
    SDL_RenderPresent(w.renderer);
}

}  // namespace

int WindowFrontEnd::Run(const AppOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::cerr << "bakery: cannot open a window (" << SDL_GetError()
                  << "); run with --headless to play without one.\n";
        return 1;
    }
    // Declared only after SDL_InitSubSystem succeeded, because its destructor shuts the video
    // subsystem down again. Each return below relies on it for cleaning up.
    SdlWindow w;
    const int width = Screen::width, height = Screen::height;
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w.window = SDL_CreateWindow(Application::productName.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w.window) {
        std::cerr << "bakery: cannot open a window (" << SDL_GetError()
                  << "); run with --headless to play without one.\n";
        return 1;
    }
    // Presents at the display's refresh rate where the window can wait for it.
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_PRESENTVSYNC);
    // Falls back in steps: any renderer without the vsync demand, then the software one. Without
    // vsync the sleep at the end of the loop does the pacing alone.
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) {
        std::cerr << "bakery: cannot draw into the window (" << SDL_GetError() << ")\n";
        return 1;
    }
    // The frame keeps the --screen size; a fullscreen or resized window scales it, and SDL maps
    // mouse positions back into frame pixels.
    SDL_RenderSetLogicalSize(w.renderer, width, height);

    // Stays null without --script; the loop uses that both to skip the ticking and to allow the
    // idle rate.
    std::unique_ptr<ScriptPlayer> player;
    if (!options.script.empty()) {
        player = std::make_unique<ScriptPlayer>();
        std::string error;
        if (!player->LoadFile(options.script, error)) {
            std::cerr << "bakery: " << error << "\n";
            return 2;
        }
    }

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    // Two clocks: scriptTime advances by the capped delta and drives the script, elapsedTime by
    // the real one and is checked against --seconds.
    float scriptTime = 0.0f, elapsedTime = 0.0f;
    int status = 0;
    bool minimised = false;
    // Set when the script has finished, so that the current frame is still stepped and shown
    // before the loop ends.
    bool stopAfterFrame = false;
    // Frames in a row that showed nothing new, and whether the window must be drawn again anyway.
    FrameWatch watch;
    int unchangedFrames = 0;
    // Starts true so that the first finished frame is drawn whatever FrameWatch says.
    bool exposed = true;
    // Turns SDL's top-left origin into the engine's bottom-left one: with a height of 720, y 0
    // becomes 719 and y 719 becomes 0.
    auto flipY = [&](int y) { return float(Screen::height - 1 - y); };
    bool limited = false;  // the run ended at --frames or --seconds
    for (int frame = 0;; ++frame) {
        // Checked before the frame runs, so --frames 3 plays frames 0, 1 and 2 and stops when the
        // counter reaches 3.
        if ((options.frames && frame >= *options.frames) ||
            (options.seconds && elapsedTime >= *options.seconds)) {
            limited = true;
            break;
        }
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event event;
        // Empties the queue before the step, so the input that has arrived is seen by this frame
        // and not spread over later ones.
        while (SDL_PollEvent(&event)) {
            // Any input or window change ends an idle spell at once.
            unchangedFrames = 0;
            switch (event.type) {
                case SDL_QUIT:
                    // Only queues the quit: the loop goes on to the step, and the check of
                    // FrameLoop::quitting() further down ends it.
                    FrameLoop::QueueQuit();
                    break;
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            FrameLoop::QueueFocus(true);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            FrameLoop::QueueFocus(false);
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            minimised = true;
                            FrameLoop::QueuePause(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            // SDL also reports a restore when a maximised window returns to its
                            // normal size, so the pause is lifted only if a minimise came before.
                            if (minimised) FrameLoop::QueuePause(false);
                            minimised = false;
                            exposed = true;
                            break;
                        case SDL_WINDOWEVENT_EXPOSED:
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            exposed = true;
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT)
                        Input::PointerDown({float(event.button.x), flipY(event.button.y)});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT)
                        Input::PointerUp({float(event.button.x), flipY(event.button.y)});
                    break;
                case SDL_MOUSEMOTION:
                    Input::PointerMove({float(event.motion.x), flipY(event.motion.y)});
                    break;
                case SDL_KEYDOWN:
                    // Drops the system's auto-repeat, so a held key gives one KeyDown until it is
                    // released.
                    if (!event.key.repeat) {
                        if (KeyCode key = MapKey(event.key.keysym.sym); key != KeyCode::None)
                            Input::KeyDown(key);
                    }
                    break;
                case SDL_KEYUP:
                    if (KeyCode key = MapKey(event.key.keysym.sym); key != KeyCode::None) Input::KeyUp(key);
                    break;
                default:
                    break;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const float delta = float(double(now - last) / double(frequency));
        last = now;
        if (player) {
            // Ticked ahead of FrameLoop::Step, so what the script does at this time comes before
            // the frame it belongs to. A failure ends the run without stepping again.
            player->Tick(scriptTime);
            if (player->status() == ScriptPlayer::Status::Failed) {
                std::cerr << "bakery: " << player->failure() << "\n";
                status = 1;
                break;
            }
            // With --frames or --seconds given, a finished script does not end the run; the limit
            // does.
            if (player->status() == ScriptPlayer::Status::Finished && !options.frames && !options.seconds) {
                stopAfterFrame = true;
            }
        }
        FrameLoop::Step(delta);
        // With a maximum of 0.1, a stall of 2 seconds moves scriptTime by 0.1 and elapsedTime by
        // 2, so a stall cannot carry the script far ahead at once.
        scriptTime += std::min(delta, Time::maximumDeltaTime);
        elapsedTime += delta;
        // An unchanged frame is not uploaded again: on a still screen the window costs nothing.
        if (watch.Changed(Graphics::frame())) {
            unchangedFrames = 0;
            Present(w);
        } else {
            ++unchangedFrames;
            // The pixels are the same but the window's contents may be lost or resized, so the
            // frame is drawn again. It still counts towards the idle spell.
            if (exposed) Present(w);
        }
        exposed = false;
        if (AppHost::FirstSceneFailed()) {
            std::cerr << "bakery: " << AppHost::FIRST_SCENE_HINT << "\n";
            status = 1;
            break;
        }
        if (stopAfterFrame || FrameLoop::quitting() || Application::quitRequested()) break;

        // A phone's screen never shows more than its refresh rate whatever the target; without a
        // vsync wait the sleep keeps the window to the same cap. A screen that has stayed still
        // for a second (and is not driven by a script) is drawn at IDLE_FRAME_RATE until input
        // arrives or the picture changes.
        const bool idle = !player && unchangedFrames >= IDLE_AFTER_FRAMES;
        // A target of 30 gives 30, a target of 144 is cut to 60, and zero or a negative target
        // gives 60.
        const int fps = idle ? IDLE_FRAME_RATE
                        : Application::targetFrameRate > 0
                            ? std::min(Application::targetFrameRate, MAX_FRAME_RATE)
                            : MAX_FRAME_RATE;
        // Measured from the start of the turn, so time that Present spent waiting for vsync is
        // already taken off the sleep.
        const double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(frequency);
        const double wait = 1.0 / fps - spent;
        // At 30 frames per second a turn has 33.3 ms; after 10 ms of work the sleep is 23 ms, the
        // fraction being cut off. A turn that overran gives a negative wait, which must not reach
        // the unsigned cast.
        if (wait > 0.0) {
            if (idle)
                SDL_WaitEventTimeout(nullptr, int(wait * 1000.0));  // input wakes it; left queued
            else
                SDL_Delay(Uint32(wait * 1000.0));
        }
    }
    // Only a run ended by its limit tells the script it was cut short. The player decides whether
    // that is a failure, and its status is read again afterwards.
    if (player && limited && status == 0) {
        player->CutShort(options.frames ? "--frames " + std::to_string(*options.frames)
                                        : "--seconds " + std::to_string(*options.seconds));
        if (player->status() == ScriptPlayer::Status::Failed) {
            std::cerr << "bakery: " << player->failure() << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace engine
