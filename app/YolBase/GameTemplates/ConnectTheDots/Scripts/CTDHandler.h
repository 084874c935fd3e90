#pragma once
#include <string>
#include <vector>

#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "app/YolBase/GameUtils/Scripts/ConnectTheDots/CTDPen.h"
#include "app/extensions/SingletonComponent.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace YolBase::GameTemplates::ConnectTheDots::Scripts {

// Runs a connect-the-dots game: the children of `dotsParent` are the dots, reached in order by
// resting the pen on the next one or tapping it. Each reached dot draws the line on, turns green
// and moves the pulse; after the last one the lines, pen and dots fade and the hidden picture
// lights up, raising onAllDotsConnected. Dot i is named "DOT <i+1>"; the pen's tagToCompare names
// the dot to reach next, so its hover tool fires only there.
class CTDHandler : public NEL::GameUtils::SingletonComponent<CTDHandler> {
public:
    static inline const std::string InteractionColliderObjectName = "Interaction Collider";

    engine::Ref<engine::AudioClip> dotConnectSound;
    engine::Ref<engine::AudioClip> gameCompletedSound;
    engine::Event<> onDotConnected;
    engine::Event<> onAllDotsConnected;
    float circleColliderRadius = 0.7f;
    engine::Color finalImageStartColor{0, 0, 0, 0.4f};
    // The visible dot templates, one per dot in dot order.
    std::vector<engine::Ref<engine::GameObject>> dotsRenderLst;
    float dotScale = 0.85f;
    std::vector<engine::Ref<engine::Transform>> _dotsPositionTransforms;
    engine::Ref<GameUtils::Scripts::SpriteRendererGroup> _finalImage;
    engine::Ref<GameUtils::Scripts::SpriteRendererGroup> _dotsImage;
    engine::Ref<engine::Transform> dotsParent;

    // The next dot is reached: records it on the pen's line and moves on; the last one glides the
    // pen onto it and ends the game 0.5 s after. Does nothing once every dot is reached.
    void OnPenHover();
    void GameCompleted();
    void HandleHighlights();
    // Pulses `object` (scale 1.1, yoyo without end) after `delay` seconds; the previous pulse's
    // object gets its scale back.
    void HandleNextDotTween(engine::GameObject* object, float delay);
    void InitializeDots();
    void PopulateDotsTransformsList();
    void AddRenderDots();
    void AddTappingCallbacks();

    void Start() override;

    int currentDotIndex() const { return _currentDotIndex; }
    int dotsCount() const { return _dotsCount; }
    GameUtils::Connect_The_Dots::Scripts::CTDPen* pen() const { return _pen.get(); }
    const std::vector<engine::Ref<engine::Transform>>& dotsRenderTransforms() const {
        return _dotsRenderTransforms;
    }
    engine::Transform* pulseTarget() const { return _pulseTarget.get(); }
    bool completed() const { return _completed; }

protected:
    void OnCreate() override;

private:
    // Logs what is missing or short and disables the component; false then.
    bool CheckData();
    void OnDotTapped(int index);
    void Glide(engine::Transform& dot, float seconds, bool defaultEase,
               engine::tween::TweenCallback onArrival);
    static void ColorDot(engine::Transform* dot, engine::Color color, float seconds);
    static std::string DotName(int index) { return "DOT " + std::to_string(index + 1); }

    std::vector<engine::Ref<engine::Transform>> _dotsRenderTransforms;
    int _currentDotIndex = 1;
    engine::Ref<GameUtils::Connect_The_Dots::Scripts::CTDPen> _pen;
    int _dotsCount = 0;
    engine::tween::Tween _nextDotTween;
    engine::Ref<engine::Transform> _pulseTarget;
    engine::Vector3 _pulseStartScale{1, 1, 1};
    bool _broken = false;
    bool _completed = false;
};

}  // namespace YolBase::GameTemplates::ConnectTheDots::Scripts
