#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Component;
class GameObject;
class Object;
}  // namespace engine
namespace libs::paint {
class PaintManager;
}
namespace YolBase::Core::Scripts {
class GameSequenceHandler;
}
namespace YolBase::Core::GameTemplates::Coloring {
class BrushSetter;
}

// What the bakery steps share: the pool hand-over under fixed keys, variants shown by sibling
// index and the paint helpers over a coloring brush and paint surface. Main thread only.
namespace Bakery::CakeStepHelpers {

// Pool keys of the finished objects.
inline const std::string DECORATION_COMPLETED_KEY = "DecorationCompleted";
inline const std::string COMPLETED_ICING_KEY = "CompletedIcing";

// The sequence driver among the component's parents, its own object included; null outside a sequence.
YolBase::Core::Scripts::GameSequenceHandler* FindSequenceHandler(const engine::Component& component);

// Puts `object` into the driver's pool under `key`; false (the object stays where it is) without a
// driver, without an object or when the key is taken.
bool PutObject(YolBase::Core::Scripts::GameSequenceHandler* handler, const std::string& key,
               engine::GameObject* object);

// Takes the object under `key` out of the driver's pool, re-parents it under `parent`, sets its
// local position and scale (and rotation when given) and activates it. Null, changing nothing,
// without a driver or when the pool holds nothing under the key.
engine::GameObject* TakeObject(YolBase::Core::Scripts::GameSequenceHandler* handler, const std::string& key,
                               engine::Transform& parent, engine::Vector3 localPosition,
                               engine::Vector3 localScale, const engine::Quaternion* localRotation = nullptr);

// Each entry is active exactly when its sibling index (its place among its own parent's children)
// equals `index`; an index that matches none leaves every entry inactive. Dead entries are skipped.
void ShowBySiblingIndex(const std::vector<engine::Ref<engine::Transform>>& list, int index);

// The brush's pattern becomes the texture of `source` and the brush is applied again. `source` is a
// sprite, a sprite renderer (its sprite) or a texture: a picture file bound as an event argument
// loads as a texture. Logs and does nothing without a brush setter or a texture.
void SetBrushTexture(YolBase::Core::GameTemplates::Coloring::BrushSetter* brushSetter,
                     engine::Object* source);
// Back to the brush tool, then the layer filled with transparent black and rendered: everything
// painted is erased. Logs and does nothing without a surface.
void ClearPaintedTexture(libs::paint::PaintManager* paintManager);
// Switches the surface's touch processing.
void SetPainting(libs::paint::PaintManager* paintManager, bool enabled);

}  // namespace Bakery::CakeStepHelpers
