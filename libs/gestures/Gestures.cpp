/*
 * Turns one pointer's state per frame into finger updates and swipes. GestureDriver::Update reads
 * touch 0 and passes it to Process, which keeps the finger between frames and calls the update
 * listeners while it is down and the swipe listeners after a quick, long enough lift. All state is
 * static, so listeners and the finger are shared by the whole program.
 */
#include "libs/gestures/Gestures.h"

#include <utility>

#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace libs::gestures {

namespace {
// Reads as empty once the driver is destroyed, so EnsureDriver then makes a new one.
engine::Ref<GestureDriver> driver;
}

int Gestures::AddFingerSwipe(Listener listener) {
    // Both lists draw from one counter, so an id is never shared between a swipe and an update
    // listener. Removing an unknown id does nothing.
    swipe_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void Gestures::RemoveFingerSwipe(int id) {
    std::erase_if(swipe_, [id](const Entry& entry) { return entry.id == id; });
}

int Gestures::AddFingerUpdate(Listener listener) {
    update_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void Gestures::RemoveFingerUpdate(int id) {
    std::erase_if(update_, [id](const Entry& entry) { return entry.id == id; });
}

// Over a copy: a listener may remove itself or others while it runs.
void Gestures::Call(const std::vector<Entry>& list, const Finger& finger) {
    const std::vector<Entry> snapshot = list;
    for (const Entry& entry : snapshot) entry.listener(finger);
}

void Gestures::Process(bool down, engine::Vector2 screenPosition, float deltaTime) {
    if (down) {
        if (!fingerDown_) {
            fingerDown_ = true;
            // A new touch starts with age 0 and all three positions equal, so both deltas are zero
            // on its first frame.
            finger_ = Finger{};
            finger_.startScreenPosition = screenPosition;
            finger_.lastScreenPosition = screenPosition;
            finger_.screenPosition = screenPosition;
        } else {
            finger_.lastScreenPosition = finger_.screenPosition;
            finger_.screenPosition = screenPosition;
            finger_.age += deltaTime;
        }
        Call(update_, finger_);
        return;
    }
    // Without a finger down there is nothing to lift, so frames without touch end here.
    if (!fingerDown_) return;
    fingerDown_ = false;
    finger_.up = true;
    finger_.age += deltaTime;
    finger_.screenPosition = screenPosition;
    finger_.lastScreenPosition = screenPosition;
    // Both limits are inclusive: a lift at (140, 130) after a start at (100, 100) travelled
    // exactly 50 pixels and passes a threshold of 50.
    if (finger_.SwipeScreenDelta().magnitude() >= swipeThreshold && finger_.age <= swipeMaxTime)
        Call(swipe_, finger_);
}

void Gestures::EnsureDriver() {
    if (driver) return;
    engine::GameObject& object = engine::GameObject::Create("Gestures");
    engine::Object::DontDestroyOnLoad(object);
    driver = engine::Ref<GestureDriver>(&object.AddComponent<GestureDriver>());
}

// nextId_ keeps counting, so ids handed out before a reset cannot match later listeners.
void Gestures::Reset() {
    swipe_.clear();
    update_.clear();
    fingerDown_ = false;
    finger_ = Finger{};
}

void GestureDriver::Update() {
    if (engine::Input::touchCount() == 0) {
        const engine::Vector3 mouse = engine::Input::mousePosition();
        Gestures::Process(false, {mouse.x, mouse.y}, engine::Time::deltaTime);
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    const bool down = touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled;
    Gestures::Process(down, touch.position, engine::Time::deltaTime);
}

ENGINE_REFLECT(GestureDriver, "Gestures.GestureDriver") {
    type.Base<engine::Behaviour>();
}

}  // namespace libs::gestures
