/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Screen conversions go through viewport space, which in turn reaches the world through the
 * transform and the projection settings. Pixel sizes, aspect and the screen mapping all derive
 * from pixelRect, so a change there moves them together. No matrix or size is cached: each call
 * works from the current fields, transform and target.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Statics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
// The pointers are not owned, so a camera has to leave the list before it dies; the destructor
// sees to that even if OnDisable did not run. List order decides which camera main() finds first.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
void Remove(Camera* camera) {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}
}  // namespace

ENGINE_STATICS_RESET(Camera) {
    Enabled().clear();
}

Camera::~Camera() {
    Remove(this);
}

void Camera::OnEnable() {
    // Removing first keeps a camera from being listed twice when it is enabled again, and moves it
    // to the end of the order.
    Remove(this);
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    Remove(this);
}

Camera* Camera::main() {
    for (Camera* camera : Enabled()) {
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    return Enabled();
}

int Camera::targetWidth() const {
    // Without a live texture the camera measures the screen.
    if (RenderTexture* texture = targetTexture.get()) return texture->width();
    return Screen::width;
}

int Camera::targetHeight() const {
    if (RenderTexture* texture = targetTexture.get()) return texture->height();
    return Screen::height;
}

// Clamps the edges rather than the size, so a rect hanging over the target is cut: x 0.5 with
// width 1 on an 800 pixel target covers 400 to 800. The std::max calls turn a negative width or
// height into an empty rect.
Rect Camera::pixelRect() const {
    const float w = float(targetWidth()), h = float(targetHeight());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f),
                y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect::MinMaxRect(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

int Camera::pixelWidth() const {
    return int(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return int(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // A rect with no height gives 1 instead of dividing by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Uses the same unit scale as cameraToWorldMatrix; the two must stay inverses for
    // ViewportToWorldPoint to undo WorldToViewportPoint.
    return Matrix4x4::InverseTRS(transform().position(), transform().rotation(), Vector3::one);
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one);
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        // With orthographicSize 5 and aspect 2 the view spans x -10 to 10 and y -5 to 5.
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                orthographicSize, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(worldPoint);
    const Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    // Avoids a division by zero for points level with the camera; otherwise w keeps its sign.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Clip -1..1 becomes 0..1, so a point on the view axis lands at 0.5. The z is taken from view
    // space, not clip space, because ViewportToWorldPoint needs the distance back.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPoint) const {
    const float nx = viewportPoint.x * 2.0f - 1.0f, ny = viewportPoint.y * 2.0f - 1.0f;
    Vector3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, viewportPoint.z};
    } else {
        // t is half the view height at distance 1. For 60 degrees it is about 0.577, so the top
        // edge at distance 10 lies about 5.77 above the axis.
        const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        view = {nx * t * aspect() * viewportPoint.z, ny * t * viewportPoint.z, viewportPoint.z};
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screenPoint) const {
    const Rect r = pixelRect();
    return {r.width != 0.0f ? (screenPoint.x - r.x) / r.width : 0.0f,
            r.height != 0.0f ? (screenPoint.y - r.y) / r.height : 0.0f, screenPoint.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewportPoint) const {
    const Rect r = pixelRect();
    return {r.x + viewportPoint.x * r.width, r.y + viewportPoint.y * r.height, viewportPoint.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Ray Camera::ViewportPointToRay(Vector3 viewportPoint) const {
    const Vector3 origin = ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform().forward());
    // The near plane point minus the eye gives the direction, so perspective rays need a nonzero
    // nearClipPlane. The z of the incoming point is ignored.
    return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

void Camera::Render() {
    RenderPass::RenderCamera(*this);
}

// The numbers must match the order of the enum in Camera.h. "Color" is a second name for
// SolidColor, both 1.
ENGINE_REFLECT_ENUM(CameraClearFlags, "engine.CameraClearFlags",
                    {{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}, {"Color", 1}});

ENGINE_REFLECT(Camera, "engine.Camera") {
    type.Base<Behaviour>();
    type.Field("orthographic", &Camera::orthographic);
    type.Field("orthographicSize", &Camera::orthographicSize);
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("nearClipPlane", &Camera::nearClipPlane);
    type.Field("farClipPlane", &Camera::farClipPlane);
    type.Field("depth", &Camera::depth);
    type.Field("cullingMask", &Camera::cullingMask);
    type.Field("clearFlags", &Camera::clearFlags);
    type.Field("backgroundColor", &Camera::backgroundColor);
    type.Field("targetTexture", &Camera::targetTexture);
    type.Field("rect", &Camera::rect);
    type.Method("Render", &Camera::Render);
}

}  // namespace engine
