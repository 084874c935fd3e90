#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/RaycastResult.h"

namespace engine {

class PointerEventData;
class PointerInputModule;

// The scene's pointer event hub: asks every enabled raycaster what lies under the pointer,
// orders the hits and lets its input module (a PointerInputModule on the same object) turn
// this frame's touch 0 into pointer events at frame step 6, before Update. Only the current
// system dispatches: the first one enabled of those enabled now.
class EventSystem : public Behaviour {
public:
    static EventSystem* current();

    // Pixels the pointer must move from the press before a drag begins.
    int pixelDragThreshold = 10;
    // Kept for scene data; there is no keyboard or pad navigation.
    bool sendNavigationEvents = true;
    // Selected when the system starts.
    Ref<GameObject> firstSelectedGameObject;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* selected);
    // The enabled input module on this object, or nullptr.
    PointerInputModule* currentInputModule() const;

    // Every hit under eventData.position from every enabled raycaster, best first (see
    // RaycastComparer). `results` is cleared first.
    void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results);
    // The best-hit order, true when `a` lies above `b`: the higher camera depth first; then
    // the higher module priorities (overlay canvases above everything); then the later sorting
    // layer, the higher sorting order, the greater depth within one raycaster, the nearer hit;
    // and last the order the raycaster reported.
    static bool RaycastComparer(const RaycastResult& a, const RaycastResult& b);
    // True while the pointer is over something a raycaster hits (UI, or a collider with a
    // pointer raycaster); `pointerId` is accepted for compatibility (there is one pointer).
    bool IsPointerOverGameObject(int pointerId = -1) const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Frame step 6 (installed as a frame hook): the current system's module processes input.
    static void DispatchFrame();
    // When set and true for a frame, no pointer event reaches the scene that frame (something
    // drawn above every canvas, such as an ad panel, took the pointer).
    static inline std::function<bool()> pointerBlocker;

private:
    Ref<GameObject> selected_;
};

}  // namespace engine
