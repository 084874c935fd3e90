#pragma once
#include <memory>
#include <vector>

#include "app/YolBase/GameTemplates/Coloring/Scripts/BrushData.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/MaskData.h"
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "libs/paint/PaintManager.h"

namespace YolBase::Core::GameTemplates::Coloring {

// Colours one line-art picture in place. At start it cuts the picture into its light regions;
// a touch makes the touched region current and masks the paint board's surface (the first
// child) to it, so a stroke never leaves its region; the release merges the stroke into the
// picture. In bucket mode a touch starts a growing fill of the region instead (up to
// MaxConcurrentFillLimit at once, each on its own copy of the paint board).
class ColoringManager : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
public:
    bool UseFixedPoints = false;
    std::vector<engine::Vector2> Points;  // world points, one region flooded from each
    bool _isBucketColoring = false;
    bool UseSpeed = false;
    float FillSpeed = 1.0f;
    float FillDuration = 1.0f;  // seconds per target size of growth
    int MaxConcurrentFillLimit = 4;
    BrushData CurrentBrushData;
    engine::Event<> OnPointerDownEvent;
    engine::Event<> OnPointerUpEvent;
    engine::Event<> OnBucketFillComplete;

    bool IsBucketColoring() const { return _isBucketColoring; }
    // Also enables the painting input controller exactly when the value is false.
    void SetIsBucketColoring(bool value);
    void InitBrush(const BrushData& brushData, libs::paint::PaintManager* surface);
    // Picture pixel under a world point; rounds half to even.
    engine::Vector2Int WorldPositionToTexturePosition(engine::Vector2 worldPoint) const;
    // Makes the region under pixel (x, y) current and rebuilds the mask; false when it was
    // current already (outOfBounds false) or no single region holds the pixel (outOfBounds true).
    bool CreateNewMask(int x, int y, bool& outOfBounds);
    // Merges the surface's paint into the picture where the mask's red byte is above 50, shows
    // the picture on the paint board and re-initialises the board's surface.
    void SaveColorToTexture(libs::paint::PaintManager* surface, engine::Texture2D* maskTexture);
    int GetMaskIndex() const;
    void CopyTexture(const engine::Texture2D& in, engine::Texture2D& out) const;
    void CreateSprite(engine::Texture2D& texture);
    engine::Routine BucketColor(engine::Vector2Int position);

    static int MaskTex();

    const std::vector<MaskData>& maskDataList() const { return _maskDataList; }
    const std::vector<int>& activeBucketFillIndices() const { return _activeBucketFillIndices; }
    engine::Texture2D* currentTexture() const { return _currentTexture.get(); }
    engine::Texture2D* maskTexture() const { return _maskTexture.get(); }
    libs::paint::PaintManager* paintManager() const { return _paintManager.get(); }

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    struct RunningFill {
        engine::Ref<engine::GameObject> copy;
        engine::Ref<engine::Material> material;
        engine::Ref<engine::Texture2D> mask;
    };
    engine::Material* SurfaceMaterial(libs::paint::PaintManager& surface);
    void EndFill(int maskIndex, const std::shared_ptr<RunningFill>& fill);

    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::SpriteRenderer> _paintBoardSpriteRenderer;
    engine::Ref<engine::Texture2D> _currentTexture;
    engine::Ref<engine::Texture2D> _originalTexture;
    engine::Ref<engine::Texture2D> _maskTexture;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<libs::paint::PaintManager> _paintManager;
    int _width = 0;
    int _height = 0;
    MaskData _currentMaskData;
    bool _hasCurrentMask = false;
    std::vector<MaskData> _maskDataList;
    std::vector<int> _activeBucketFillIndices;
    std::vector<std::shared_ptr<RunningFill>> _runningFills;
    std::shared_ptr<engine::Sprite> _currentSprite;
};

}  // namespace YolBase::Core::GameTemplates::Coloring
