#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags {
    Skybox,      // a plain sky gradient (there are no skybox materials)
    SolidColor,  // backgroundColor
    Depth,       // depth only: draws over what earlier cameras left
    Nothing,
};

// A view of the scene rendered every frame by depth (lower first) into the screen, or into
// targetTexture. The camera looks along its transform's +z with +y up (engine/math/Units.h): its
// view space is the transform's world space without scale, so view z is the distance in front of
// the camera. Screen points are pixels of the camera's target with the origin at the bottom left,
// their z the view distance in world units; viewport points are the same in 0..1 over `rect`.
class Camera : public Behaviour {
public:
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;     // world units
    float farClipPlane = 1000.0f;
    float depth = 0.0f;    // render order among cameras: lower first
    int cullingMask = -1;  // layers drawn (bit i = layer i)
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    Ref<RenderTexture> targetTexture;   // null: the screen
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport of the target

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return int(allCameras().size()); }

    // Size of the target: the screen or the target texture, pixels.
    int targetWidth() const;
    int targetHeight() const;
    // `rect` over the target, pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
    Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;
    Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;
    // A world ray from the near plane through the screen (or viewport) point.
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Ray ViewportPointToRay(Vector3 viewportPoint) const;

    // Renders this camera now, into its target (the render pass does this every frame).
    void Render();

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
