/*
 * Splits one picture into child objects, one per region, that are painted separately under a
 * shared outline, and saves and reloads the result as a PNG. InitializeRoutine builds them over
 * several frames: SplitTexture finds the regions, then each region gets a mask, an object, a paint
 * surface, a collider and touch handlers. Masks, surfaces and paddings are appended in the same
 * order, and SaveTextureToFile relies on equal indices to put each part back in its place. A touch
 * either opens the part's input for a stroke or starts BucketFill, which taps the surface with a
 * growing brush.
 */
#include "app/YolBase/GameTemplates/Coloring/Scripts/ColoringMultipleSprites.h"

#include <algorithm>
#include <cmath>

#include "app/YolBase/GameTemplates/Coloring/Scripts/BrushSetter.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/SplitTexture.h"
#include "app/YolBase/GameTemplates/Coloring/Scripts/TexturePixels.h"
#include "app/extensions/ObjectExtensions.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ShaderProperties.h"
#include "engine/routine/Waits.h"
#include "libs/paint/AlphaMaskMaterial.h"
#include "libs/paint/PaintInputController.h"

namespace YolBase::Core::GameTemplates::Coloring {

using libs::paint::PaintManager;

namespace {

// Brush size a fill starts from; BucketFill adds the first frame's growth before it stamps.
constexpr float START_BRUSH_SIZE = 0.0141844f;
// Margin in pixels that CreateMaskTexture leaves between a region and the edges of its mask.
constexpr int PADDING = 5;
// Finger id shared by the press, hold and release of one simulated tap, so that they belong to the
// same touch.
constexpr int TAP_FINGER = 1;

// Without a camera the screen point is returned unchanged.
engine::Vector2 ScreenToWorld(engine::Camera* camera, engine::Vector2 screen) {
    if (!camera) return screen;
    const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {world.x, world.y};
}

}  // namespace

int ColoringMultipleSprites::MaskTex() {
    static const int id = engine::PropertyToID("_MaskTex");
    return id;
}

void ColoringMultipleSprites::Awake() {
    _mainCamera = engine::Camera::main();
}

void ColoringMultipleSprites::Start() {
    // With InitializeOnStart off nothing is built until Initialize is called.
    if (InitializeOnStart) StartRoutine(InitializeRoutine());
}

// A call made while a build is running has no effect, because the new routine ends at its _loading
// test.
void ColoringMultipleSprites::Initialize() {
    StartRoutine(InitializeRoutine());
}

// Only later touches follow the new mode; a fill that is already running goes on to its end.
void ColoringMultipleSprites::SetIsBucketColoring(bool value) {
    _isBucketColoring = value;
    libs::paint::PaintInputController::Instance().SetEnabled(!value);
}

void ColoringMultipleSprites::InitBrush(const BrushData& brushData, PaintManager* surface) {
    BrushSetter::ApplyBrush(brushData, surface, _isBucketColoring);
}

// Measures against the given renderer's own texture, position and width, so it serves both the
// whole picture and a single part. Without a texture the size passed on is 0 by 0.
engine::Vector2Int ColoringMultipleSprites::WorldToTexture(engine::Vector2 p,
                                                           const engine::SpriteRenderer& renderer) {
    const engine::Sprite* sprite = renderer.sprite.get();
    const engine::Texture2D* texture = sprite ? sprite->texture() : nullptr;
    const int w = texture ? texture->width() : 0, h = texture ? texture->height() : 0;
    const engine::Vector3 position = renderer.transform().position();
    return TexturePixels::WorldToPixel(p, {position.x, position.y}, renderer.bounds().size().x, w, h);
}

engine::Vector2 ColoringMultipleSprites::TextureToLocal(engine::Vector2Int pixel,
                                                        const engine::SpriteRenderer& renderer) {
    const engine::Sprite* sprite = renderer.sprite.get();
    const engine::Texture2D* texture = sprite ? sprite->texture() : nullptr;
    // The negated comparison turns away zero, negative and NaN scales before the division.
    if (!texture || !(sprite->pixelsPerUnit() > 0.0f)) return {0.0f, 0.0f};
    const float u = sprite->pixelsPerUnit();
    // The local origin is the texture's centre. In a 200 by 100 texture at 100 pixels per unit,
    // pixel (150, 50) lies at (0.5, 0).
    return {(pixel.x - texture->width() * 0.5f) / u, (pixel.y - texture->height() * 0.5f) / u};
}

engine::Routine ColoringMultipleSprites::InitializeRoutine() {
    // One build at a time: two would interleave their entries in the lists that are matched by
    // index.
    if (_loading) co_return;
    _loading = true;
    _loaded = false;
    _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    _sprite = _spriteRenderer.get() ? _spriteRenderer->sprite.get() : nullptr;
    engine::Texture2D* picture = _sprite.get() ? _sprite->texture() : nullptr;
    if (!picture) {
        engine::Log::Error("ColoringMultipleSprites: " + gameObject().name + " has no picture");
        // Cleared so that a later Initialize can try again. _loaded stays false and
        // OnLoadingComplete is not raised.
        _loading = false;
        co_return;
    }
    const int W = picture->width(), H = picture->height();
    std::vector<std::vector<int>> regions;
    // Named, not temporaries of the co_await: this compiler destroys such temporaries twice when
    // the routine is stopped while it waits.
    const std::function<void(std::vector<std::vector<int>>)> collect =
        [&regions](std::vector<std::vector<int>> found) { regions = std::move(found); };
    engine::Routine split = SplitTexture(collect);
    // SplitTexture hands its result to collect, which writes into this routine's local vector, so
    // the regions are ready when the wait ends.
    co_await std::move(split);

    std::vector<engine::Color32> loaded;
    // An empty vector means that there is no usable save. LoadTexture accepts only a file of
    // exactly W by H, so picture indices also fit the loaded pixels.
    if (LoadTexture(W, H) && _loadedTexture.get()) loaded = _loadedTexture->GetPixels32();

    const std::string spriteName = _sprite.get() ? _sprite->name : std::string();
    for (size_t i = 0; i < regions.size(); ++i) {
        const int index = static_cast<int>(i);
        engine::Vector2Int centre{0, 0};
        engine::Texture2D* mask = nullptr;
        if (TextureSplitMode == SplitMode::Editor) {
            std::string error;
            const std::string path = engine::Application::resourcesPath() + "/" + spriteName + "/" +
                                     spriteName + "_" + std::to_string(index) + ".png";
            std::shared_ptr<engine::Texture2D> file = engine::Texture2D::LoadFile(path, error);
            if (file) {
                // _editorMasks holds the ownership of a mask read from file; the other lists refer
                // to it without owning it.
                _editorMasks.push_back(file);
                mask = file.get();
            } else {
                engine::Log::Error("ColoringMultipleSprites: mask " + std::to_string(index) + " of " +
                                   spriteName + " is missing (" + error + "); it is made from the picture");
            }
        }
        // Also true in Editor mode when the file could not be read. The flag decides who records
        // the padding and whether a prepared child has to be moved.
        const bool madeHere = mask == nullptr;
        if (madeHere) mask = &CreateMaskTexture(regions[i], *picture, loaded, centre);
        _maskTextureReferences.push_back(mask);

        engine::GameObject& part = CreatePartObject(index, centre);
        if (madeHere && TextureSplitMode == SplitMode::Editor) {
            // A mask made here needs its part where the mask's centre lies.
            const engine::Vector2 local = TextureToLocal(centre, *_spriteRenderer);
            part.transform().SetLocalPosition({local.x, local.y, 0.0f});
        }
        const engine::Vector3 partPosition = part.transform().position();
        // The part's centre as a picture pixel, which ties mask pixels to picture pixels below.
        const engine::Vector2Int p = WorldToTexture({partPosition.x, partPosition.y}, *_spriteRenderer);
        const int w = mask->width(), h = mask->height();
        // CreateMaskTexture has already added the padding for a mask made here, so this keeps it
        // at one entry per part. A 40 by 20 mask centred on pixel (150, 80) starts at (130, 70).
        if (!madeHere) _paddings.push_back({p.x - w / 2, p.y - h / 2});

        if (!loaded.empty()) {
            engine::Image& pixels = mask->pixels();
            for (int j = 0; j < w * h; ++j) {
                const int mx = j % w, my = j / w;
                // Pixels below alpha 254 are left alone, so saved colours do not spread into the
                // margin or soft edges of the mask.
                if (pixels.GetPixelUnchecked(mx, my).a < 254) continue;
                // Shifts a mask pixel by the mask's low corner. With the centre at (150, 80) and a
                // 40 by 20 mask, mask pixel (3, 4) reads picture pixel (133, 74).
                const int x = p.x + mx - w / 2, y = p.y + my - h / 2;
                if (x < 0 || y < 0 || x >= W || y >= H) continue;
                pixels.SetPixel(mx, my, loaded[static_cast<size_t>(x) + static_cast<size_t>(W) * y]);
            }
        }
        mask->Apply(false);

        PaintManager& surface = AddComponents(part, *mask, index);
        engine::Ref<PaintManager> surfaceRef = &surface;
        const engine::WaitUntil initialised(
            [&surfaceRef] { return !surfaceRef.get() || surfaceRef->initialized(); });
        // Parts are finished one after another. The test for a lost surface keeps the build from
        // waiting forever if a part is destroyed meanwhile.
        co_await initialised;
        // Input stays off until the part's own PointerDown handler turns it on, so a touch on one
        // part does not paint on the others.
        if (PaintManager* live = surfaceRef.get()) live->input().processInput = false;
        // Added even when the surface has gone, so that the list stays in step with the masks and
        // paddings.
        _paintManagerReferences.push_back(surfaceRef);
    }

    // A border texture that was assigned beforehand is kept. When it is made here, _filterTexture
    // is set as well, which tells OnDestroy to release it.
    if (!BorderTexture.get() && TextureSplitMode == SplitMode::Runtime) {
        _filterTexture = std::make_unique<FilterTexture>(*picture, engine::Color32{0, 0, 0, 255}, 100);
        BorderTexture = _filterTexture->GetTexture();
    }
    engine::GameObject* border = nullptr;
    if (TextureSplitMode == SplitMode::Runtime || transform().childCount() == 0) {
        border = &engine::GameObject::Create("Border");
        border->transform().SetParent(&transform(), false);
        border->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    } else {
        // In Editor mode the last child serves as the border, so a prepared picture needs its
        // parts first and the border after them.
        border = &transform().GetChild(transform().childCount() - 1).gameObject();
    }
    engine::SpriteRenderer* borderRenderer = border->GetComponent<engine::SpriteRenderer>();
    if (!borderRenderer) borderRenderer = &border->AddComponent<engine::SpriteRenderer>();
    if (engine::Texture2D* lines = BorderTexture.get()) {
        auto sprite = engine::Sprite::Make(
            *lines,
            engine::Rect(0, 0, static_cast<float>(lines->width()), static_cast<float>(lines->height())),
            {0.5f, 0.5f}, 100.0f);
        _sprites.push_back(sprite);
        borderRenderer->SetSprite(sprite.get());
    }
    // Puts the outline above the parts. With the picture's own order at 0 and three parts, the
    // parts have orders 1 to 3 and the border, as fourth child, gets 4.
    borderRenderer->sortingOrder = transform().childCount();

    // Both flags are set before the event, so listeners see a finished picture.
    _loading = false;
    _loaded = true;
    OnLoadingComplete.Invoke();
}

engine::Routine ColoringMultipleSprites::SplitTexture(
    std::function<void(std::vector<std::vector<int>>)> onComplete) {
    engine::Texture2D* picture = _sprite.get() ? _sprite->texture() : nullptr;
    if (!picture) {
        // The callback still gets an empty list, so the caller is answered in this case too.
        onComplete({});
        co_return;
    }
    auto filter = std::make_shared<FilterTexture>(*picture, engine::Color32{255, 255, 255, 255}, 200);
    // The namespace is spelled out because the member function of the same name hides the class
    // here.
    Coloring::SplitTexture splitter(*filter->GetTexture(), 254);
    std::vector<std::vector<int>> regions;
    if (!UseFixedPoints) {
        auto operation = splitter.AutoSplitAsync();
        // The first step runs at once and each further one in a new frame, which spreads the
        // search over time.
        operation->Step();
        while (!operation->IsDone()) {
            co_await engine::NextFrame;
            operation->Step();
        }
        regions = std::move(operation->Result());
    } else {
        for (const engine::Vector2& point : Points) {
            const engine::Vector2Int pixel = WorldToTexture(point, *_spriteRenderer);
            if (!TexturePixels::Inside(pixel, picture->width(), picture->height())) {
                // An empty region still makes a part, so part k stays point k.
                engine::Log::Warning("ColoringMultipleSprites: fixed point (" + std::to_string(point.x) +
                                     ", " + std::to_string(point.y) + ") lies outside the picture");
            }
            // One point per frame; the results keep the order of Points.
            regions.push_back(splitter.Split(pixel.x, pixel.y));
            co_await engine::NextFrame;
        }
    }
    // The listener shares ownership of the filter, so its texture is kept past the end of this
    // routine and disposed of when loading completes.
    OnLoadingComplete.AddListener([filter] { filter->Dispose(); });
    onComplete(std::move(regions));
}

engine::Texture2D& ColoringMultipleSprites::CreateMaskTexture(const std::vector<int>& region,
                                                              const engine::Texture2D& picture,
                                                              const std::vector<engine::Color32>& loaded,
                                                              engine::Vector2Int& centre) {
    const int W = picture.width();
    engine::Vector2Int low, high;
    TexturePixels::Bounds(region, W, low, high);
    if (region.empty()) {
        // An empty region (a fixed point outside the picture) gets an empty mask at the corner.
        low = high = {0, 0};
    }
    // For a region spanning x 20 to 29, w is 9 + 10 = 19 and the region fills columns 5 to 14.
    // That leaves five free columns on the low side and four on the high side.
    const int w = high.x - low.x + 2 * PADDING, h = high.y - low.y + 2 * PADDING;
    // Integer halves match the w / 2 used by the caller, so centre minus w / 2 gives the low
    // corner back. With low.x 20 and w 19 the centre is 20 + 9 - 5 = 24, and 24 - 9 = 15 equals
    // the padding stored below.
    centre = {low.x + w / 2 - PADDING, low.y + h / 2 - PADDING};
    _paddings.push_back({low.x - PADDING, low.y - PADDING});
    engine::Texture2D& mask = engine::NewObject<engine::Texture2D>(w, h);
    mask.name = "Mask_" + std::to_string(_maskTextureReferences.size());
    const size_t pictureSize = static_cast<size_t>(W) * picture.height();
    for (int index : region) {
        const int x = index % W, y = index / W;
        // The saved colour is used only when the loaded pixels cover exactly this picture;
        // otherwise the region starts white. Opaque white also gives the collider its shape.
        const engine::Color32 colour =
            !loaded.empty() && static_cast<size_t>(index) < pictureSize && loaded.size() == pictureSize
                ? loaded[static_cast<size_t>(index)]
                : engine::Color32{255, 255, 255, 255};
        // Moves the region's low corner to column and row PADDING of the mask.
        mask.pixels().SetPixel(x - low.x + PADDING, y - low.y + PADDING, colour);
    }
    mask.Apply(false);
    return mask;
}

engine::GameObject& ColoringMultipleSprites::CreatePartObject(int index, engine::Vector2Int centre) {
    // Prepared children are matched to regions by position: child k belongs to region k. A region
    // without a child gets a new object.
    if (TextureSplitMode == SplitMode::Editor && index < transform().childCount()) {
        return transform().GetChild(index).gameObject();
    }
    engine::GameObject& part = engine::GameObject::Create("Part_" + std::to_string(index));
    part.transform().SetParent(&transform(), false);
    const engine::Vector2 local = TextureToLocal(centre, *_spriteRenderer);
    part.transform().SetLocalPosition({local.x, local.y, 0.0f});
    return part;
}

PaintManager& ColoringMultipleSprites::AddComponents(engine::GameObject& part, engine::Texture2D& mask,
                                                     int index) {
    const float ppu = _sprite.get() ? _sprite->pixelsPerUnit() : 100.0f;
    // Uses the picture's own scale, so that a part covers the same area as its region does in the
    // picture. _sprites keeps the sprite alive for the renderer.
    auto sprite = engine::Sprite::Make(
        mask, engine::Rect(0, 0, static_cast<float>(mask.width()), static_cast<float>(mask.height())),
        {0.5f, 0.5f}, ppu);
    _sprites.push_back(sprite);
    engine::SpriteRenderer* renderer = part.GetComponent<engine::SpriteRenderer>();
    // A prepared child may already have a renderer, which is then reused.
    if (!renderer) renderer = &part.AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite.get());
    renderer->sortingLayerID = _spriteRenderer->sortingLayerID;
    // Puts each part above the picture and above the parts before it.
    renderer->sortingOrder = _spriteRenderer->sortingOrder + index + 1;

    PaintManager& surface = part.AddComponent<PaintManager>();
    surface.objectForPainting = &part;
    engine::Material& material = libs::paint::AlphaMaskMaterial::Create(&mask);
    // Remembered so that OnDestroy can destroy it.
    _materials.push_back(&material);
    surface.material = &material;
    surface.shaderTextureName = "_MainTex";

    engine::PolygonCollider2D& collider = part.AddComponent<engine::PolygonCollider2D>();
    const engine::Image& pixels = mask.image();
    // The outline follows the mask's alpha, so the transparent margin does not catch touches meant
    // for a neighbouring part.
    collider.SetPathsFromAlpha(mask.width(), mask.height(),
                               [&pixels](int x, int y) { return pixels.GetPixelUnchecked(x, y).a / 255.0f; },
                               ppu, {0.5f, 0.5f});

    engine::EventTrigger& trigger = part.AddComponent<engine::EventTrigger>();
    AddListener(part, *renderer, surface, trigger);
    return surface;
}

void ColoringMultipleSprites::AddListener(engine::GameObject& part, engine::SpriteRenderer& renderer,
                                          PaintManager& surface, engine::EventTrigger& trigger) {
    // The handlers hold references that turn null when their object is destroyed, and test them
    // before use.
    engine::Ref<ColoringMultipleSprites> self = this;
    engine::Ref<engine::GameObject> partRef = &part;
    engine::Ref<engine::SpriteRenderer> rendererRef = &renderer;
    engine::Ref<PaintManager> surfaceRef = &surface;
    trigger.AddListener(engine::EventTriggerType::PointerDown, [self, partRef, rendererRef,
                                                                surfaceRef](engine::PointerEventData* data) {
        ColoringMultipleSprites* picture = self.get();
        PaintManager* s = surfaceRef.get();
        if (!picture || !s) return;
        // Raised before the mode and brush are read, so a listener can still change either for
        // this touch.
        picture->OnPointerDown.Invoke(s);
        if (!picture->_isBucketColoring) {
            // The part accepts input from press to release; the PointerUp handler closes it again.
            s->input().processInput = true;
            picture->InitBrush(picture->CurrentBrushData, s);
            return;
        }
        auto& queue = picture->_bucketFillQueue;
        // A part that is already filling ignores further taps, while different parts may fill at
        // the same time.
        const bool filling =
            std::any_of(queue.begin(), queue.end(), [&](const auto& q) { return q.get() == partRef.get(); });
        if (filling || !partRef.get()) return;
        queue.push_back(partRef);
        const engine::Vector2 screen = data ? data->position : engine::Vector2{0.0f, 0.0f};
        picture->StartRoutine(picture->BucketFill(screen, rendererRef, surfaceRef));
    });
    trigger.AddListener(engine::EventTriggerType::PointerUp, [self, surfaceRef](engine::PointerEventData*) {
        ColoringMultipleSprites* picture = self.get();
        PaintManager* s = surfaceRef.get();
        if (!picture || !s) return;
        picture->OnPointerUp.Invoke(s);
        if (!picture->_isBucketColoring) {
            // Input is closed before the stroke is finished, so this part takes no more points
            // until it is pressed again.
            s->input().processInput = false;
            s->input().FinishPainting(0);
        }
    });
}

// Plays a complete touch on the surface at a screen point. Input is open only for the length of
// the call, and Render draws the point before the release ends the touch.
void ColoringMultipleSprites::Tap(PaintManager& surface, engine::Vector2 s) {
    const engine::Vector3 screen{s.x, s.y, 0.0f};
    surface.input().processInput = true;
    surface.input().OnPointerDown(screen, TAP_FINGER, 1.0f);
    surface.input().OnPointerHeld(screen, TAP_FINGER, 1.0f);
    surface.Render();
    surface.input().OnPointerUp(screen, TAP_FINGER, 1.0f);
    surface.input().processInput = false;
}

// Paints one main tap and, for a gradient brush without a pattern, a second tap in the gradient
// colour on top. The caller sets the undo state for the main tap.
void ColoringMultipleSprites::Stamp(PaintManager& surface, engine::Vector2 s, float size, bool final) {
    surface.brush().size = size;
    Tap(surface, s);
    const BrushData& data = CurrentBrushData;
    if (!data.UseGradient || data.UsePattern) return;
    // Keeps the gradient tap out of the undo history, so a stamp does not add a second entry of
    // its own.
    surface.undo().Disable();
    // The gradient spot stops growing at GradientSize while the main brush goes on.
    surface.brush().size = std::min(size, data.GradientSize);
    engine::Texture2D* remembered = surface.brush().sourceTexture();
    surface.brush().SetTexture(data.GradientBrushTexture.get(), true, true, true);
    surface.brush().SetColor(data.GradientColor, true, true);
    Tap(surface, s);
    // Restores the main brush, since the next stamp sets nothing but the size before it taps.
    surface.brush().SetTexture(remembered, true, true, true);
    surface.brush().SetColor(data.BrushColor, true, true);
    surface.brush().size = size;
    // During the growth undo stays off between stamps; after the last one it is turned on again
    // for the strokes that follow.
    if (final) surface.undo().Enable();
}

void ColoringMultipleSprites::RemoveFromQueue(engine::GameObject* part) {
    // Entries whose object has been destroyed are dropped as well, so a null part still clears out
    // dead ones.
    std::erase_if(_bucketFillQueue, [part](const auto& q) { return !q.get() || q.get() == part; });
}

engine::Routine ColoringMultipleSprites::BucketFill(engine::Vector2 s,
                                                    engine::Ref<engine::SpriteRenderer> renderer,
                                                    engine::Ref<PaintManager> surface) {
    // Used after the waits only to compare addresses in RemoveFromQueue, so it does no harm if the
    // part has been destroyed by then.
    engine::GameObject* part = surface.get() ? &surface->gameObject() : nullptr;
    if (!surface.get() || !renderer.get()) {
        RemoveFromQueue(part);
        co_return;
    }
    InitBrush(CurrentBrushData, surface.get());
    engine::Camera* camera = _mainCamera.get() ? _mainCamera.get() : engine::Camera::main();
    // The touch as a pixel of the part's own mask, not of the whole picture.
    const engine::Vector2Int t = WorldToTexture(ScreenToWorld(camera, s), *renderer);
    const engine::Sprite* sprite = renderer->sprite.get();
    const int w = sprite && sprite->texture() ? sprite->texture()->width() : 0;
    const int h = sprite && sprite->texture() ? sprite->texture()->height() : 0;
    const float u = sprite ? sprite->pixelsPerUnit() : 100.0f;
    // The farthest edge from the touch sets the size. In a 200 by 100 mask touched at (50, 40),
    // the distances are 150 and 50 across and 60 and 40 up and down; at 100 pixels per unit the
    // target is 1.5 * 1.5 = 2.25.
    const float target =
        static_cast<float>(std::max(std::max(w - t.x, t.x), std::max(h - t.y, t.y))) / u * 1.5f;
    // Makes the growth per second equal FillSpeed: a target of 2.25 at speed 1.5 takes 1.5
    // seconds. The result replaces the public FillDuration.
    if (UseSpeed) FillDuration = target / FillSpeed;
    // The stamps of the growth leave no undo entries; only the last one is made with undo on.
    surface->undo().Disable();
    float size = START_BRUSH_SIZE;
    // A growth that is not positive and finite would never reach the target: stamp at full size.
    const float rate = target / FillDuration;
    if (rate > 0.0f && std::isfinite(rate)) {
        // The surface is tested again on each pass because it can be destroyed during the wait for
        // the next frame.
        while (size < target && surface.get()) {
            size += target * engine::Time::deltaTime / FillDuration;
            Stamp(*surface, s, size, false);
            co_await engine::NextFrame;
        }
    }
    if (PaintManager* live = surface.get()) {
        live->undo().Enable();
        // The growth may have gone past the target, so the larger size is taken and the last stamp
        // is not smaller than the one before. It also covers the case where the loop was skipped.
        Stamp(*live, s, std::max(target, size), true);
        live->input().FinishPainting(0);
    }
    RemoveFromQueue(part);
}

void ColoringMultipleSprites::OnDisable() {
    // The build and the fills stop (deactivation stops their routines anyway, disabling alone would
    // not); the picture is left ready for the next ones.
    StopAllRoutines();
    // Stopped fills do not reach their own RemoveFromQueue; without this their parts would ignore
    // bucket taps from then on.
    _bucketFillQueue.clear();
    _loading = false;
    // A fill stopped during its growth leaves undo switched off on its surface.
    for (const auto& surface : _paintManagerReferences) {
        if (PaintManager* live = surface.get()) live->undo().Enable();
    }
}

void ColoringMultipleSprites::OnDestroy() {
    for (const auto& mask : _maskTextureReferences) {
        engine::Texture2D* live = mask.get();
        // Masks read from file are owned by _editorMasks and released with it below, so they must
        // not be destroyed here too.
        const bool fromFile = std::any_of(_editorMasks.begin(), _editorMasks.end(),
                                          [live](const auto& file) { return file.get() == live; });
        if (live && !fromFile) engine::Object::Destroy(live);
    }
    _editorMasks.clear();
    // Set only when the border was made from the picture. A border texture assigned from outside
    // is left alone.
    if (_filterTexture) {
        _filterTexture->Dispose();
        BorderTexture = nullptr;
    }
    if (engine::Texture2D* loaded = _loadedTexture.get()) engine::Object::Destroy(loaded);
    for (const auto& material : _materials) {
        if (engine::Material* live = material.get()) engine::Object::Destroy(live);
    }
}

// Builds SaveFiles/<sprite name>/<UniqueId>.png under the persistent data folder. A step that
// ConfinedPath refuses ends the chain and gives no path, as does an empty UniqueId, which would
// otherwise name the file just ".png".
std::optional<std::string> ColoringMultipleSprites::SaveFilePath() const {
    const std::string spriteName = _sprite.get() ? _sprite->name : std::string();
    const auto root = engine::Files::ConfinedPath(engine::Application::persistentDataPath(), "SaveFiles");
    const auto folder = root ? engine::Files::ConfinedPath(*root, spriteName) : std::nullopt;
    const auto file = folder ? engine::Files::ConfinedPath(*folder, UniqueId + ".png") : std::nullopt;
    if (!file || UniqueId.empty()) {
        engine::Log::Error("ColoringMultipleSprites: no safe save path for picture \"" + spriteName +
                           "\" and id \"" + UniqueId + "\"");
        return std::nullopt;
    }
    return file;
}

// Returns before the file is written, since the work takes at least a frame per part. If the
// component is disabled meanwhile, the save is dropped and an earlier file stays as it was,
// because writing comes last.
void ColoringMultipleSprites::SaveTexture() {
    StartRoutine(SaveTextureToFile());
}

engine::Routine ColoringMultipleSprites::SaveTextureToFile() {
    if (UniqueId.empty()) {
        Library::Extensions::ObjectExtensions::LogInEditor(
            *this, "SaveTextureToFile: Unique id cannot be null", engine::LogType::Error);
        co_return;
    }
    const std::optional<std::string> path = SaveFilePath();
    engine::Texture2D* picture = _sprite.get() ? _sprite->texture() : nullptr;
    if (!path || !picture) co_return;
    const int W = picture->width(), H = picture->height();
    engine::Image image(W, H);
    // Index i means the same part in all three lists. A part whose surface or mask has gone is
    // skipped.
    for (size_t i = 0; i < _paintManagerReferences.size(); ++i) {
        PaintManager* surface = _paintManagerReferences[i].get();
        engine::Texture2D* mask =
            i < _maskTextureReferences.size() ? _maskTextureReferences[i].get() : nullptr;
        const std::shared_ptr<engine::Texture2D> result =
            surface ? surface->GetResultTexture(false) : nullptr;
        if (result && mask && i < _paddings.size()) {
            const engine::Image& painted = result->image();
            const engine::Image& maskPixels = mask->image();
            const engine::Vector2Int o = _paddings[i];
            // Only the area that both images share is read.
            const int w = std::min(painted.Width(), maskPixels.Width());
            const int h = std::min(painted.Height(), maskPixels.Height());
            for (int my = 0; my < h; ++my) {
                for (int mx = 0; mx < w; ++mx) {
                    const engine::Color32 p = painted.GetPixelUnchecked(mx, my);
                    // Takes fully opaque pixels alone, so the soft edges of a part are not
                    // written.
                    if (maskPixels.GetPixelUnchecked(mx, my).a != 255 || p.a != 255) continue;
                    // The padding is the mask's low corner in the picture: with a padding of 15,
                    // mask column 5 goes to picture column 20.
                    image.SetPixel(o.x + mx, o.y + my, p);  // ignores pixels outside the picture
                }
            }
        }
        // One part per frame keeps a large picture from stalling the game.
        co_await engine::NextFrame;
    }
    // The lines are written last, over the colours of the parts, so they stay visible where both
    // cover a pixel.
    if (engine::Texture2D* border = BorderTexture.get()) {
        const engine::Image& lines = border->image();
        const int w = std::min(W, lines.Width()), h = std::min(H, lines.Height());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const engine::Color32 p = lines.GetPixelUnchecked(x, y);
                if (p.a >= 200) image.SetPixel(x, y, p);
            }
        }
    }
    engine::Texture2D& texture = engine::NewObject<engine::Texture2D>(std::move(image));
    texture.Apply(false);
    const std::vector<uint8_t> png = texture.EncodeToPNG();
    const std::string folder = path->substr(0, path->find_last_of('/'));
    // The folder is made on the first save. The conditions run from left to right, so nothing is
    // written when encoding failed or the folder could not be made.
    if (!png.empty() && (engine::Files::DirectoryExists(folder) || engine::Files::CreateDirectory(folder)) &&
        engine::Files::WriteAllBytes(*path, png)) {
        engine::Log::Info("File saved at: " + *path);
    } else {
        engine::Log::Error("ColoringMultipleSprites: could not save " + *path);
    }
    // The texture served only for encoding and is released whether or not the write succeeded.
    engine::Object::Destroy(texture);
}

// Returns true only with _loadedTexture set to a picture of the given size. A missing file is the
// normal first run and is logged as information; a file that cannot be used is an error, and the
// build then starts without colours.
bool ColoringMultipleSprites::LoadTexture(int width, int height) {
    const std::optional<std::string> path = SaveFilePath();
    if (!path || !engine::Files::Exists(*path)) {
        engine::Log::Info("Save file not found");
        return false;
    }
    engine::Log::Info("Save file found at " + *path);
    const auto bytes = engine::Files::ReadAllBytes(*path);
    engine::Texture2D& texture = engine::NewObject<engine::Texture2D>(width, height);
    if (!bytes || !texture.LoadImage(*bytes)) {
        engine::Log::Error("ColoringMultipleSprites: save file " + *path + " does not decode; ignored");
        engine::Object::Destroy(texture);
        return false;
    }
    // Decoding can change the texture's size. Callers address the pixels by the picture's own
    // width, so a save of another size would put colours in the wrong places.
    if (texture.width() != width || texture.height() != height) {
        engine::Log::Error("ColoringMultipleSprites: save file " + *path + " is " +
                           std::to_string(texture.width()) + "x" + std::to_string(texture.height()) +
                           ", not " + std::to_string(width) + "x" + std::to_string(height) + "; ignored");
        engine::Object::Destroy(texture);
        return false;
    }
    texture.Apply(false);
    // Only a valid new picture replaces the one from an earlier build.
    if (engine::Texture2D* old = _loadedTexture.get()) engine::Object::Destroy(old);
    _loadedTexture = &texture;
    return true;
}

// Members are found by these strings, so renaming one breaks data that uses it. The
// _isBucketColoring field sets the flag alone, while the IsBucketColoring property also switches
// the input controller.
ENGINE_REFLECT(ColoringMultipleSprites, "YolBase.Core.GameTemplates.Coloring.ColoringMultipleSprites") {
    using T = ColoringMultipleSprites;
    type.Base<engine::Behaviour>();
    type.Field("TextureSplitMode", &T::TextureSplitMode);
    type.Field("UniqueId", &T::UniqueId);
    type.Field("InitializeOnStart", &T::InitializeOnStart);
    type.Field("UseFixedPoints", &T::UseFixedPoints);
    type.Field("Points", &T::Points);
    type.Field("BorderTexture", &T::BorderTexture);
    type.Field("_isBucketColoring", &T::_isBucketColoring);
    type.Field("UseSpeed", &T::UseSpeed);
    type.Field("FillSpeed", &T::FillSpeed);
    type.Field("FillDuration", &T::FillDuration);
    type.Field("CurrentBrushData", &T::CurrentBrushData);
    type.Field("OnPointerDown", &T::OnPointerDown);
    type.Field("OnPointerUp", &T::OnPointerUp);
    type.Field("OnLoadingComplete", &T::OnLoadingComplete);
    type.Property("IsBucketColoring", &T::IsBucketColoring, &T::SetIsBucketColoring);
    // Registered by name so that both can be called through reflection; each one just starts its
    // routine and returns.
    type.Method("Initialize", &T::Initialize);
    type.Method("SaveTexture", &T::SaveTexture);
}

}  // namespace YolBase::Core::GameTemplates::Coloring

// Data that stores a split mode depends on these names and numbers, so a new mode should get a new
// number and leave 0 and 1 as they are.
ENGINE_REFLECT_ENUM(YolBase::Core::GameTemplates::Coloring::ColoringMultipleSprites::SplitMode,
                    "YolBase.Core.GameTemplates.Coloring.ColoringMultipleSprites.SplitMode",
                    {{"Runtime", 0}, {"Editor", 1}});
