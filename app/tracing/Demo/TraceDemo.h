#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
class Toggle;
class Transform;
}  // namespace engine

namespace TraceCurve {
class TraceFiller;
class TraceInput;
}  // namespace TraceCurve

namespace TraceCurve::Demo {

class Background;

// A stand-alone scene for trying the tracing engine: one demo shape, a fill slider, auto fill,
// cursor, background and follow switches, a restart button, a first-run hint, and the Space key
// stepping through stroke starts. Every UI reference is optional.
class TraceDemo : public engine::Behaviour {
public:
    struct DemoTraceComponents {
        enum class ComponentsType { Canvas = 0, SpriteRenderer = 1, MeshRenderer = 2 };
        ComponentsType Type = ComponentsType::Canvas;
        engine::Ref<engine::GameObject> Template;
    };

    static constexpr float DivideRatio = 20.0f;      // seconds for auto fill to cross the shape
    static constexpr float TutorialDuration = 5.0f;  // seconds
    static constexpr int TutorialMaxShows = 3;
    static constexpr const char* RunningCount = "RunningCount";

    std::vector<DemoTraceComponents> DemoComponents;
    DemoTraceComponents::ComponentsType SelectedComponent = DemoTraceComponents::ComponentsType::Canvas;
    engine::Ref<TraceCurve::TraceFiller> TraceFiller;
    engine::Ref<engine::Button> HideTutorial;
    engine::Ref<engine::Button> Restart;
    engine::Ref<engine::Slider> Fill;
    engine::Ref<engine::Toggle> AutoFill;
    engine::Ref<engine::Toggle> Cursor;
    engine::Ref<engine::Toggle> Background;
    engine::Ref<engine::Toggle> Follow;
    engine::Ref<engine::Text> SliderText;
    engine::Ref<engine::GameObject> Tutorial;
    engine::Ref<engine::Transform> TutorialContainer;
    std::vector<int> geometrySteps{0, 2, 5, 9, 11, 14, 17, 20, 23, 29, 32, 33};

    void OnFillSlider(float value);
    // One Space key press: the next stroke start of geometrySteps, or everything at the end.
    void StepGeometry();

    engine::GameObject* DemoObject() const { return demoObject.get(); }
    TraceInput* Input() const { return input.get(); }
    float Progress() const { return progress; }
    int GeometryStepIndex() const { return geometryIndex; }
    bool TutorialRunning() const { return tutorialRunning; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine ShowTutorial();
    void SetAutoFill(bool on);

    engine::Ref<engine::GameObject> demoObject;
    engine::Ref<TraceInput> input;
    engine::Ref<Demo::Background> background;
    float progress = 0.0f;
    int runningCount = 0;
    bool updateFill = false;
    bool updateProgress = false;
    bool moveForward = true;
    int geometryIndex = 1;
    bool tutorialRunning = false;
    engine::RoutineHandle tutorialRoutine;
};

}  // namespace TraceCurve::Demo
