/*
 * Routes one finger at a time into either painting the cake or moving the view. OnPointerDown
 * fixes the mode in touchFail, the per-frame IUpdate casts a ray and goes on to Paint or
 * TurnOrTilt, and OnPointerUp clears the press so the next one starts afresh. Palette buttons
 * change the brush through ChangeInBrush, and later Paint calls use it. Both drags and the
 * MoveTowardsCamera routine move the camera, so StopGlide runs before either takes over.
 * SetReference has to be called for each new cake, since the press test and the turning work on
 * the references it stores.
 */
#include "app/scene3d/cake_decorator/IOScrollingObject.h"

#include <cctype>

#include "app/scene3d/cake_decorator/CakeColoring.h"
#include "app/scene3d/cake_decorator/IEPalette.h"
#include "app/scene3d/cake_decorator/InteractiveSystem.h"
#include "app/scene3d/cake_decorator/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Waits.h"

namespace cakeMaker {

using engine::Vector3;

ENGINE_STATICS_RESET(cakeMakerScrollingObject) {
    IOScrollingObject::Instance = {};
}

namespace {
constexpr int PAINTING_LOOP = 8;

SoundManager* Sounds() {
    return SoundManager::Instance.get();
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Null for an empty entry and for an object of another type, so callers can skip whatever is not a
// palette button.
IOTapOnPalletteObj* PaletteButton(const engine::Ref<IObject>& object) {
    return dynamic_cast<IOTapOnPalletteObj*>(object.get());
}

void SwitchOffAll(const std::vector<engine::Ref<IObject>>& list) {
    for (const auto& entry : list) {
        if (IOTapOnPalletteObj* button = PaletteButton(entry)) button->SpriteSwitchOff();
    }
}
}  // namespace

// The base Awake has to come before SetReference: it sets iSystem, from which the cake references
// are read. Clearing switchColorPalObjs here means that buttons must add themselves after this
// call to be kept.
void IOScrollingObject::Awake() {
    Instance = engine::Ref<IOScrollingObject>(this);
    shouldDraw = true;
    switchColorPalObjs.clear();
    IObject::Awake();
    SetReference();
    Show(starOnDrag, false);
}

void IOScrollingObject::Start() {
    // Replaces the layer that IObject::Awake assigned.
    gameObject().layer = engine::LayerMask::NameToLayer("Isolated Layer 3");
    horizontalOnly = verticalOnly = true;
    engine::BoxCollider2D* box = ScrollingCollider();
    if (!box) {
        box = &gameObject().AddComponent<engine::BoxCollider2D>();
        scrollingCollider = engine::Ref<engine::BoxCollider2D>(box);
    }
    box->SetIsTrigger(true);
    // Copying the system's own 2D box makes the listener cover the same area as the system.
    if (iSystem) {
        if (auto* systemBox = iSystem->GetComponent<engine::BoxCollider2D>()) {
            box->SetOffset(systemBox->offset());
            box->SetSize(systemBox->size());
        }
    }
    colorArr = {{{"29AEFD", "Blue"},
                 {"01CF8B", "Seagreen"},
                 {"71B901", "Green"},
                 {"AD38CA", "Blueberry"},
                 {"FF8908", "Mango"},
                 {"CA6733", "Chocolate"},
                 {"FFCAF2", "Vanilla"},
                 {"FFCAF2", "Strawberry"}}};
    // These assignments repeat the defaults in the class, so a view changed there alone is
    // overwritten as soon as Start runs.
    posA = {17.132f, 0, 0};
    posB = {3.58f, 0, 0};
    posC = {35, 0, 0};
    posD = {3.58f, 7.75f, 1};
}

int IOScrollingObject::GetTouchableInstanceID() {
    engine::BoxCollider2D* box = ScrollingCollider();
    return box ? box->GetInstanceID() : GetInstanceID();
}

engine::Vector2 IOScrollingObject::ScreenOf() const {
    return targetData ? targetData->position : engine::Vector2{};
}

// A second finger is accepted but changes nothing, so the first keeps control until it is lifted.
// The base version is not called, which leaves draggingPointerId at EMPTY.
IObject* IOScrollingObject::OnPointerDown(engine::PointerEventData& eventData) {
    if (pointerId != EMPTY) return this;
    targetData = engine::Ref<engine::PointerEventData>(&eventData);
    pointerId = eventData.pointerId;
    horizontalOnly = verticalOnly = true;
    lastTouch = {eventData.position.x, eventData.position.y, 0};
    draggedDistance = {};
    turnedThisPress_ = paintedThisPress_ = false;
    pos = TouchWorldPoint(eventData.position);
    ray = engine::Ray(pos, PitchedForward());
    // The mode is chosen once, at the press. A stroke that starts on the cake and slides off it
    // neither paints nor turns anything, and it paints again when it comes back.
    if (cake && IEPalette::CurrentPage() == 0) {
        if (CastPitched(pos) && HitsCake()) touchFail = true;
    }
    return this;
}

// Replaces the base follow step, so the listener itself stays where it is while a finger is held.
void IOScrollingObject::IUpdate() {
    if (!targetData) return;
    // Returning here leaves lastTouch alone, so the first step after the finger leaves the strip
    // is measured from the last position recorded before it.
    const engine::Vector2 screen = ScreenOf();
    // The strip along the top left holds the scene's buttons.
    if (screen.x <= 1200.0f && screen.y >= float(engine::Screen::height) - 220.0f) return;
    currentTouch = {screen.x, screen.y, 0};
    // Previous minus current, so the sign is opposite to the finger's motion: going from x = 100
    // to x = 110 gives -10.
    draggedDistance = lastTouch - currentTouch;
    pos = TouchWorldPoint(screen);
    const bool hit = CastPitched(pos);
    if (hit && shouldDraw && touchFail) {
        if (hitInfo.collider && hitInfo.collider->CompareTag("Cake")) Paint(*hitInfo.collider);
        return;
    }
    if (SoundManager* sounds = Sounds()) sounds->StopThisSound();
    // A held finger that is not painting ends a running glide even if it stays still; otherwise
    // the routine and the drag would both write the camera's pose.
    StopGlide();
    TurnOrTilt();
}

// Applies the brush once at the point left in hitInfo by the cast in IUpdate, so it must follow a
// successful cast. A collider without a PaintCanvas gets no paint.
void IOScrollingObject::Paint(engine::Collider& hitCollider) {
    paintObject =
        engine::Ref<libs::meshpaint::PaintCanvas>(hitCollider.GetComponent<libs::meshpaint::PaintCanvas>());
    if (IEPalette::CurrentPage() == 0) Show(starOnDrag, true);
    libs::meshpaint::PaintCanvas* canvas = paintObject.get();
    if (!canvas) return;
    if (starOnDrag) starOnDrag->transform().SetPosition(hitInfo.point);
    if (SoundManager* sounds = Sounds()) sounds->PlayTisWithLoopOnce(PAINTING_LOOP);
    bool result = false;
    // The cases differ in which part of the same hit locates the stroke: the whole hit record, its
    // world point or its texture coordinate. In each, `erase` swaps in the matching erase call
    // with the same brush.
    switch (useMethodType) {
        case UseMethodType::RaycastHitInfo:
            result = erase ? canvas->Erase(brush, hitInfo) : canvas->Paint(brush, hitInfo);
            break;
        case UseMethodType::WorldPoint:
            result = erase ? canvas->EraseAtWorldPoint(brush, hitInfo.point)
                           : canvas->PaintAtWorldPoint(brush, hitInfo.point);
            break;
        case UseMethodType::NearestSurfacePoint:
            result = erase ? canvas->EraseNearestTriangleSurface(brush, hitInfo.point)
                           : canvas->PaintNearestTriangleSurface(brush, hitInfo.point);
            break;
        case UseMethodType::DirectUV:
            // The warning does not stop the stroke; textureCoord is still passed on.
            if (!dynamic_cast<engine::MeshCollider*>(&hitCollider)) {
                engine::Log::Warning("IOScrollingObject: the painted collider is not a mesh collider");
            }
            result = erase ? canvas->EraseUV(brush, hitInfo.textureCoord)
                           : canvas->PaintUV(brush, hitInfo.textureCoord);
            break;
    }
    // Once per press, so a journey (or a bug report) shows that the stroke reached the canvas.
    if (result && !paintedThisPress_) engine::Log::Info("CakeDecorator: painted the cake");
    // paintedThisPress_ stays true once a call has succeeded, while success holds the result of
    // the latest call.
    paintedThisPress_ = paintedThisPress_ || result;
    success = result;
}

// The first step longer than 0.1 pixels locks the axis by clearing the other axis's flag; a tie
// counts as vertical. A step along the locked-out axis returns before lastTouch is updated, so
// movement adds up until the permitted axis dominates again. Steps of 0.1 pixels or less do update
// lastTouch and are dropped, not added up.
void IOScrollingObject::TurnOrTilt() {
    // canMoveCam blocks the turning of the cake as well as the tilting of the camera.
    if (draggedDistance.magnitude() > 0.1f && !touchFail && canMoveCam) {
        if (std::abs(draggedDistance.x) > std::abs(draggedDistance.y)) {
            if (!horizontalOnly) return;
            verticalOnly = false;
            // Stays false for the rest of the press; OnPointerUp sets it back to true.
            if (cake) cake->moving = false;
            // Limits the turn in one frame by scaling the whole vector. A step of (-16, 12) has
            // length 20 and becomes (-6.4, 4.8), so the cake turns by -6.4 about its own vertical
            // axis.
            if (draggedDistance.magnitude() > 8.0f) draggedDistance = draggedDistance.normalized() * 8.0f;
            if (targetObj) targetObj->transform().Rotate({0, draggedDistance.x, 0}, engine::Space::Self);
            if (!turnedThisPress_) engine::Log::Info("CakeDecorator: turned the cake");
            turnedThisPress_ = true;
        } else {
            if (!verticalOnly) return;
            horizontalOnly = false;
            // True when the finger moved down the screen, because the distance is previous minus
            // current. That leads to the first view; moving up leads to the second.
            const bool up = draggedDistance.y > 0;
            const Vector3 angles = up ? posA : posC;
            const Vector3 position = up ? posB : posD;
            engine::Camera* camera = iSystem ? iSystem->Camera() : nullptr;
            if (camera) {
                engine::Transform& view = camera->transform();
                const Vector3 now = view.localEulerAngles();
                if ((now - angles).sqrMagnitude() >= 1e-10f) {
                    // Each moving frame covers a fifth of the remaining way, so the tilt stops
                    // part-way when the finger rests. From a pitch of 35 towards 17.132 the first
                    // step gives 31.4264.
                    view.SetLocalEulerAngles(now + (angles - now) * 0.2f);
                    engine::Log::Info(up ? "Up" : "Down");
                    view.SetLocalPosition(view.localPosition() + (position - view.localPosition()) * 0.2f);
                }
            }
        }
    }
    lastTouch = currentTouch;
}

// Releases of other fingers are accepted without effect. The base version is not called because
// its drop step could destroy this object.
IObject* IOScrollingObject::OnPointerUp(engine::PointerEventData& eventData) {
    if (eventData.pointerId != pointerId) return this;
    engine::Log::Info("on pointer up");
    targetData = {};
    offset = {};
    lastTouch = {};
    pointerId = EMPTY;
    // OnPointerDown can only switch paint mode on, so it has to be switched off here or the next
    // press would paint as well.
    touchFail = false;
    Show(starOnDrag, false);
    if (SoundManager* sounds = Sounds()) sounds->StopThisSound();
    if (cake) cake->moving = true;
    success = false;
    return this;
}

// Reads the digits in pairs, i / 2 selecting the channel: "29AEFD" gives 41, 174 and 253, or about
// 0.161, 0.682 and 0.992. Characters after the sixth are ignored and alpha is 1. A leading "#"
// makes it fail.
bool IOScrollingObject::ParseHexColor(const std::string& text, engine::Color& out) {
    if (text.size() < 6) return false;
    int channels[3] = {};
    for (int i = 0; i < 6; ++i) {
        const char c = text[i];
        // The cast matters because the character tests are undefined for negative char values.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        channels[i / 2] = channels[i / 2] * 16 + digit;
    }
    out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, 1.0f};
    return true;
}

// Compares the text exactly: "01CF8B" gives "Seagreen", but "01cf8b" gives "" although
// ParseHexColor accepts it.
std::string IOScrollingObject::ChangePalBrushColor(const std::string& colorStr) {
    for (const auto& row : colorArr) {
        if (row[0] == colorStr) return row[1];
    }
    return "";
}

// The category in uniqueStr decides what colorStr means: a colour code for "Color", a sprite name
// for "Shape". A button that is already selected is ignored. Without a button the brush still
// changes, but no button is switched on.
void IOScrollingObject::ChangeInBrush(const std::string& colorStr, const std::string& uniqueStr,
                                      IOTapOnPalletteObj* button) {
    if (button && button->selected) return;
    if (uniqueStr == "Color") {
        SwitchOffAll(listCat1);
        engine::Color color;
        // Returns before the brush or the follower buttons are given a new colour.
        if (!ParseHexColor(colorStr, color)) {
            engine::Log::Error("IOScrollingObject: \"" + colorStr + "\" is not a colour code");
            return;
        }
        brush.color = color;
        const std::string name = ChangePalBrushColor(colorStr);
        for (const auto& follower : switchColorPalObjs) {
            if (follower) follower->ChangeBrushSprite(name);
        }
    } else if (uniqueStr == "Shape") {
        SwitchOffAll(listCat2);
        // The first sprite with the name wins; when none has it, the brush keeps its texture.
        for (const auto& sprite : brushSprites) {
            engine::Log::Info("brushSpriteTex");
            if (sprite && sprite->name == colorStr) {
                brush.texture = engine::Ref<engine::Texture2D>(sprite->texture());
                break;
            }
        }
    }
    if (button) button->SpriteSwitchOn();
}

// Copies both lists, then shows the first button of each as the chosen one. Nothing here writes
// the brush itself.
void IOScrollingObject::GetLists(const std::vector<engine::Ref<IObject>>& cat1,
                                 const std::vector<engine::Ref<IObject>>& cat2) {
    listCat1 = cat1;
    listCat2 = cat2;
    for (const auto* list : {&listCat1, &listCat2}) {
        SwitchOffAll(*list);
        if (!list->empty()) {
            if (IOTapOnPalletteObj* first = PaletteButton(list->front())) {
                first->SwitchingSprite();
                first->SpriteSwitchOn();
            }
        }
    }
}

// Does not check for duplicates, so a button added twice has its sprite changed twice per colour.
void IOScrollingObject::AddSwitchColorPalObjs(IOTapOnSwitchColorPalObj& button) {
    switchColorPalObjs.emplace_back(&button);
}

// Searches the parents when iSystem is empty, but does not store what it finds there. With no
// system at all, the earlier references stay.
void IOScrollingObject::SetReference() {
    InteractiveSystem* system = iSystem.get();
    if (!system) system = GetComponentInParent<InteractiveSystem>(true);
    if (!system) return;
    SetReference(system->GetTargetObj(), system->icingCakeObj.get());
}

void IOScrollingObject::SetReference(engine::GameObject* cakeObject, engine::GameObject* icing) {
    targetObj = engine::Ref<engine::GameObject>(cakeObject);
    creamingObj = engine::Ref<engine::GameObject>(icing);
    cake = engine::Ref<CakeColoring>(cakeObject ? cakeObject->GetComponent<CakeColoring>() : nullptr);
    // Needs creamingObj from above, since GetCreamingMaterial reads the material from its
    // renderer.
    if (cake) creamingMaterial = engine::Ref<engine::Material>(GetCreamingMaterial());
}

engine::Material* IOScrollingObject::GetCreamingMaterial() const {
    if (!creamingObj) return nullptr;
    auto* renderer = creamingObj->GetComponent<engine::Renderer>();
    return renderer ? &renderer->material() : nullptr;
}

void IOScrollingObject::ChangeCreamingColor(engine::Color color) {
    if (creamingMaterial) creamingMaterial->SetColor(color);
}

// Harmless when no glide is running, so callers need not check first.
void IOScrollingObject::StopGlide() {
    if (moveTowardsCamera.IsRunning()) StopRoutine(moveTowardsCamera);
    moveTowardsCamera = {};
}

void IOScrollingObject::setCamtoDefaultView() {
    StopGlide();
    moveTowardsCamera = StartRoutine(MoveTowardsCamera(posA, posB));
}

// toggleButton starts out true, so the first tap glides to the second view and the next one back.
// It records taps alone: a drag or setCamtoDefaultView moves the camera without changing it.
void IOScrollingObject::OnTapCameraButton() {
    const bool wasOn = toggleButton;
    toggleButton = !toggleButton;
    StopGlide();
    moveTowardsCamera =
        wasOn ? StartRoutine(MoveTowardsCamera(posC, posD)) : StartRoutine(MoveTowardsCamera(posA, posB));
}

// Eases by a fifth of the remaining way per frame, for example pitch 35, 31.4264, 28.5675 on the
// way to 17.132. The pace is thus counted in frames, not seconds. Angles are subtracted without
// wrapping at 360, which suits views whose pitches lie close together.
engine::Routine IOScrollingObject::MoveTowardsCamera(Vector3 angles, Vector3 position) {
    while (true) {
        // Fetched anew after each wait, so the glide ends if the camera has gone in the meantime.
        engine::Camera* camera = iSystem ? iSystem->Camera() : nullptr;
        if (!camera) co_return;
        engine::Transform& view = camera->transform();
        const Vector3 now = view.localEulerAngles();
        // Reaching either the angles or the position ends the glide, since an exact arrival of
        // both is not required.
        if ((now - angles).sqrMagnitude() < 1e-10f ||
            (view.localPosition() - position).sqrMagnitude() < 1e-10f) {
            co_return;
        }
        view.SetLocalEulerAngles(now + (angles - now) * 0.2f);
        view.SetLocalPosition(view.localPosition() + (position - view.localPosition()) * 0.2f);
        co_await engine::NextFrame;
    }
}

// The numbers repeat those of the enum in the class and have to be kept in step with it.
ENGINE_REFLECT_ENUM(IOScrollingObject::UseMethodType, "cakeMaker.IOScrollingObject.UseMethodType",
                    {{"RaycastHitInfo", 0}, {"WorldPoint", 1}, {"NearestSurfacePoint", 2}, {"DirectUV", 3}});

// Each name is a separate string, so renaming a member in C++ does not rename what is reflected.
ENGINE_REFLECT(IOScrollingObject, "cakeMaker.IOScrollingObject") {
    type.Base<IObject>();
    type.Field("starOnDrag", &IOScrollingObject::starOnDrag);
    type.Field("brushSprites", &IOScrollingObject::brushSprites);
    type.Field("brush", &IOScrollingObject::brush);
    type.Field("useMethodType", &IOScrollingObject::useMethodType);
    type.Field("erase", &IOScrollingObject::erase);
    type.Field("canMoveCam", &IOScrollingObject::canMoveCam);
    type.Method("OnTapCameraButton", &IOScrollingObject::OnTapCameraButton);
    type.Method("SetTargetObj", &IOScrollingObject::SetTargetObj);
    type.Method("UndoPaint", &IOScrollingObject::UndoPaint);
    type.Method("setCamtoDefaultView", &IOScrollingObject::setCamtoDefaultView);
}

}  // namespace cakeMaker
