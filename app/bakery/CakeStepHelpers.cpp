/*
 * Carries out the work the cake steps have in common: passing objects through the sequence's pool,
 * showing one variant out of a list, and driving the brush and paint surface. The functions keep
 * no state; they work on the handler, brush setter or surface given to them. Pool calls report a
 * missing handler through their return value, while the brush and paint calls log an error.
 */
#include "app/bakery/CakeStepHelpers.h"

#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/YolBase/Core/Scripts/NamedObjectPool.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/BrushSetter.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "libs/paint/PaintManager.h"

namespace Bakery::CakeStepHelpers {

using YolBase::Core::Scripts::GameSequenceHandler;

GameSequenceHandler* FindSequenceHandler(const engine::Component& component) {
    return component.GetComponentInParent<GameSequenceHandler>(true);
}

bool PutObject(GameSequenceHandler* handler, const std::string& key, engine::GameObject* object) {
    // The handler can exist without a pool, so both are tested before the pool is used.
    if (!handler || !object || !handler->objectPool) return false;
    return handler->objectPool->PutObject(key, object);
}

engine::GameObject* TakeObject(GameSequenceHandler* handler, const std::string& key,
                               engine::Transform& parent, engine::Vector3 localPosition,
                               engine::Vector3 localScale, const engine::Quaternion* localRotation) {
    if (!handler || !handler->objectPool) return nullptr;
    engine::GameObject* object = handler->objectPool->GetObject(key);
    if (!object) return nullptr;
    engine::Transform& t = object->transform();
    t.SetParent(&parent, true);
    // Local values are relative to the parent, so they are set after the re-parenting. Without a
    // given rotation, the one left by SetParent stays.
    t.SetLocalPosition(localPosition);
    if (localRotation) t.SetLocalRotation(*localRotation);
    t.SetLocalScale(localScale);
    // Activated last, so the object first appears already in place.
    object->SetActive(true);
    return object;
}

void ShowBySiblingIndex(const std::vector<engine::Ref<engine::Transform>>& list, int index) {
    for (const auto& entry : list) {
        // Entries under different parents can match together: with index 1, the second child of
        // each parent is shown. Listing order plays no part.
        if (engine::Transform* t = entry.get()) t->gameObject().SetActive(t->GetSiblingIndex() == index);
    }
}

void SetBrushTexture(YolBase::Core::GameTemplates::Coloring::BrushSetter* brushSetter,
                     engine::Object* source) {
    engine::Texture2D* texture = dynamic_cast<engine::Texture2D*>(source);
    // A renderer is swapped for its sprite here, so that the next line handles both cases. A
    // renderer without a sprite leaves the texture null and ends in the error below.
    if (auto* renderer = dynamic_cast<engine::SpriteRenderer*>(source)) source = renderer->sprite.get();
    if (auto* sprite = dynamic_cast<engine::Sprite*>(source)) texture = sprite->texture();
    if (!brushSetter || !texture) {
        engine::Log::Error(brushSetter ? "SetBrushTexture: no picture to take the pattern from"
                                       : "SetBrushTexture: no brush setter is set");
        return;
    }
    brushSetter->BrushData.PatternTexture = engine::Ref<engine::Texture2D>(texture);
    // The new pattern must be stored before this call, which applies the brush data.
    brushSetter->InitializeBrush();
}

void ClearPaintedTexture(libs::paint::PaintManager* paintManager) {
    if (!paintManager) {
        engine::Log::Error("ClearPaintedTexture: no paint surface is set");
        return;
    }
    // The tool stays on the brush afterwards, whichever was chosen before.
    paintManager->SetTool(libs::paint::PaintToolType::Brush);
    paintManager->FillLayer(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    paintManager->Render();
}

void SetPainting(libs::paint::PaintManager* paintManager, bool enabled) {
    if (!paintManager) {
        engine::Log::Error("EnablePainting/DisablePainting: no paint surface is set");
        return;
    }
    paintManager->input().processInput = enabled;
}

}  // namespace Bakery::CakeStepHelpers
