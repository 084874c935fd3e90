/*
 * Turns the pages of a carousel from two sources that share one index, _swipeCount: a timed
 * routine begun in Start, and mouse button 0 polled in Update. A press and a release over the
 * target image are stored, and the release runs the swipe test on the two points. Both sources
 * wrap the index themselves and then hand it to Show, which switches the page and dot objects. A
 * swipe does not restart the timer, so a timed advance may follow it after less than a full
 * interval.
 */
#include "app/Zavrin/Modules/UIEffects/PannelSwipeDetection.h"

#include <cmath>
#include <string>

#include "app/Zavrin/PluginManager.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Image.h"

void PannelSwipeDetection::Start() {
    StartRoutine(AutoAdvance());
}

engine::Routine PannelSwipeDetection::AutoAdvance() {
    while (true) {
        const int pages = static_cast<int>(_gameScreens.size());
        // Wraps past the last page: with 3 pages, index 2 becomes (2 + 1) % 3 = 0. The check for
        // zero pages must stay, since a modulo by zero is undefined.
        _swipeCount = pages > 0 ? (_swipeCount + 1) % pages : 0;
        Show(_swipeCount);
        co_await engine::WaitForSeconds(toggleInterval);
        engine::Log::Info("timer  : " + std::to_string(_swipeCount));
    }
}

void PannelSwipeDetection::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        const engine::Vector3 p = engine::Input::mousePosition();
        if (PointerOverTarget({p.x, p.y})) {
            _fingerDownPosition = {p.x, p.y};
            _fingerDownTime = static_cast<float>(engine::Time::time);
        }
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        const engine::Vector3 p = engine::Input::mousePosition();
        if (PointerOverTarget({p.x, p.y})) {
            _fingerUpPosition = {p.x, p.y};
            TestSwipe();
        }
    }
}

// Collects all hits under the point instead of the topmost one, so the image still counts when
// another element is drawn over it. Without an event system or a target image no press or release
// registers.
bool PannelSwipeDetection::PointerOverTarget(engine::Vector2 screenPosition) const {
    engine::EventSystem* system = engine::EventSystem::current();
    if (!system || !_targetImage) return false;
    engine::PointerEventData data(system);
    data.position = screenPosition;
    std::vector<engine::RaycastResult> hits;
    system->RaycastAll(data, hits);
    const engine::GameObject* target = &_targetImage->gameObject();
    for (const engine::RaycastResult& hit : hits)
        if (hit.gameObject.get() == target) return true;
    return false;
}

void PannelSwipeDetection::TestSwipe() {
    const engine::Vector2 delta = _fingerUpPosition - _fingerDownPosition;
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    const float held = static_cast<float>(engine::Time::time) - _fingerDownTime;
    // Both limits are exclusive: a release exactly 0.1 seconds after the press is still not a
    // swipe.
    if (distance <= MinDistanceForSwipe || held <= MinDurationForSwipe) return;
    // A tie counts as vertical: a move of (20, 20) turns no page, while (-30, 10) goes on as a
    // left swipe.
    if (std::fabs(delta.x) <= std::fabs(delta.y)) return;
    const Direction direction = delta.x > 0.0f ? Direction::Right : Direction::Left;
    if (auto* hub = PluginManager::Instance())
        hub->PlaySound(Zavrin::Modules::AudioHandler::CommonSound::ButtonClick);
    const int pages = static_cast<int>(_gameScreens.size());
    if (pages == 0) return;
    if (direction == Direction::Right) {
        // A right swipe steps back and wraps at the front: with 3 pages, 0 goes to 2.
        _swipeCount = _swipeCount <= 0 ? pages - 1 : _swipeCount - 1;
        Show(_swipeCount);
        engine::Log::Info("swiperight : " + std::to_string(_swipeCount));
    } else {
        // A left swipe steps forward and wraps at the end: with 3 pages, 2 goes to 0.
        _swipeCount = _swipeCount >= pages - 1 ? 0 : _swipeCount + 1;
        Show(_swipeCount);
        engine::Log::Info("swipeleft : " + std::to_string(_swipeCount));
    }
}

// Hides everything first, so the caller need not know which page was showing. The two lists are
// bounds-checked separately because their lengths may differ: with 5 pages and 3 dots, index 4
// shows its page and no dot.
void PannelSwipeDetection::Show(int index) {
    for (auto& page : _gameScreens)
        if (page) page->SetActive(false);
    for (auto& dot : _dotScroll)
        if (dot) dot->SetActive(false);
    if (index >= 0 && index < static_cast<int>(_gameScreens.size()) && _gameScreens[index])
        _gameScreens[index]->SetActive(true);
    if (index >= 0 && index < static_cast<int>(_dotScroll.size()) && _dotScroll[index])
        _dotScroll[index]->SetActive(true);
}

ENGINE_REFLECT_ENUM(PannelSwipeDetection::Direction, "PannelSwipeDetection.Direction",
                    {{"Left", 0}, {"Right", 1}});

ENGINE_REFLECT(PannelSwipeDetection, "PannelSwipeDetection") {
    using T = PannelSwipeDetection;
    type.Base<engine::Behaviour>();
    type.Field("toggleInterval", &T::toggleInterval);
    type.Field("_gameScreens", &T::_gameScreens);
    type.Field("_dotScroll", &T::_dotScroll);
    type.Field("_targetImage", &T::_targetImage);
}
