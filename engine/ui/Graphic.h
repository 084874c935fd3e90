#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class VertexHelper;

// Base of everything a canvas draws (images, texts...). A graphic fills its rect; what it
// draws comes from PopulateDraw, which subclasses override. With raycastTarget it catches the
// pointer over its rect, unless a canvas group, mask or other raycast filter above it says no.
class Graphic : public Behaviour {
public:
    Graphic();
    ~Graphic() override;

    Color color() const { return color_; }
    void SetColor(Color value);
    // Catches pointer events over its rect.
    bool raycastTarget = true;
    // The material set on this graphic; null draws with the default UI shader. The shared asset
    // is not copied here (drawing code decides when a graphic needs its own copy).
    Ref<Material> material;
    virtual Material* materialForRendering() const;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on this object or above it.
    Canvas* canvas() const;
    // Place in its sorting canvas's drawing order (0 first, later on top); -1 when not drawn.
    int depth() const;

    // True when the screen point falls on this graphic for pointer purposes: it is active and
    // enabled, the point lies inside its rect (seen through `eventCamera`, nullptr for overlay;
    // see RectTransformUtility), and every raycast filter from its object up (canvas groups
    // until one ignores its parents, masks) accepts the point. raycastTarget is the raycaster's
    // concern. Subclasses may refine the shape (an alpha test, say).
    virtual bool Raycast(Vector2 screenPoint, Camera* eventCamera) const;

    // Fills `vertices` with what this graphic draws, in its local rect space; the default is its
    // rect as one quad in its colour.
    virtual void PopulateDraw(VertexHelper& vertices) const;

    // Changes that invalidate what was drawn; the drawing code reads and clears them.
    void SetVerticesDirty() { verticesDirty_ = true; }
    void SetMaterialDirty() { materialDirty_ = true; }
    void SetAllDirty() { verticesDirty_ = materialDirty_ = true; }
    bool verticesDirty() const { return verticesDirty_; }
    bool materialDirty() const { return materialDirty_; }
    void ClearDirty() { verticesDirty_ = materialDirty_ = false; }

    void OnEnable() override { SetAllDirty(); }
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

private:
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
};

}  // namespace engine
