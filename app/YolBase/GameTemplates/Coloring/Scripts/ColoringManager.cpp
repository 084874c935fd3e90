/*
 * Cuts the picture into pixel regions at start and turns each touch into a masked stroke or a
 * growing fill. Awake allocates three textures of the picture's size; Start fills them and builds
 * the region list, so a touch finds a region only once both have run. Strokes and fills both
 * choose their region through CreateNewMask, which leaves it in _currentMaskData and _maskTexture,
 * and both hand their paint to SaveColorToTexture, which merges it into _currentTexture. A fill
 * runs over many frames on its own copies of board and mask, because another touch may change the
 * shared mask meanwhile.
 */
#include "app/YolBase/GameTemplates/Coloring/Scripts/ColoringManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/YolBase/GameTemplates/Coloring/Scripts/BrushSetter.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/ImageProcessor.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/TexturePixels.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ShaderProperties.h"
#include "engine/routine/Waits.h"
#include "libs/paint/AlphaMaskMaterial.h"
#include "libs/paint/PaintInputController.h"

namespace YolBase::Core::GameTemplates::Coloring {

using libs::paint::PaintManager;

namespace {
// Brush size a growing fill starts from; the loop adds the first frame's growth before it stamps.
constexpr float START_BRUSH_SIZE = 0.0141844f;
}

// The id is looked up on the first call and reused after that.
int ColoringManager::MaskTex() {
    static const int id = engine::PropertyToID("_MaskTex");
    return id;
}

// The controller is a shared instance, so the switch reaches beyond this picture. Fills still
// paint while it is off, because they draw through their own surface's input object.
void ColoringManager::SetIsBucketColoring(bool value) {
    _isBucketColoring = value;
    libs::paint::PaintInputController::Instance().SetEnabled(!value);
}

void ColoringManager::InitBrush(const BrushData& brushData, PaintManager* surface) {
    BrushSetter::ApplyBrush(brushData, surface, _isBucketColoring);
}

void ColoringManager::Awake() {
    _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    engine::Sprite* sprite = _spriteRenderer.get() ? _spriteRenderer->sprite.get() : nullptr;
    engine::Texture2D* texture = sprite ? sprite->texture() : nullptr;
    _mainCamera = engine::Camera::main();
    // Returning here leaves the size at 0 and the three textures null. Start tests _currentTexture
    // for this case and then builds no regions.
    if (!texture) {
        engine::Log::Error("ColoringManager: " + gameObject().name + " has no picture");
        return;
    }
    _width = texture->width();
    _height = texture->height();
    // These three textures belong to this component and are destroyed in OnDestroy.
    _currentTexture = &engine::NewObject<engine::Texture2D>(_width, _height);
    _originalTexture = &engine::NewObject<engine::Texture2D>(_width, _height);
    _maskTexture = &engine::NewObject<engine::Texture2D>(_width, _height);
}

void ColoringManager::Start() {
    // The paint board has to be child 0. It is looked up once here, before fills add their board
    // copies under the same parent.
    if (transform().childCount() > 0) {
        engine::GameObject& board = transform().GetChild(0).gameObject();
        _paintManager = board.GetComponent<PaintManager>();
        _paintBoardSpriteRenderer = board.GetComponent<engine::SpriteRenderer>();
    }
    // A value written straight into the _isBucketColoring field does not pass through the setter,
    // so the controller is brought into line here.
    libs::paint::PaintInputController::Instance().SetEnabled(!_isBucketColoring);
    engine::Sprite* sprite = _spriteRenderer.get() ? _spriteRenderer->sprite.get() : nullptr;
    if (!sprite || !sprite->texture() || !_currentTexture.get()) return;
    // Painting goes into a copy, so the source texture keeps its pixels. After CreateSprite the
    // renderer shows the copy, and each later merge becomes visible there.
    CopyTexture(*sprite->texture(), *_currentTexture);
    _currentTexture->Apply(false);
    CreateSprite(*_currentTexture);
    // Keeps the unpainted picture, which the region search below reads.
    CopyTexture(*_currentTexture, *_originalTexture);
    _originalTexture->filterMode = engine::FilterMode::Point;
    _originalTexture->Apply(false);

    std::vector<std::vector<int>> regions;
    if (UseFixedPoints) {
        ImageProcessor processor(*_originalTexture);
        for (const engine::Vector2& point : Points) {
            // The points are in world units, so the pixel depends on the picture's position and
            // rendered width at the moment Start runs.
            const engine::Vector2Int pixel = WorldPositionToTexturePosition(point);
            // This only warns. The point still adds an entry to the list, so region k stays the
            // region of point k.
            if (!TexturePixels::Inside(pixel, _width, _height)) {
                engine::Log::Warning("ColoringManager: fixed point (" + std::to_string(point.x) + ", " +
                                     std::to_string(point.y) + ") lies outside the picture");
            }
            regions.push_back(processor.FindContinuousPixels(pixel.x, pixel.y));
        }
    } else {
        // The constructor writes the regions into the vector passed to it; the object itself is
        // not kept.
        ImageProcessor(*_originalTexture, regions);
    }
    for (size_t i = 0; i < regions.size(); ++i) {
        MaskData data;
        data.MaskIndex = static_cast<int>(i);
        // The bounds and the set are taken before the list is moved out of regions[i]. The set
        // answers hit tests and the list is walked to paint the mask. Indices are x + y * width:
        // in a picture 100 wide, pixel (7, 3) is 307.
        TexturePixels::Bounds(regions[i], _width, data.BottomLeft, data.TopRight);
        data.WhitePixelsHashSet.insert(regions[i].begin(), regions[i].end());
        data.WhitePixelsList = std::move(regions[i]);
        _maskDataList.push_back(std::move(data));
    }
}

// Changes pixel data only, so the callers call Apply on the target afterwards.
void ColoringManager::CopyTexture(const engine::Texture2D& in, engine::Texture2D& out) const {
    out.pixels().CopyRegion(in.image(), 0, 0, _width, _height, 0, 0);
}

void ColoringManager::CreateSprite(engine::Texture2D& texture) {
    // _currentSprite keeps the sprite alive, since the renderer is handed a plain pointer. The
    // pivot is the centre and the scale is fixed at 100 pixels per unit, so a 500 pixel wide
    // picture is 5 units wide before scaling.
    _currentSprite = engine::Sprite::Make(
        texture,
        engine::Rect(0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())),
        {0.5f, 0.5f}, 100.0f);
    if (_spriteRenderer.get()) _spriteRenderer->SetSprite(_currentSprite.get());
}

engine::Vector2Int ColoringManager::WorldPositionToTexturePosition(engine::Vector2 p) const {
    const engine::SpriteRenderer* renderer = _spriteRenderer.get();
    // Without a renderer there is no width to measure against, so the centre pixel is returned.
    if (!renderer) return {_width / 2, _height / 2};
    const engine::Vector3 position = transform().position();
    return TexturePixels::WorldToPixel(p, {position.x, position.y}, renderer->bounds().size().x, _width,
                                       _height);
}

int ColoringManager::GetMaskIndex() const {
    return _hasCurrentMask ? _currentMaskData.MaskIndex : -1;
}

bool ColoringManager::CreateNewMask(int x, int y, bool& outOfBounds) {
    const int index = x + y * _width;
    const bool inside = x >= 0 && y >= 0 && x < _width && y < _height;
    // A touch in the region that is already current leaves the mask texture as it is, which saves
    // rebuilding it.
    if (_hasCurrentMask && inside && _currentMaskData.WhitePixelsHashSet.count(index)) {
        outOfBounds = false;
        return false;
    }
    const MaskData* found = nullptr;
    int matches = 0;
    if (inside) {
        for (const MaskData& data : _maskDataList) {
            // The bounding box, edges included, rules out most misses before the hash lookup.
            if (x < data.BottomLeft.x || x > data.TopRight.x || y < data.BottomLeft.y || y > data.TopRight.y)
                continue;
            if (!data.WhitePixelsHashSet.count(index)) continue;
            found = &data;
            ++matches;
        }
    }
    // No match means the pixel is outside the picture or in no region; two or more mean that
    // regions overlap there. In both cases the current region and the mask stay as they were.
    if (matches != 1) {
        engine::Log::Info("No white pixels found");
        outOfBounds = true;
        return false;
    }
    _currentMaskData = *found;
    _hasCurrentMask = true;
    engine::Image& mask = _maskTexture->pixels();
    // Clearing first removes the previous region. The mask then holds just 0 and 255, on either
    // side of the threshold of 50 in SaveColorToTexture.
    mask.Fill({0, 0, 0, 0});
    std::span<engine::Color32> pixels = mask.Pixels32();
    for (int i : _currentMaskData.WhitePixelsList) pixels[static_cast<size_t>(i)] = {255, 255, 255, 255};
    _maskTexture->Apply(false);
    outOfBounds = false;
    return true;
}

engine::Material* ColoringManager::SurfaceMaterial(PaintManager& surface) {
    if (!surface.material.get()) surface.material = &libs::paint::AlphaMaskMaterial::Create(nullptr);
    return surface.material.get();
}

void ColoringManager::OnPointerDown(engine::PointerEventData& eventData) {
    engine::Camera* camera = _mainCamera.get() ? _mainCamera.get() : engine::Camera::main();
    // Without a camera the pixel stays at (-1, -1), which CreateNewMask treats as outside the
    // picture.
    engine::Vector2Int pixel{-1, -1};
    if (camera) {
        const engine::Vector3 world =
            camera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0.0f});
        pixel = WorldPositionToTexturePosition({world.x, world.y});
    }
    if (_isBucketColoring) {
        StartRoutine(BucketColor(pixel));
    } else if (PaintManager* surface = _paintManager.get()) {
        bool outOfBounds = false;
        // Before any region has been current the mask is still clear, so such a stroke paints nothing.
        const bool hadRegion = _hasCurrentMask;
        // hadRegion is read beforehand because this call can set _hasCurrentMask. If the touch
        // misses while a region is current, the old mask stays bound and the stroke is confined to
        // that region.
        if (CreateNewMask(pixel.x, pixel.y, outOfBounds) || !hadRegion) {
            SurfaceMaterial(*surface)->SetTexture(MaskTex(), _maskTexture.get());
        }
        surface->Init();
        InitBrush(CurrentBrushData, surface);
    }
    OnPointerDownEvent.Invoke();
}

void ColoringManager::OnPointerUp(engine::PointerEventData&) {
    // Listeners run before the merge, so they still see the picture without this stroke. In bucket
    // mode the fill routine does its own merge.
    OnPointerUpEvent.Invoke();
    if (!_isBucketColoring) SaveColorToTexture(_paintManager.get(), _maskTexture.get());
}

void ColoringManager::SaveColorToTexture(PaintManager* surface, engine::Texture2D* maskTexture) {
    if (!surface || !maskTexture || !_currentTexture.get()) return;
    const std::shared_ptr<engine::Texture2D> result = surface->GetResultTexture(false);
    if (!result) return;
    const engine::Image& mask = maskTexture->image();
    const engine::Image& painted = result->image();
    engine::Image& picture = _currentTexture->pixels();
    // Only the area all three share is merged, so a surface of another size cannot read or write
    // outside any of them.
    const int w = std::min({mask.Width(), painted.Width(), picture.Width()});
    const int h = std::min({mask.Height(), painted.Height(), picture.Height()});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A masked pixel is replaced by the painted one, not blended with it.
            if (mask.GetPixelUnchecked(x, y).r > 50) picture.SetPixel(x, y, painted.GetPixelUnchecked(x, y));
        }
    }
    _currentTexture->Apply(false);
    if (_paintBoardSpriteRenderer.get() && _spriteRenderer.get()) {
        _paintBoardSpriteRenderer->SetSprite(_spriteRenderer->sprite.get());
    }
    // The shared board is initialised again even when the paint came from a fill's copy, because
    // it now shows the merged picture.
    if (PaintManager* board = _paintManager.get()) board->Init();
}

engine::Routine ColoringManager::BucketColor(engine::Vector2Int position) {
    bool outOfBounds = false;
    // The return value is ignored: false also means that the region was already current, which is
    // fine for a fill. Only outOfBounds tells a miss.
    CreateNewMask(position.x, position.y, outOfBounds);
    if (outOfBounds || !_hasCurrentMask) co_return;
    // Copied because _currentMaskData can change while this routine waits.
    const MaskData region = _currentMaskData;
    const int maskIndex = region.MaskIndex;
    if (std::find(_activeBucketFillIndices.begin(), _activeBucketFillIndices.end(), maskIndex) !=
        _activeBucketFillIndices.end()) {
        co_return;
    }
    // With a limit of 4, a fifth region touched while four are filling is ignored, not queued.
    if (static_cast<int>(_activeBucketFillIndices.size()) >= MaxConcurrentFillLimit) co_return;
    _activeBucketFillIndices.push_back(maskIndex);

    // The record is listed before anything is created, so OnDisable can destroy the copies of a
    // routine that was stopped halfway.
    auto fill = std::make_shared<RunningFill>();
    _runningFills.push_back(fill);
    // The shared mask is copied before the first wait, while it still shows this region.
    engine::Texture2D& maskCopy = engine::NewObject<engine::Texture2D>(_maskTexture->image());
    maskCopy.name = "Mask Copy";
    fill->mask = &maskCopy;

    engine::GameObject& copy = engine::GameObject::Create("PaintBoard Copy");
    copy.transform().SetParent(&transform(), false);
    copy.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    fill->copy = &copy;
    engine::SpriteRenderer& copyRenderer = copy.AddComponent<engine::SpriteRenderer>();
    if (PaintManager* board = _paintManager.get(); board && board->sourceSprite()) {
        copyRenderer.SetSprite(board->sourceSprite());
    } else if (_paintBoardSpriteRenderer.get()) {
        copyRenderer.SetSprite(_paintBoardSpriteRenderer->sprite.get());
    }
    copyRenderer.sortingOrder =
        (_paintBoardSpriteRenderer.get() ? _paintBoardSpriteRenderer->sortingOrder : 0) + 1;
    PaintManager& surface = copy.AddComponent<PaintManager>();
    surface.objectForPainting = &copy;
    engine::Material& material = libs::paint::AlphaMaskMaterial::Create(&maskCopy);
    fill->material = &material;
    surface.material = &material;
    surface.shaderTextureName = "_MainTex";
    engine::Ref<PaintManager> surfaceRef = &surface;
    // Named, not a temporary of the co_await: this compiler destroys such temporaries twice when
    // the routine is stopped while it waits.
    const engine::WaitUntil initialised(
        [&surfaceRef] { return !surfaceRef.get() || surfaceRef->initialized(); });
    // The wait also ends when the surface has been destroyed; otherwise the routine would hang and
    // its region would stay marked as filling.
    co_await initialised;
    if (!surfaceRef.get()) {
        EndFill(maskIndex, fill);
        co_return;
    }
    InitBrush(CurrentBrushData, surfaceRef.get());

    const int dx = std::abs(region.TopRight.x - region.BottomLeft.x);
    const int dy = std::abs(region.TopRight.y - region.BottomLeft.y);
    const int cx = region.BottomLeft.x + dx / 2, cy = region.BottomLeft.y + dy / 2;
    // The reach is the region's extent plus the touch's distance from its centre. For a region
    // from (10, 20) to (110, 80) touched at (20, 50), the centre is (60, 50), ex is 100 + 40 = 140
    // and ey is 60. At 100 pixels per unit the target is 1.4 * 1.414, about 1.98, and padded is
    // about 2.48.
    const int ex = dx + std::abs(position.x - cx), ey = dy + std::abs(position.y - cy);
    const float ppu = _spriteRenderer.get() && _spriteRenderer->sprite.get()
                          ? _spriteRenderer->sprite->pixelsPerUnit()
                          : 100.0f;
    const float target = static_cast<float>(std::max(ex, ey)) / ppu * 1.414f;
    const float padded = target + 0.5f;
    // Overwrites the public FillDuration, which the growth loop reads again each frame.
    if (UseSpeed) FillDuration = padded / FillSpeed;
    float size = START_BRUSH_SIZE;
    const engine::Vector2 at{static_cast<float>(position.x), static_cast<float>(position.y)};

    auto stamp = [this, &at](PaintManager& s, float brushSize) {
        s.brush().size = brushSize;
        s.input().DrawPoint(at, 1.0f, 0);
        s.input().FinishPainting(0);
        const BrushData& data = CurrentBrushData;
        if (data.UsePattern || !data.UseGradient) return;
        // The gradient spot grows with the fill up to GradientSize and then keeps that size.
        s.brush().size = std::min(brushSize, data.GradientSize);
        engine::Texture2D* remembered = s.brush().sourceTexture();
        s.brush().SetTexture(data.GradientBrushTexture.get(), true, true, true);
        s.brush().SetColor(data.GradientColor, true, true);
        s.input().DrawPoint(at, 1.0f, 0);
        s.input().FinishPainting(0);
        // The main texture and colour are put back, so that the next stamp starts with them.
        s.brush().SetTexture(remembered, true, true, true);
        s.brush().SetColor(data.BrushColor, true, true);
        s.brush().size = brushSize;
    };

    // A growth that is not positive and finite (a one-pixel region, no duration) would never
    // reach the target: such a fill stamps once at full size instead.
    const float rate = target / FillDuration;
    // Written as a negated comparison so that NaN, the result of 0 / 0, also takes this branch.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        stamp(*surfaceRef, padded);
    } else {
        while (size < padded) {
            if (!surfaceRef.get()) break;
            // With a target of 2, a duration of 1 and a frame of 0.02 s, the brush grows by 0.04.
            // The size is tested after stamping, so the last stamp is at least padded.
            size += target * engine::Time::deltaTime / FillDuration;
            stamp(*surfaceRef, size);
            co_await engine::NextFrame;
        }
    }
    // If the copy has gone, nothing is merged, but the event and the cleanup still run.
    if (surfaceRef.get()) SaveColorToTexture(surfaceRef.get(), &maskCopy);
    OnBucketFillComplete.Invoke();
    EndFill(maskIndex, fill);
}

// Removing the index lets the region be filled again. The caller must pass its own pointer, not a
// reference to an element of _runningFills, because that list is edited here.
void ColoringManager::EndFill(int maskIndex, const std::shared_ptr<RunningFill>& fill) {
    if (engine::Material* m = fill->material.get()) engine::Object::Destroy(m);
    if (engine::Texture2D* t = fill->mask.get()) engine::Object::Destroy(t);
    if (engine::GameObject* o = fill->copy.get()) engine::Object::Destroy(o);
    std::erase(_activeBucketFillIndices, maskIndex);
    std::erase(_runningFills, fill);
}

void ColoringManager::OnDisable() {
    // The fills stop (deactivation stops their routines anyway, disabling alone would not); their
    // copies and indices go with them.
    StopAllRoutines();
    // Paint of a stopped fill is lost, since it is merged only at the end. The loop walks a copy
    // of the list, so it stays valid even if destroying an object changes _runningFills.
    for (const auto& fill : std::vector<std::shared_ptr<RunningFill>>(_runningFills)) {
        if (engine::Material* m = fill->material.get()) engine::Object::Destroy(m);
        if (engine::Texture2D* t = fill->mask.get()) engine::Object::Destroy(t);
        if (engine::GameObject* o = fill->copy.get()) engine::Object::Destroy(o);
    }
    _runningFills.clear();
    _activeBucketFillIndices.clear();
}

void ColoringManager::OnDestroy() {
    for (engine::Texture2D* t : {_currentTexture.get(), _originalTexture.get(), _maskTexture.get()}) {
        if (t) engine::Object::Destroy(t);
    }
}

// The strings are the names by which members are found, so renaming one breaks data that uses it.
// Writing the _isBucketColoring field changes the flag alone, while the IsBucketColoring property
// also switches the input controller.
ENGINE_REFLECT(ColoringManager, "YolBase.Core.GameTemplates.Coloring.ColoringManager") {
    using T = ColoringManager;
    type.Base<engine::Behaviour>();
    type.Field("UseFixedPoints", &T::UseFixedPoints);
    type.Field("Points", &T::Points);
    type.Field("_isBucketColoring", &T::_isBucketColoring);
    type.Field("UseSpeed", &T::UseSpeed);
    type.Field("FillSpeed", &T::FillSpeed);
    type.Field("FillDuration", &T::FillDuration);
    type.Field("MaxConcurrentFillLimit", &T::MaxConcurrentFillLimit);
    type.Field("CurrentBrushData", &T::CurrentBrushData);
    type.Field("OnPointerDownEvent", &T::OnPointerDownEvent);
    type.Field("OnPointerUpEvent", &T::OnPointerUpEvent);
    type.Field("OnBucketFillComplete", &T::OnBucketFillComplete);
    type.Property("IsBucketColoring", &T::IsBucketColoring, &T::SetIsBucketColoring);
}

}  // namespace YolBase::Core::GameTemplates::Coloring
