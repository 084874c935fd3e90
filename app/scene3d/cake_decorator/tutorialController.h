#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"

namespace cakeMaker {

// The hint chain shown when the decorator starts (draw, turn, tilt, pick a colour) and the drag
// hint of the toppings page. Each shown picture sweeps to and fro between two local positions.
class tutorialController : public engine::Behaviour {
public:
    static inline engine::Ref<tutorialController> instance;

    engine::Ref<engine::ui::Image> cakeDraw_Img, cakeRot_ImgtLR, cakeRot_ImgUD, colorSelect_img;
    float speed = 0.8f;  // seconds per sweep
    float time = 5.0f;   // seconds each hint shows
    engine::Vector3 PointA{-140, -16, 0}, PointB{80, -16, 0};
    engine::Vector3 PointC{-276, 96, 0}, PointD{210, 96, 0};
    engine::Vector3 PointE{178, 74, 0}, PointF{178, -150, 0};
    std::vector<engine::Ref<engine::Transform>> points;
    bool isCakeDraw = false, isCakeRotLR = false, isCakeRotUD = false, isColorSelect = false,
         isDragTutorial = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void dragTutorial();
    void hideAllImages();

    engine::Routine cakeDraw();
    engine::Routine cakeRotLR();
    engine::Routine cakeRotUpDown();
    engine::Routine colorSelect();
    engine::Routine dragTutorialStart();

private:
    static void Show(const engine::Ref<engine::ui::Image>& image, bool shown);
    static void Place(const engine::Ref<engine::ui::Image>& image, engine::Vector3 a, engine::Vector3 b,
                      float p);
    engine::Vector3 PointAt(int index) const;
};

}  // namespace cakeMaker
