/*
 * Turns queued pointer and key events into state that stays fixed for a frame. The feeding calls
 * only append to queues; BeginFrame drains them, works out the touch phase and the down, held and
 * up flags, and the polling calls read the result. All of it lives in one State object, so
 * BeginFrame must run before the frame's first poll. A press and its release are never shown in
 * the same frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "engine/base/Statics.h"

namespace engine {
namespace {
constexpr int KEY_COUNT = int(KeyCode::Count);
struct PointerEvent {
    enum Kind { Down, Move, Up } kind;
    Vector2 position;
};
// held and key persist between frames, while down, up, keyDown and keyUp last for one frame only.
struct State {
    // Fed since the last frame.
    std::vector<PointerEvent> events;
    std::vector<std::pair<KeyCode, bool>> keyEvents;
    // This frame.
    bool touching = false;
    Touch touch;
    bool down = false, held = false, up = false;
    Vector2 mouse;
    // Pointer position at the previous touch update, from which deltaPosition is measured.
    Vector2 lastPosition;
    std::array<bool, KEY_COUNT> keyDown{}, key{}, keyUp{};
    // Events after a press (or a press after a release) in one frame wait for the next frame.
    std::vector<PointerEvent> deferred;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

ENGINE_STATICS_RESET(Input) { Input::Reset(); }

// Lowercases the name first, then tries the words and last the single characters.
KeyCode KeyCodeFromName(const std::string& raw) {
    std::string name;
    for (char c : raw) name += char(std::tolower(static_cast<unsigned char>(c)));
    if (name == "escape" || name == "esc" || name == "back") return KeyCode::Escape;
    if (name == "space") return KeyCode::Space;
    if (name == "return" || name == "enter") return KeyCode::Return;
    if (name == "backspace") return KeyCode::Backspace;
    if (name == "tab") return KeyCode::Tab;
    if (name == "left") return KeyCode::LeftArrow;
    if (name == "right") return KeyCode::RightArrow;
    if (name == "up") return KeyCode::UpArrow;
    if (name == "down") return KeyCode::DownArrow;
    // Relies on A to Z being consecutive in KeyCode: "c" gives A + 2, which is C. The digits below
    // rely on the same for Alpha0 to Alpha9.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return KeyCode(int(KeyCode::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return KeyCode(int(KeyCode::Alpha0) + (name[0] - '0'));
    return KeyCode::None;
}

int Input::touchCount() { return S().touching ? 1 : 0; }

// Whatever the index, this returns the one stored touch. It keeps its last values after the touch
// ends, so check touchCount() first.
Touch Input::GetTouch(int index) {
    (void)index;
    return S().touch;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
Vector3 Input::mousePosition() { return Vector3(S().mouse.x, S().mouse.y, 0.0f); }
// The key indexes the array directly, so it must be a real key and not Count.
bool Input::GetKeyDown(KeyCode key) { return S().keyDown[size_t(key)]; }
bool Input::GetKey(KeyCode key) { return S().key[size_t(key)]; }
bool Input::GetKeyUp(KeyCode key) { return S().keyUp[size_t(key)]; }
bool Input::anyKeyDown() {
    return S().down || std::any_of(S().keyDown.begin(), S().keyDown.end(), [](bool b) { return b; });
}

void Input::PointerDown(Vector2 p) { S().events.push_back({PointerEvent::Down, p}); }
void Input::PointerMove(Vector2 p) { S().events.push_back({PointerEvent::Move, p}); }
void Input::PointerUp(Vector2 p) { S().events.push_back({PointerEvent::Up, p}); }
void Input::KeyDown(KeyCode key) { S().keyEvents.emplace_back(key, true); }
void Input::KeyUp(KeyCode key) { S().keyEvents.emplace_back(key, false); }

void Input::BeginFrame(float deltaTime) {
    State& s = S();
    s.down = s.up = false;
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    bool wasTouching = s.touching;
    // An ended touch stays visible for exactly one frame and is dropped here at the start of the
    // next.
    if (s.touching && s.touch.phase == TouchPhase::Ended) s.touching = false;

    // Deferred events are older than the newly fed ones, so they go first to keep the order of
    // arrival.
    std::vector<PointerEvent> events = std::move(s.deferred);
    s.deferred.clear();
    events.insert(events.end(), s.events.begin(), s.events.end());
    s.events.clear();
    Vector2 start = s.mouse;
    bool pressed = false, released = false;
    for (size_t i = 0; i < events.size(); ++i) {
        const PointerEvent& e = events[i];
        if (pressed) {
            // A press frame ends at the press: the touch begins where the finger landed, and a
            // later move or release in the same frame comes next frame.
            s.deferred.assign(events.begin() + long(i), events.end());
            break;
        }
        // A new press waits a frame so that the Ended phase of the old touch can be seen. For up,
        // down, up fed together, the frames show Ended, Began and Ended.
        if (e.kind == PointerEvent::Down && released) {
            s.deferred.assign(events.begin() + long(i), events.end());
            break;
        }
        s.mouse = e.position;
        // A second Down while held only moves the pointer, and an Up without a press does the
        // same.
        if (e.kind == PointerEvent::Down && !s.held) {
            pressed = true;
            s.held = true;
            start = e.position;
        } else if (e.kind == PointerEvent::Up && s.held) {
            released = true;
            s.held = false;
        }
    }
    s.down = pressed;
    s.up = released;
    if (pressed) {
        s.touching = true;
        // Starting from a fresh Touch keeps values of the previous one from leaking into this
        // press.
        s.touch = Touch{};
        s.touch.phase = TouchPhase::Began;
        s.touch.position = s.touch.rawPosition = s.mouse;
        s.touch.deltaPosition = Vector2(0, 0);
        s.lastPosition = s.mouse;
    } else if (s.touching && (wasTouching || released)) {
        // The delta spans all moves of the frame: from (10, 10) through (12, 10) to (13, 14) it is
        // (3, 4), which gives Moved. A release takes precedence over movement.
        Vector2 delta = s.mouse - s.lastPosition;
        s.touch.deltaPosition = delta;
        s.touch.position = s.mouse;
        s.touch.phase = released ? TouchPhase::Ended
                                 : (delta.sqrMagnitude() > 0.0f ? TouchPhase::Moved : TouchPhase::Stationary);
        s.lastPosition = s.mouse;
    }
    s.touch.deltaTime = deltaTime;
    (void)start;

    // Keys are not deferred as the pointer is: a key pressed and released between two frames sets
    // both keyDown and keyUp, with key already false. A repeated down for a held key changes
    // nothing.
    for (auto& [key, isDown] : s.keyEvents) {
        size_t k = size_t(key);
        if (isDown && !s.key[k]) {
            s.keyDown[k] = true;
            s.key[k] = true;
        } else if (!isDown && s.key[k]) {
            s.keyUp[k] = true;
            s.key[k] = false;
        }
    }
    s.keyEvents.clear();
    // Mouse0 mirrors the pointer and is written last, so it overrides any Mouse0 key event fed
    // above.
    s.keyDown[size_t(KeyCode::Mouse0)] = s.down;
    s.key[size_t(KeyCode::Mouse0)] = s.held;
    s.keyUp[size_t(KeyCode::Mouse0)] = s.up;
}

void Input::Reset() { S() = State(); }

}  // namespace engine
