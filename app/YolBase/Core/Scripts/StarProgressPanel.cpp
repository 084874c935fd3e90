/*
 * Shows progress as a row of star pairs and raises an event when the target is reached. For each
 * slot, a refresh compares the slot's index with CurrentProgress and activates one star of the
 * pair. Awake builds the row through ResetProgress; the step methods clamp the counter and then
 * refresh, which first rebuilds the row if the target has changed since the last build.
 */
#include "app/YolBase/Core/Scripts/StarProgressPanel.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::Core::Scripts {

void StarProgressPanel::Awake() {
    ResetProgress();
}

void StarProgressPanel::ResetProgress() {
    RebuildStars();
    CurrentProgress = 0;
    RefreshView();
}

void StarProgressPanel::RebuildStars() {
    // Sized before the parent is checked, so a missing parent leaves lists of the right length
    // with empty entries. RefreshView skips those and does not rebuild on each call.
    _initialStars.assign(size_t(Target()), {});
    _completedStars.assign(size_t(Target()), {});
    _built = true;
    // The parent should hold nothing but stars, since all its children are destroyed before the
    // new ones are made.
    engine::Transform* parent = starsParent.get();
    if (!parent) {
        engine::Log::Error("StarProgressPanel: starsParent is not set");
        return;
    }
    while (parent->childCount() > 0) engine::Object::DestroyImmediate(&parent->GetChild(0).gameObject());
    // With both templates set and a target of 2, the children come out as Star 1, Star 1, Star 2,
    // Star 2.
    for (int i = 1; i <= Target(); ++i) {
        const std::string name = engine::Format("Star {0}", i);
        if (engine::GameObject* initial = initialStarTemplate.get()) {
            auto& star = engine::Object::Instantiate(*initial, parent, false);
            star.name = name;
            _initialStars[size_t(i - 1)] = engine::Ref<engine::GameObject>(&star);
        }
        if (engine::GameObject* completed = completedStarTemplate.get()) {
            auto& star = engine::Object::Instantiate(*completed, parent, false);
            star.name = name;
            star.SetActive(false);
            _completedStars[size_t(i - 1)] = engine::Ref<engine::GameObject>(&star);
        }
    }
}

void StarProgressPanel::RefreshView() {
    if (!_built || int(_initialStars.size()) != Target() || int(_completedStars.size()) != Target())
        RebuildStars();
    // With a target of 5 and a progress of 2, slots 0 and 1 show the completed star and slots 2 to
    // 4 the initial one.
    for (int i = 0; i < Target(); ++i) {
        if (auto* initial = _initialStars[size_t(i)].get()) initial->SetActive(i >= CurrentProgress);
        if (auto* completed = _completedStars[size_t(i)].get()) completed->SetActive(i < CurrentProgress);
    }
}

void StarProgressPanel::IncreaseProgress() {
    // The clamp also pulls in a value written from outside: 9 with a target of 3 becomes 3.
    CurrentProgress = std::clamp(CurrentProgress + 1, 0, Target());
    RefreshView();
    if (CurrentProgress == Target()) onTargetReached.Invoke();
}

void StarProgressPanel::DecreaseProgress() {
    CurrentProgress = std::clamp(CurrentProgress - 1, 0, Target());
    RefreshView();
}

ENGINE_REFLECT(StarProgressPanel, "YolBase.Core.Scripts.StarProgressPanel") {
    using T = StarProgressPanel;
    type.Base<engine::Behaviour>();
    type.Field("TargetStars", &T::TargetStars);
    type.Field("onTargetReached", &T::onTargetReached);
    type.Field("initialStarTemplate", &T::initialStarTemplate);
    type.Field("completedStarTemplate", &T::completedStarTemplate);
    type.Field("starsParent", &T::starsParent);
    type.Field("CurrentProgress", &T::CurrentProgress);
    type.Method("ResetProgress", &T::ResetProgress);
    type.Method("IncreaseProgress", &T::IncreaseProgress);
    type.Method("DecreaseProgress", &T::DecreaseProgress);
}

}  // namespace YolBase::Core::Scripts
