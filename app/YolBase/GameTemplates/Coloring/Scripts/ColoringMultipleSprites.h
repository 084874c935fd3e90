#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/YolBase/GameTemplates/Coloring/Scripts/BrushData.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/FilterTexture.h"
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"
#include "engine/input/EventTrigger.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "libs/paint/PaintManager.h"

namespace YolBase::Core::GameTemplates::Coloring {

// A line-art picture cut into its colourable regions, one child "Part_<i>" per region: a sprite
// that is also the region's mask, a paint surface that paints only inside it, a collider and a
// pointer trigger. A "Border" sprite with the dark lines lies above the parts. Parts are painted
// by brush or by a growing bucket fill; the painting is saved per picture and UniqueId in
// <persistent>/SaveFiles/<sprite name>/<UniqueId>.png and restored by the next build.
class ColoringMultipleSprites : public engine::Behaviour {
public:
    enum class SplitMode {
        Runtime = 0,  // regions and masks are made while the app runs
        Editor = 1,   // masks are prepared files in the resources, parts are children already
    };

    SplitMode TextureSplitMode = SplitMode::Runtime;
    std::string UniqueId;
    bool InitializeOnStart = true;
    bool UseFixedPoints = false;
    std::vector<engine::Vector2> Points;  // world points, one region each, in order
    engine::Ref<engine::Texture2D> BorderTexture;
    bool _isBucketColoring = false;
    bool UseSpeed = false;
    float FillSpeed = 1.0f;
    float FillDuration = 1.0f;
    BrushData CurrentBrushData;
    engine::Event<libs::paint::PaintManager*> OnPointerDown;
    engine::Event<libs::paint::PaintManager*> OnPointerUp;
    engine::Event<> OnLoadingComplete;

    bool Loading() const { return _loading; }
    bool Loaded() const { return _loaded; }

    void Initialize();
    engine::Routine InitializeRoutine();
    bool IsBucketColoring() const { return _isBucketColoring; }
    // Also enables the painting input controller exactly when the value is false.
    void SetIsBucketColoring(bool value);
    void InitBrush(const BrushData& brushData, libs::paint::PaintManager* surface);
    engine::Routine SplitTexture(std::function<void(std::vector<std::vector<int>>)> onComplete);
    // The part mask: the region's bounding box plus 5 pixels each side; region pixels opaque white
    // or their loaded colour. Appends the mask's lower-left picture pixel to the paddings.
    engine::Texture2D& CreateMaskTexture(const std::vector<int>& region, const engine::Texture2D& picture,
                                         const std::vector<engine::Color32>& loaded,
                                         engine::Vector2Int& centre);
    engine::GameObject& CreatePartObject(int index, engine::Vector2Int centre);
    libs::paint::PaintManager& AddComponents(engine::GameObject& part, engine::Texture2D& mask, int index);
    void AddListener(engine::GameObject& part, engine::SpriteRenderer& renderer,
                     libs::paint::PaintManager& surface, engine::EventTrigger& trigger);
    engine::Routine BucketFill(engine::Vector2 screenPoint, engine::Ref<engine::SpriteRenderer> renderer,
                               engine::Ref<libs::paint::PaintManager> surface);

    // Pixel of the renderer's sprite texture under a world point, rounding half to even.
    static engine::Vector2Int WorldToTexture(engine::Vector2 worldPoint,
                                             const engine::SpriteRenderer& renderer);
    // A picture pixel as a local offset (world units) from the picture's centre.
    static engine::Vector2 TextureToLocal(engine::Vector2Int pixel, const engine::SpriteRenderer& renderer);

    void SaveTexture();
    engine::Routine SaveTextureToFile();
    // Reads the save file into _loadedTexture; false (logged) when there is none, it does not
    // decode, or it is not width x height.
    bool LoadTexture(int width, int height);
    // The save file's path; nullopt (logged) when the sprite name or UniqueId is not a safe name.
    std::optional<std::string> SaveFilePath() const;

    static int MaskTex();

    const std::vector<engine::Ref<libs::paint::PaintManager>>& paintManagerReferences() const {
        return _paintManagerReferences;
    }
    const std::vector<engine::Ref<engine::Texture2D>>& maskTextureReferences() const {
        return _maskTextureReferences;
    }
    const std::vector<engine::Vector2Int>& paddings() const { return _paddings; }
    const std::vector<engine::Ref<engine::GameObject>>& bucketFillQueue() const { return _bucketFillQueue; }

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Stamp(libs::paint::PaintManager& surface, engine::Vector2 screenPoint, float size, bool final);
    void Tap(libs::paint::PaintManager& surface, engine::Vector2 screenPoint);
    void RemoveFromQueue(engine::GameObject* part);

    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::Sprite> _sprite;
    std::unique_ptr<FilterTexture> _filterTexture;
    engine::Ref<engine::Texture2D> _loadedTexture;
    engine::Ref<engine::Camera> _mainCamera;
    std::vector<engine::Ref<engine::Texture2D>> _maskTextureReferences;
    std::vector<engine::Ref<libs::paint::PaintManager>> _paintManagerReferences;
    std::vector<engine::Ref<engine::GameObject>> _bucketFillQueue;
    std::vector<engine::Vector2Int> _paddings;
    bool _loading = false;
    bool _loaded = false;

    std::vector<std::shared_ptr<engine::Texture2D>> _editorMasks;  // loaded mask files
    std::vector<std::shared_ptr<engine::Sprite>> _sprites;         // part and border sprites
    std::vector<engine::Ref<engine::Material>> _materials;
};

}  // namespace YolBase::Core::GameTemplates::Coloring
