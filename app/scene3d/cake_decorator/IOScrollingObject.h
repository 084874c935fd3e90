#pragma once
#include <array>
#include <string>
#include <vector>

#include "app/scene3d/cake_decorator/IObject.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "libs/meshpaint/PaintBrush.h"
#include "libs/meshpaint/PaintCanvas.h"

namespace cakeMaker {

class CakeColoring;
class IOTapOnPalletteObj;
class IOTapOnSwitchColorPalObj;

// The decorator's fallback listener: every press no other object takes. A press that begins on
// the cake while the drawing page shows paints (or erases) under the finger; any other press
// turns the cake with horizontal drags and tilts the camera between two views with vertical
// ones, whichever axis its first moving frame takes. It also owns the brush. Screen positions
// are pixels from the bottom-left corner.
class IOScrollingObject : public IObject {
public:
    enum class UseMethodType { RaycastHitInfo = 0, WorldPoint = 1, NearestSurfacePoint = 2, DirectUV = 3 };

    static inline engine::Ref<IOScrollingObject> Instance;

    int pointerId = EMPTY;
    engine::Vector3 lastTouch, currentTouch, draggedDistance;
    engine::Vector3 posA{17.132f, 0, 0}, posB{3.58f, 0, 0};  // first view: local Euler angles, local position
    engine::Vector3 posC{35, 0, 0}, posD{3.58f, 7.75f, 1};   // second view
    engine::Vector3 pos;
    engine::Ref<engine::GameObject> targetObj;
    engine::RoutineHandle moveTowardsCamera;
    engine::Ref<engine::GameObject> creamingObj;
    engine::Ref<engine::Material> creamingMaterial;
    engine::Ref<CakeColoring> cake;
    engine::Ref<engine::GameObject> starOnDrag;
    bool success = true;
    bool touchFail = false;  // paint mode for this press
    bool shouldDraw = true;
    std::vector<engine::Ref<IObject>> listCat1, listCat2;
    std::vector<engine::Ref<IOTapOnSwitchColorPalObj>> switchColorPalObjs;
    std::array<std::array<std::string, 2>, 8> colorArr;
    std::vector<engine::Ref<engine::Sprite>> brushSprites;
    bool canMoveCam = true;
    engine::Ref<libs::meshpaint::PaintCanvas> paintObject;
    libs::meshpaint::PaintBrush brush;
    UseMethodType useMethodType = UseMethodType::RaycastHitInfo;
    bool erase = false;
    bool horizontalOnly = true, verticalOnly = true;
    bool toggleButton = true;

    void Awake() override;
    void Start() override;
    void IUpdate() override;
    IObject* OnPointerDown(engine::PointerEventData& eventData) override;
    IObject* OnPointerUp(engine::PointerEventData& eventData) override;
    int GetTouchableInstanceID() override;

    void ChangeInBrush(const std::string& colorStr, const std::string& uniqueStr, IOTapOnPalletteObj* button);
    void GetLists(const std::vector<engine::Ref<IObject>>& cat1,
                  const std::vector<engine::Ref<IObject>>& cat2);
    void AddSwitchColorPalObjs(IOTapOnSwitchColorPalObj& button);
    void SetReference();
    void SetReference(engine::GameObject* cakeObject, engine::GameObject* icing);
    engine::Material* GetCreamingMaterial() const;
    void setCamtoDefaultView();
    void OnTapCameraButton();
    void ChangeCreamingColor(engine::Color color);
    void SetTargetObj(engine::GameObject* object) { targetObj = engine::Ref<engine::GameObject>(object); }
    void UndoPaint() {}
    // The name of the first colour-table row with that code, or "".
    std::string ChangePalBrushColor(const std::string& colorStr);
    // "RRGGBB" as a colour; false (and `out` untouched) unless the first six characters are
    // hexadecimal digits.
    static bool ParseHexColor(const std::string& text, engine::Color& out);

    engine::Routine MoveTowardsCamera(engine::Vector3 angles, engine::Vector3 position);

private:
    engine::Vector2 ScreenOf() const;
    void Paint(engine::Collider& hitCollider);
    void TurnOrTilt();
    void StopGlide();

    // Only for the once-per-press log lines.
    bool turnedThisPress_ = false;
    bool paintedThisPress_ = false;
};

}  // namespace cakeMaker
