/*
 * Runs the decorator's timed hints as a chain of routines, each of which shows a picture, waits,
 * hides it and starts the next. A flag per hint tells Update which picture to sweep between its
 * two points. The drag hint cuts the chain short and borrows the colour picture.
 */
#include "app/scene3d/cake_decorator/tutorialController.h"

#include <cmath>

#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"

namespace cakeMaker {

ENGINE_STATICS_RESET(cakeMakerTutorial) {
    tutorialController::instance = {};
}

namespace {
// 0 up to 1 and back over 2 * period seconds.
float Triangle(float t, float period) {
    // With a period of 0.8, t = 0 gives 0, 0.8 gives 1, 1.2 gives 0.5 and 1.6 is back at 0.
    return 1.0f - std::abs(std::fmod(t / period, 2.0f) - 1.0f);
}
}  // namespace

void tutorialController::Awake() {
    if (instance && instance.get() != this) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance = engine::Ref<tutorialController>(this);
}

void tutorialController::Start() {
    if (engine::PlayerPrefs::GetInt("tutorialShown", 0) == 0) engine::PlayerPrefs::SetInt("tutorialShown", 1);
    StartRoutine(cakeDraw());
}

// A picture that isn't set is skipped, so the chain keeps its timing without it.
void tutorialController::Show(const engine::Ref<engine::ui::Image>& image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}

void tutorialController::Place(const engine::Ref<engine::ui::Image>& image, engine::Vector3 a,
                               engine::Vector3 b, float p) {
    if (image) image->transform().SetLocalPosition(a + (b - a) * p);
}

// An index past the end or an empty entry gives the local origin. Negative indices aren't checked;
// Update passes 0 to 3.
engine::Vector3 tutorialController::PointAt(int index) const {
    return index < int(points.size()) && points[index] ? points[index]->localPosition() : engine::Vector3{};
}

void tutorialController::Update() {
    const float t = engine::Time::time;
    const float p = Triangle(t, speed);
    if (isCakeDraw) Place(cakeDraw_Img, PointA, PointB, p);
    if (isCakeRotLR) Place(cakeRot_ImgtLR, PointC, PointD, p);
    if (isCakeRotUD) Place(cakeRot_ImgUD, PointE, PointF, p);
    // Doubled time halves the sweep: 0.4 seconds one way at the default speed.
    if (isColorSelect) Place(colorSelect_img, PointAt(0), PointAt(1), Triangle(2.0f * t, speed));
    // Moves the same picture as the line above and comes after it, so the drag hint wins when both
    // flags are set.
    if (isDragTutorial) Place(colorSelect_img, PointAt(2), PointAt(3), p);
}

engine::Routine tutorialController::cakeDraw() {
    isCakeDraw = true;
    Show(cakeDraw_Img, true);
    co_await engine::WaitForSeconds(time);
    Show(cakeDraw_Img, false);
    isCakeDraw = false;
    // The next hint's flag is set before its routine starts, so Update can already place the
    // picture.
    isCakeRotLR = true;
    StartRoutine(cakeRotLR());
}

engine::Routine tutorialController::cakeRotLR() {
    Show(cakeRot_ImgtLR, true);
    co_await engine::WaitForSeconds(time);
    Show(cakeRot_ImgtLR, false);
    isCakeRotLR = false;
    isCakeRotUD = true;
    StartRoutine(cakeRotUpDown());
}

engine::Routine tutorialController::cakeRotUpDown() {
    Show(cakeRot_ImgUD, true);
    co_await engine::WaitForSeconds(time);
    Show(cakeRot_ImgUD, false);
    isCakeRotUD = false;
    isColorSelect = true;
    StartRoutine(colorSelect());
}

engine::Routine tutorialController::colorSelect() {
    Show(colorSelect_img, true);
    co_await engine::WaitForSeconds(time);
    Show(cakeRot_ImgUD, false);
    Show(colorSelect_img, false);
    isColorSelect = false;
}

void tutorialController::dragTutorial() {
    isDragTutorial = true;
    // Must come before StartRoutine: hideAllImages stops every routine, which would include the
    // drag hint's own.
    hideAllImages();
    StartRoutine(dragTutorialStart());
}

engine::Routine tutorialController::dragTutorialStart() {
    Show(colorSelect_img, true);
    // Twice the time of a chain hint, 10 seconds at the default.
    co_await engine::WaitForSeconds(2.0f * time);
    Show(colorSelect_img, false);
    isDragTutorial = false;
}

// Stopping the routines also ends the chain, since each step is started by the one before. The
// flags stay as they are, so Update may go on placing a hidden picture.
void tutorialController::hideAllImages() {
    Show(cakeDraw_Img, false);
    Show(cakeRot_ImgtLR, false);
    Show(cakeRot_ImgUD, false);
    Show(colorSelect_img, false);
    StopAllRoutines();
}

ENGINE_REFLECT(tutorialController, "cakeMaker.tutorialController") {
    type.Base<engine::Behaviour>();
    type.Field("cakeDraw_Img", &tutorialController::cakeDraw_Img);
    type.Field("cakeRot_ImgtLR", &tutorialController::cakeRot_ImgtLR);
    type.Field("cakeRot_ImgUD", &tutorialController::cakeRot_ImgUD);
    type.Field("colorSelect_img", &tutorialController::colorSelect_img);
    type.Field("speed", &tutorialController::speed);
    type.Field("time", &tutorialController::time);
    type.Field("points", &tutorialController::points);
    type.Method("dragTutorial", &tutorialController::dragTutorial);
    type.Method("hideAllImages", &tutorialController::hideAllImages);
}

}  // namespace cakeMaker
