/*
 * Start picks or finds the shape, hands its painter and container to the filler, and wires the
 * optional controls to small handlers. The slider handler only records a value; Update applies
 * that value, or the auto-fill one, to the filler and passes the resulting stroke and point on to
 * the input, so both stand at the same place. Finger tracing runs the other way: the input reports
 * its progress and the slider follows silently. The hint runs beside all this as a routine that
 * Start launches and the hide button can stop.
 */
#include "app/tracing/Demo/TraceDemo.h"

#include <algorithm>
#include <cmath>

#include "app/tracing/Demo/Background.h"
#include "app/tracing/GeometryContainer.h"
#include "app/tracing/TraceCanvasScaler.h"
#include "app/tracing/TraceFiller.h"
#include "app/tracing/TraceInput.h"
#include "app/tracing/TracePainter.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace TraceCurve::Demo {

namespace {
// The stand-in device reports no refresh rate; phones and this window run at 60.
constexpr int SCREEN_REFRESH_RATE = 60;
}  // namespace

void TraceDemo::Awake() {
    engine::Application::targetFrameRate = std::max(SCREEN_REFRESH_RATE, 30);
}

void TraceDemo::Start() {
    // The count is read before it is raised, so the starts that read 0, 1 and 2 show the hint and
    // the one that reads 3 does not. A restart reloads the scene and counts as another start.
    runningCount = engine::PlayerPrefs::GetInt(RunningCount, 0);
    engine::PlayerPrefs::SetInt(RunningCount, runningCount + 1);

    // The first entry of the selected kind that has a template wins; later ones of the same kind
    // are ignored.
    for (const DemoTraceComponents& entry : DemoComponents) {
        if (entry.Type != SelectedComponent || !entry.Template) continue;
        // Under the demo, so the shape goes when the demo does.
        engine::GameObject& made = engine::Object::Instantiate(*entry.Template, &transform());
        made.SetActive(true);
        demoObject = &made;
        break;
    }
    // Without a template of the selected kind the demo drives the shape already in the scene.
    engine::GameObject* shape = demoObject.get();
    TracePainter* painter = shape ? shape->GetComponentInChildren<TracePainter>(true)
                                  : engine::Object::FindObjectOfType<TracePainter>();
    GeometryContainer* container = shape ? shape->GetComponentInChildren<GeometryContainer>(true)
                                         : engine::Object::FindObjectOfType<GeometryContainer>();
    input = shape ? shape->GetComponentInChildren<TraceInput>(true)
                  : engine::Object::FindObjectOfType<TraceInput>();
    background = shape ? shape->GetComponentInChildren<Demo::Background>(true)
                       : engine::Object::FindObjectOfType<Demo::Background>();
    if (TraceCurve::TraceFiller* filler = TraceFiller.get()) {
        filler->TracePainter = painter;
        filler->GeometryContainer = container;
        // Without a Follow toggle the painter's own setting is written back through its setter, so
        // its value stays as it was.
        if (painter)
            painter->SetSetBrushAngleFollowPath(Follow ? Follow->isOn() : painter->SetBrushAngleFollowPath());
        if (auto* scaler = shape ? shape->GetComponentInChildren<TraceCanvasScaler>(true) : nullptr)
            scaler->Filler = filler;
    }

    if (TraceInput* traceInput = input.get()) {
        // The slider is moved without notifying, or OnFillSlider would treat the trace as a slider
        // drag. Clearing updateProgress drops a slider value still waiting for Update, which would
        // otherwise overwrite the finger's progress. The progress field keeps the last slider or
        // auto-fill value.
        traceInput->OnProgress.AddListener(*this, [this](float value) {
            if (Fill) Fill->SetValueWithoutNotify(value);
            updateProgress = false;
        });
    }
    if (HideTutorial)
        HideTutorial->onClick.AddListener(*this, [this] {
            // A stopped routine never reaches its closing lines, so the flag and the hint object
            // are reset here as well.
            StopRoutine(tutorialRoutine);
            tutorialRunning = false;
            if (Tutorial) Tutorial->SetActive(false);
        });
    if (Restart)
        Restart->onClick.AddListener(
            *this, [] { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name()); });
    if (Fill) Fill->onValueChanged.AddListener(*this, [this](float value) { OnFillSlider(value); });
    if (AutoFill) AutoFill->onValueChanged.AddListener(*this, [this](bool on) { SetAutoFill(on); });
    // The handler keeps a Ref instead of the raw pointer and tests it at every switch, since it
    // runs long after Start has returned.
    if (Cursor)
        Cursor->onValueChanged.AddListener(*this, [painter = engine::Ref<TracePainter>(painter)](bool on) {
            if (painter && painter->BrushObject) painter->BrushObject->gameObject().SetActive(on);
        });
    if (Background)
        Background->onValueChanged.AddListener(*this, [this](bool on) {
            if (background && background->BackgroundObject) background->BackgroundObject->SetActive(on);
        });
    if (Follow)
        Follow->onValueChanged.AddListener(*this, [painter = engine::Ref<TracePainter>(painter)](bool on) {
            if (!painter) return;
            painter->SetSetBrushAngleFollowPath(on);
            // With following off, the brush would otherwise keep the angle it last took from the
            // path.
            if (!on && painter->BrushObject) painter->BrushObject->SetLocalEulerAngles({0, 0, 0});
        });

    if (runningCount < TutorialMaxShows) tutorialRoutine = StartRoutine(ShowTutorial());
}

// While auto fill runs, the input and the slider are disabled so that neither competes with it for
// the progress. The fill goes on from the current progress, not from zero.
void TraceDemo::SetAutoFill(bool on) {
    updateFill = on;
    if (input) input->SetEnabled(!on);
    if (Fill) Fill->SetEnabled(!on);
}

engine::Routine TraceDemo::ShowTutorial() {
    tutorialRunning = true;
    // The container samples its strokes in Update, so waiting for the end of the frame lets that
    // happen before the brush position is read.
    co_await engine::WaitForEndOfFrame{};
    TracePainter* painter = input && input->TracePainter ? input->TracePainter.get() : nullptr;
    if (Tutorial && painter && painter->BrushObject) {
        engine::Vector3 at = painter->BrushObject->position();
        // On an overlay canvas the brush position is in screen pixels, so it is converted through
        // the main camera before the hint is placed in world space. Without a main camera the
        // pixel position is used unchanged.
        const bool overlay =
            SelectedComponent == DemoTraceComponents::ComponentsType::Canvas && painter->IsCanvasOverlay();
        if (overlay) {
            if (engine::Camera* camera = engine::Camera::main())
                at = camera->ScreenToWorldPoint({at.x, at.y, 0.0f});
        }
        engine::Transform& hint = TutorialContainer ? *TutorialContainer : Tutorial->transform();
        // Only x and y follow the brush; the hint keeps its own depth.
        hint.SetPosition({at.x, at.y, hint.position().z});
        Tutorial->SetActive(true);
    }
    // The wait runs even when there was nothing to show, so tutorialRunning stays true for the
    // full duration either way unless the hide button ends it.
    co_await engine::WaitForSeconds(TutorialDuration);
    if (Tutorial) Tutorial->SetActive(false);
    tutorialRunning = false;
}

// Only stores the value; the next Update applies it. The label drops the fraction, so 0.759 shows
// as 75.
void TraceDemo::OnFillSlider(float value) {
    updateProgress = true;
    progress = value;
    if (SliderText) SliderText->text = std::to_string(int(value * 100.0f));
}

void TraceDemo::StepGeometry() {
    TraceCurve::TraceFiller* filler = TraceFiller.get();
    if (!filler || !input || geometrySteps.empty()) return;
    // Wraps round after the full fill. With the twelve default steps and a starting index of 1,
    // the first press goes to stroke 2, the eleventh fills everything and the twelfth returns to
    // stroke 0.
    if (geometryIndex + 1 > int(geometrySteps.size())) geometryIndex = 0;
    int geometry = 0, point = 0;
    // The last entry stands for the complete shape, so its stroke number is never read.
    if (geometryIndex == int(geometrySteps.size()) - 1) {
        filler->UpdateProgress(1.0f, geometry, point);
        input->SetProgress(geometry, point);
        ++geometryIndex;
        return;
    }
    // A shape with fewer strokes than the steps name stops at its last stroke.
    const int last = std::max(filler->LastGeometryIndex(), 0);
    // The inner max keeps the upper bound at 0 or more, because clamp needs its bounds in order.
    const int stroke = std::clamp(geometrySteps[size_t(std::max(geometryIndex, 0))], 0, last);
    filler->UpdateGeometryProgress(stroke);
    input->SetProgress(stroke, 0);
    ++geometryIndex;
}

void TraceDemo::Update() {
    // With neither flag set, the filler and input are left alone, so finger tracing is not
    // overwritten each frame.
    if (updateFill || updateProgress) {
        if (updateFill) {
            // Dividing by DivideRatio makes a full pass take 20 seconds: a 0.1 s frame moves
            // progress by 0.005.
            progress += (moveForward ? 1.0f : -1.0f) * engine::Time::deltaTime / DivideRatio;
            if (progress >= 1.0f || progress <= 0.0f) moveForward = !moveForward;
        }
        if (TraceCurve::TraceFiller* filler = TraceFiller.get()) {
            int geometry = 0, point = 0;
            // The filler turns the fraction into a stroke and a point, which the input then takes
            // as its own position.
            filler->UpdateProgress(progress, geometry, point);
            if (input) input->SetProgress(geometry, point);
        }
        if (Fill) Fill->SetValueWithoutNotify(progress);
        // A slider move is applied once, while auto fill comes back every frame through
        // updateFill.
        updateProgress = false;
    }
    // Runs after the fill above, so a press in the same frame has the last word.
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) StepGeometry();
}

// The numbers repeat the enum's values by hand; a change to one needs the same change in the
// other.
ENGINE_REFLECT_ENUM(TraceDemo::DemoTraceComponents::ComponentsType,
                    "TraceCurve.Demo.TraceDemo.DemoTraceComponents.ComponentsType",
                    {{"Canvas", 0}, {"SpriteRenderer", 1}, {"MeshRenderer", 2}});

ENGINE_REFLECT(TraceDemo::DemoTraceComponents, "TraceCurve.Demo.TraceDemo.DemoTraceComponents") {
    type.Field("Type", &TraceDemo::DemoTraceComponents::Type);
    type.Field("Template", &TraceDemo::DemoTraceComponents::Template);
}

ENGINE_REFLECT(Background, "TraceCurve.Demo.Background") {
    type.Base<engine::Behaviour>();
    type.Field("BackgroundObject", &Background::BackgroundObject);
}

// The public references and settings are registered; the private state is left out because it has
// defaults or is set up in Start.
ENGINE_REFLECT(TraceDemo, "TraceCurve.Demo.TraceDemo") {
    using T = TraceDemo;
    type.Base<engine::Behaviour>();
    type.Field("DemoComponents", &T::DemoComponents);
    type.Field("SelectedComponent", &T::SelectedComponent);
    type.Field("TraceFiller", &T::TraceFiller);
    type.Field("HideTutorial", &T::HideTutorial);
    type.Field("Restart", &T::Restart);
    type.Field("Fill", &T::Fill);
    type.Field("AutoFill", &T::AutoFill);
    type.Field("Cursor", &T::Cursor);
    type.Field("Background", &T::Background);
    type.Field("Follow", &T::Follow);
    type.Field("SliderText", &T::SliderText);
    type.Field("Tutorial", &T::Tutorial);
    type.Field("TutorialContainer", &T::TutorialContainer);
    type.Field("geometrySteps", &T::geometrySteps);
    type.Method("OnFillSlider", &T::OnFillSlider);
    type.Method("StepGeometry", &T::StepGeometry);
}

}  // namespace TraceCurve::Demo
