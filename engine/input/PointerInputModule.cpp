/*
 * Once per frame, Process samples touch 0 or the mouse into one persistent PointerEventData,
 * raycasts at that position, brings hover up to date and then runs at most one of Press, Drag and
 * Release. Hover goes first, so an object touched out of nowhere gets enter before pointer-down.
 * The gesture lives in that event data plus held_, which Press, Drag and Release rely on from
 * frame to frame. Handlers run in the middle of these steps and may destroy objects, so targets
 * are kept in Ref and read again after each dispatch.
 */
#include "engine/input/PointerInputModule.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

PointerInputModule::PointerInputModule() = default;
PointerInputModule::~PointerInputModule() = default;

// Null when this object has no EventSystem; Process and Drag both cope with that.
EventSystem* PointerInputModule::eventSystem() const {
    return GetComponent<EventSystem>();
}

// live_ is never set back to false here, so once the pointer has been seen its data stays
// available, even after Abandon.
PointerEventData* PointerInputModule::pointerData() const {
    return live_ ? pointer_.get() : nullptr;
}

bool PointerInputModule::IsPointerOverGameObject() const {
    return live_ && pointer_ && pointer_->pointerEnter;
}

void PointerInputModule::Awake() {
    // Where the pointer rests now, so that its first movement makes it live.
    lastMouse_ = Input::mousePosition();
    haveLastMouse_ = true;
}

void PointerInputModule::OnDisable() {
    Abandon();
}

// Clearing hovered also means that the next Process finds an empty old chain and sends enter again
// to whatever is under the pointer. lastPress and clickTime are kept.
void PointerInputModule::Abandon() {
    // A module switched off mid-gesture drops the gesture silently: its objects may be on their
    // way out (a scene unloading), so no handler runs from here.
    if (!pointer_) return;
    pointer_->hovered.clear();
    pointer_->pointerEnter = nullptr;
    pointer_->pointerPress = nullptr;
    pointer_->rawPointerPress = nullptr;
    pointer_->pointerDrag = nullptr;
    pointer_->dragging = false;
    pointer_->eligibleForClick = false;
    // With held_ down, the end of the abandoned touch is not taken for a release, and its movement
    // does not drag.
    held_ = false;
}

void PointerInputModule::Process() {
    const bool touching = Input::touchCount() > 0;
    const Touch touch = touching ? Input::GetTouch(0) : Touch{};
    const Vector2 mouse = Input::mousePosition();
    const Vector2 position = touching ? touch.position : mouse;
    if (!live_) {
        // The pointer exists once it has touched or moved; until then there is nothing to hover.
        bool moved = haveLastMouse_ && (mouse - lastMouse_).sqrMagnitude() > 0.0f;
        haveLastMouse_ = true;
        lastMouse_ = mouse;
        if (!touching && !moved) return;
        live_ = true;
        // Created once and then reused, so pointers handed out by pointerData stay valid for the
        // module's lifetime.
        if (!pointer_) pointer_ = std::make_unique<PointerEventData>(eventSystem());
        // Seeding the position makes the first live frame's delta zero instead of a jump from the
        // origin.
        pointer_->position = position;
    }
    PointerEventData& data = *pointer_;
    // A press that begins while an earlier one is still held (its release was never seen)
    // starts over.
    const bool pressed = touching && touch.phase == TouchPhase::Began;
    // Requiring held_ ignores the end of a touch whose press was not processed here.
    const bool released =
        touching && held_ && (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled);

    data.Reset();
    data.pointerId = touching ? touch.fingerId : 0;
    data.button = PointerEventData::InputButton::Left;
    // A finger landing far from the last position has not moved: after (100, 100), a tap at (400,
    // 300) reports zero, not (300, 200).
    data.delta = pressed ? Vector2::zero : position - data.position;
    data.position = position;

    EventSystem* system = eventSystem();
    // Without an event system nothing counts as hit, so everything still hovered gets exit below.
    if (system) {
        system->RaycastAll(data, hits_);
    } else {
        hits_.clear();
    }
    if (hits_.empty())
        data.pointerCurrentRaycast.Clear();
    else
        data.pointerCurrentRaycast = hits_.front();
    // Held as a Ref because enter and exit handlers run before Press or Release reads it again.
    Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;

    UpdateHover(over.get());
    // One branch per frame: movement that arrives together with the release reaches data.position
    // and delta but sends no drag event.
    if (pressed) {
        held_ = true;
        Press(over.get());
    } else if (released) {
        held_ = false;
        Release(over.get());
    } else if (held_) {
        Drag();
    }
}

// The chain is the object under the pointer and all its ancestors, with or without hover handlers.
// Moving from C (inside B inside A) to D (inside A) exits C then B and enters D, while A hears
// nothing.
void PointerInputModule::UpdateHover(GameObject* over) {
    if (!pointer_) return;
    PointerEventData& data = *pointer_;
    std::vector<Ref<GameObject>> chain;
    for (Transform* at = over ? &over->transform() : nullptr; at; at = at->parent())
        chain.emplace_back(&at->gameObject());
    auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* object) {
        return std::any_of(list.begin(), list.end(),
                           [&](const Ref<GameObject>& r) { return r.get() == object; });
    };
    // Copied because data.hovered is replaced before the dispatch loops. Destroyed objects are
    // dropped, as they can neither match the new chain nor receive exit.
    std::vector<Ref<GameObject>> old = data.hovered;
    old.erase(std::remove_if(old.begin(), old.end(), [](const Ref<GameObject>& r) { return !r; }), old.end());
    bool same =
        old.size() == chain.size() &&
        std::equal(old.begin(), old.end(), chain.begin(),
                   [](const Ref<GameObject>& a, const Ref<GameObject>& b) { return a.get() == b.get(); });
    if (same) {
        data.hovered = chain;
        data.pointerEnter = Ref<GameObject>(over);
        return;
    }
    // Objects the pointer left exit, innermost first; objects it newly entered get enter,
    // outermost first; their shared ancestors hear nothing.
    data.pointerEnter = Ref<GameObject>(over);
    // Stored before any handler runs, so exit and enter handlers already read the new hover state.
    data.hovered = chain;
    for (auto& left : old) {
        if (GameObject* object = left.get(); object && !contains(chain, object)) {
            ExecuteEvents::Execute<IPointerExitHandler>(object, data);
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (GameObject* object = it->get(); object && !contains(old, object)) {
            ExecuteEvents::Execute<IPointerEnterHandler>(object, data);
        }
    }
}

// Runs pointer-down first, then settles the press target, click count and drag target, which stay
// fixed for Drag and Release.
void PointerInputModule::Press(GameObject* overObject) {
    PointerEventData& data = *pointer_;
    Ref<GameObject> over(overObject);
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;

    GameObject* target = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over.get(), data);
    if (!target) target = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
    const float now = Time::unscaledTime;
    // Each press is compared with the one before it, not with the first of the series: presses on
    // one target at 1.00, 1.20 and 1.45 s count 1, 2, 3, and one at 1.80 s starts again at 1.
    // Counting here means the click sent at release reads the new count.
    if (target && target == data.lastPress.get() && now - data.clickTime < MULTI_CLICK_SECONDS) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = Ref<GameObject>(target);
    data.rawPointerPress = over;
    // Release clears pointerPress but not this, so the next press can be compared with it.
    data.lastPress = Ref<GameObject>(target);

    data.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(over.get()));
    if (data.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(data.pointerDrag.get(), data);
}

// Called on each held frame after the press. Sends nothing while the pointer rests or when the
// press found no drag target.
void PointerInputModule::Drag() {
    PointerEventData& data = *pointer_;
    if (!data.pointerDrag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        EventSystem* system = eventSystem();
        const float threshold = float(system ? system->pixelDragThreshold : 10);
        // Measured from the press, so slow movement adds up over frames. Squares avoid a root:
        // with a threshold of 10, an offset of (6, 8) gives 100 >= 100 and starts the drag.
        const bool far = (data.position - data.pressPosition).sqrMagnitude() >= threshold * threshold;
        // Press turns the threshold on before initialize-potential-drag, so a handler of that
        // event can switch it off and have the drag begin at the first movement.
        if (data.useDragThreshold && !far) return;
        Ref<GameObject> dragTarget = data.pointerDrag;
        ExecuteEvents::Execute<IBeginDragHandler>(dragTarget.get(), data);
        data.dragging = true;
        // Rules out the click even when one object is both press and drag target.
        data.eligibleForClick = false;
        if (data.pointerPress.get() != dragTarget.get()) {
            // The press hands over to the drag: it ends here and will not click.
            Ref<GameObject> press = data.pointerPress;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
            ExecuteEvents::Execute<IPointerUpHandler>(press.get(), data);
        }
    }
    // Checked again because the begin-drag or pointer-up handler may have destroyed the drag
    // target.
    if (data.dragging && data.pointerDrag) ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.get(), data);
}

// Sends pointer-up, click, drop and end-drag in that order. The gesture fields are cleared only
// afterwards, so a drop handler can still read pointerDrag to learn what was dropped.
void PointerInputModule::Release(GameObject* overObject) {
    PointerEventData& data = *pointer_;
    Ref<GameObject> over(overObject);
    Ref<GameObject> press = data.pointerPress;
    Ref<GameObject> drag = data.pointerDrag;
    const bool dragging = data.dragging;
    const bool clickable = data.eligibleForClick;

    ExecuteEvents::Execute<IPointerUpHandler>(press.get(), data);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
    // Compares handlers, not raw objects: pressing a button's label and releasing on its icon
    // clicks if both lead to the button. A press target that took pointer-down but is not itself
    // the click handler found here gets no click.
    if (clickable && press && press.get() == clickHandler) {
        ExecuteEvents::Execute<IPointerClickHandler>(press.get(), data);
    }
    if (drag && dragging) ExecuteEvents::ExecuteHierarchy<IDropHandler>(over.get(), data);
    if (drag && dragging) ExecuteEvents::Execute<IEndDragHandler>(drag.get(), data);

    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
}

}  // namespace engine

ENGINE_REFLECT(engine::PointerInputModule, "engine.PointerInputModule") {
    type.Base<engine::Behaviour>();
}
