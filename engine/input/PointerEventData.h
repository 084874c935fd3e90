#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/input/RaycastResult.h"
#include "engine/math/Vector2.h"

namespace engine {

class EventSystem;

// The state of the one pointer as the event system sees it. The input module owns one
// instance per pointer and updates it in place every frame, so a handler that keeps the
// pointer it was given reads the live position while the pointer is held. Positions are
// screen pixels with the origin at the bottom left (engine/math/Units.h).
class PointerEventData : public Object {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    explicit PointerEventData(EventSystem* eventSystem = nullptr);

    // Marks the event as handled; modules reset it before each dispatch.
    void Use() { used = true; }
    void Reset() { used = false; }
    bool used = false;

    // The touch's finger id (0 for the primary pointer).
    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position;
    // Movement since the previous frame, in pixels.
    Vector2 delta;
    Vector2 pressPosition;
    // Scroll wheel movement this frame. The input module never sets it (one finger has no wheel),
    // so it reads zero unless a caller fills it.
    Vector2 scrollDelta;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // Unscaled time of the last click (seconds) and the number of quick clicks in a row.
    float clickTime = 0.0f;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    // The object under the pointer that received enter, and every object the pointer is in
    // (that object and its ancestors that got enter), deepest first.
    Ref<GameObject> pointerEnter;
    std::vector<Ref<GameObject>> hovered;
    // The press target (nearest pointer-down handler, else nearest click handler).
    Ref<GameObject> pointerPress;
    // The object actually under the pointer at the press, handler or not.
    Ref<GameObject> rawPointerPress;
    // The last press target, kept for click counting.
    Ref<GameObject> lastPress;
    // The drag target, fixed at the press.
    Ref<GameObject> pointerDrag;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }

    // The event system's selected object (BaseEventData.selectedObject); nullptr without one.
    GameObject* selectedObject() const;
    void SetSelectedObject(GameObject* object);
    EventSystem* eventSystem() const;

private:
    Ref<EventSystem> eventSystem_;
};

}  // namespace engine
