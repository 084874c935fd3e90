/*
 * Checks a drop shadow for UI graphics in three ways: by rendering and sampling pixels, by
 * counting the draw batches it produces, and by feeding it pointer events. The fixture gives a
 * hard, unblurred shadow below a red image, and tests alter its fields before rendering or running
 * frames. In the pointer test a second component writes the shadow's distance and size according
 * to the current state.
 */
#include <gtest/gtest.h>
#include <functional>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "libs/softshadow/InteractiveShadow.h"
#include "libs/softshadow/SoftShadow.h"
#include "tests/engine/ui/widgets/UITestUtil.h"

namespace libs::softshadow {
namespace {

using namespace engine;
using engine::ui_test::Near;
using engine::ui_test::RED;
using engine::ui_test::UITest;
using engine::ui_test::WHITE;

// A white backdrop under a 40 x 40 red image at the centre (pixels 80..119 x 30..69), its shadow
// pushed straight down by 20: the shadow's visible strip is pixels 80..119 x 10..29.
class SoftShadowTest : public UITest {
protected:
    SoftShadowTest() {
        Child("Backdrop", {200, 100}).AddComponent<ui::Image>();
        object = &Child("Button", {40, 40});
        image = &object->AddComponent<ui::Image>();
        image->SetSprite(&SolidSprite(4, 4, RED));
        shadow = &object->AddComponent<SoftShadow>();
        shadow->distance = 20.0f;
        // An angle of -90 points straight down, so the copy covers y = 10 to 49 and the graphic
        // hides the part from 30 up.
        shadow->angle = -90.0f;
        shadow->size = 0.0f;
    }
    GameObject* object = nullptr;
    ui::Image* image = nullptr;
    SoftShadow* shadow = nullptr;
};

TEST_F(SoftShadowTest, HardShadowIsAnOffsetDarkenedCopyUnderTheGraphic) {
    Render();
    EXPECT_TRUE(Near(Pixel(100, 50), RED)) << "the graphic stays on top of its shadow";
    EXPECT_TRUE(Near(Pixel(100, 15), Color32{128, 128, 128, 255}, 4)) << "half-strength black over white";
    EXPECT_TRUE(Near(Pixel(82, 12), Color32{128, 128, 128, 255}, 4));
    EXPECT_TRUE(Near(Pixel(100, 7), WHITE)) << "below the shifted copy";
    EXPECT_TRUE(Near(Pixel(125, 20), WHITE)) << "beside it";
    EXPECT_TRUE(Near(Pixel(100, 75), WHITE)) << "nothing above the graphic";
}

TEST_F(SoftShadowTest, SizeBlursTheEdgeOutward) {
    shadow->size = 12.0f;
    Render();
    const int middle = Pixel(100, 20).r;
    // The hard edge is at y = 10. With blur, y = 7 must be lighter than the strip's middle and
    // still darker than the white backdrop, while y = 1 is out of reach.
    const int rim = Pixel(100, 7).r;  // 3 below the hard edge
    EXPECT_NEAR(middle, 128, 6);
    EXPECT_GT(rim, middle + 10);
    EXPECT_LT(rim, 250);
    EXPECT_TRUE(Near(Pixel(100, 1), WHITE)) << "past the blur";
    EXPECT_TRUE(Near(Pixel(100, 50), RED));
}

TEST_F(SoftShadowTest, ShadowPlacedBeforeItsSourceDrawsOnlyItself) {
    GameObject& other = Child("Before", {40, 40});
    auto& first = other.AddComponent<SoftShadow>();
    auto& second = other.AddComponent<ui::Image>();
    second.SetSprite(&SolidSprite(4, 4, RED));
    // The shadow was added before the image it belongs to, so the image is named as its source
    // explicitly. The fixture's own shadow was added after its image and serves as the opposite
    // case.
    first.source = Ref<Graphic>(&second);
    std::vector<UIDrawBatch> before, after;
    first.PopulateBatches(before);
    shadow->PopulateBatches(after);
    EXPECT_EQ(before.size(), 1u);
    EXPECT_EQ(after.size(), 2u) << "after its source it redraws the source on top";
}

TEST_F(SoftShadowTest, PointerStatesSwitchSizeAndDistance) {
    AddEventSystem();
    // These resting values must come back in the "leave" step, although hover and press have
    // overwritten both fields by then.
    shadow->distance = 5.0f;
    shadow->size = 10.0f;
    auto& interactive = object->AddComponent<InteractiveShadow>();
    interactive.hover = {7.0f, 12.0f};
    interactive.click = {0.0f, 0.0f};
    interactive.selectedState = {3.0f, 4.0f};
    struct Step {
        const char* name;
        std::function<void()> act;
        float distance, size;
    };
    // The steps build on each other, so their order matters. Releasing while still over the image
    // returns to hover, not to rest. Selection is set while the pointer is at (10, 90), off the
    // image, and moving back then shows that hover takes priority.
    const Step steps[] = {
        {"hover", [] { Input::PointerMove({100, 50}); }, 7, 12},
        {"press", [] { Input::PointerDown({100, 50}); }, 0, 0},
        {"release over it", [] { Input::PointerUp({100, 50}); }, 7, 12},
        {"leave", [] { Input::PointerMove({10, 90}); }, 5, 10},
        {"selected", [&] { interactive.SetSelected(true); }, 3, 4},
        {"hover beats selected", [] { Input::PointerMove({100, 50}); }, 7, 12},
    };
    world.Frame();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        // Input is queued before the frame and its effect on the shadow is read after it.
        world.Frame();
        EXPECT_FLOAT_EQ(shadow->distance, s.distance);
        EXPECT_FLOAT_EQ(shadow->size, s.size);
    }
}

}  // namespace
}  // namespace libs::softshadow
