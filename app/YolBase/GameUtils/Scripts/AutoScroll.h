#pragma once
#include <set>
#include <string>

#include "app/YolBase/Core/Scripts/IUniqueIDObject.h"
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ScrollRect.h"

namespace YolBase::GameUtils {

// A one-time hint scroll of the scroll view on its object: forward, then optionally back,
// at most once per UniqueID in an app run. Any touch cancels it (and the id stays used).
class AutoScroll : public engine::Behaviour, public Core::Scripts::IUniqueIDObject {
public:
    std::string _uniqueID;
    // Normalised scroll units per second; at or below 0 the hint is logged and skipped.
    float _scrollSpeed = 1.0f;
    float _startDelay = 0.5f;
    engine::Vector2 _forwardPosition{1.0f, 1.0f};
    bool _shouldReturn = true;
    float _returnDelay = 0.25f;
    engine::Vector2 _backwardPosition{0.0f, 0.0f};
    bool _scrollOnStart = false;
    engine::Event<> OnScrollStartEvent;
    // Raised when the hint ends without a touch.
    engine::Event<> OnScrollEndEvent;

    static inline std::set<std::string> HasExecuted;

    const std::string& UniqueID() const override { return _uniqueID; }

    void Start() override;
    void Update() override;
    void ScrollInit();

private:
    engine::Ref<engine::ScrollRect> _scrollRect;
};

}  // namespace YolBase::GameUtils
