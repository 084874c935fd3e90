#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of a UI tree. A root canvas in screen space drives its own RectTransform: an overlay
// canvas covers the screen (engine/platform/Screen.h) with its world space in screen pixels, each
// canvas unit `scaleFactor` pixels; a camera canvas covers its camera's view at planeDistance
// (without a camera it acts as an overlay). A world-space canvas is placed by its transform.
// Nested canvases draw with their root's sorting unless they override it. The canvas update
// (frame steps 6 and 9, and ForceUpdateCanvases) applies scalers, placement and layout.
class Canvas : public Behaviour {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of a camera or world canvas (a world canvas without one uses the main camera
    // for pointer events).
    Ref<Camera> worldCamera;
    // World units in front of the camera for a camera canvas.
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    // Sorting layer id (see SortingLayer).
    int sortingLayerID = 0;
    bool overrideSorting = false;
    bool pixelPerfect = false;
    // Sprite pixels per canvas unit at scale 1 (the scaler may change it).
    float referencePixelsPerUnit = 100.0f;

    std::string sortingLayerName() const;
    void SetSortingLayerName(const std::string& name);
    // Screen pixels per canvas unit of a root screen-space canvas; 1 for world canvases.
    float scaleFactor() const;
    void SetScaleFactor(float value);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas whose sorting layer and order this one draws with: itself when it is a root or
    // overrides sorting, else its parent canvas's.
    const Canvas& sortingCanvas() const;
    // Place among the enabled root overlay canvases in drawing order (by sortingOrder, then the
    // order they were created); -1 for other canvases.
    int renderOrder() const;
    RectTransform* rectTransform() const;
    // The camera whose view a pointer on this canvas is seen through; nullptr for overlay.
    Camera* eventCamera() const;
    // Whether it behaves as a screen overlay (an overlay, or a camera canvas without a camera).
    bool isOverlay() const;

    // Enabled graphics drawn by this canvas's sorting, in drawing order (later on top): the
    // hierarchy below it, nested canvases that do not override sorting included.
    void GraphicsInDrawOrder(std::vector<Graphic*>& out) const;

    // Enabled canvases on active objects, in the order they were created.
    static std::vector<Canvas*> allCanvases();
    // Scalers, root placement and layout of every canvas, now.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;

private:
    // Sizes and places the root rect for screen space.
    void UpdatePlacement();
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
