#pragma once
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (there is one primary pointer: multi-touch is off). Positions in screen pixels,
// origin bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None, Escape, Space, Return, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Mouse0, Mouse1, Mouse2, Count
};
// "space", "escape", "a", "1", "return"... (case-insensitive); None when unknown.
KeyCode KeyCodeFromName(const std::string& name);

// Polled input for this frame. The window or the input script feeds it; one press of the
// mouse makes touch 0 and mouse button 0 together, exactly as a phone's finger does.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    static bool touchSupported() { return true; }
    static inline bool multiTouchEnabled = false;

    // --- feeding (host side) ---------------------------------------------------------------
    // Latest pointer state as events arrive; the frame's phases are worked out at BeginFrame.
    static void PointerDown(Vector2 screenPosition);
    static void PointerMove(Vector2 screenPosition);
    static void PointerUp(Vector2 screenPosition);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    // Frame step 1: turns the events since the last frame into this frame's polled state.
    static void BeginFrame(float deltaTime);
    static void Reset();
};

}  // namespace engine
