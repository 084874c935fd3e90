/*
 * Checks what a drag does after it starts on the cake, beside it or on a stamp, along with the
 * palette, sound and hint components around it. The kind of a press is settled early and kept
 * until release: it paints, turns the cake or tilts the camera. Painting is judged by counting
 * texels on the cake's canvas, turning by the cake's yaw and tilting by the camera's local pose.
 * Sound uses two sources, one for the painting loop and one for effects. The hint tests run on the
 * game clock, so their times are absolute.
 */
#include <cmath>

#include "app/scene3d/cake_decorator/IODrawing.h"
#include "app/scene3d/cake_decorator/tutorialController.h"
#include "engine/base/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/scene3d/cake_decorator/DecoratorFixture.h"

namespace cakeTest {
namespace {

const Vector2 CENTRE{640, 360};
const engine::Color RED{1, 0, 0, 1};

// Counts texels whose green is below 100, which pure red with green 0 satisfies. Other dark or
// strongly coloured texels count too, so the number means something only when compared with an
// earlier count from the same cake.
int RedTexels(const DecoratorFixture& f) {
    auto* canvas = f.Cake().GetComponent<libs::meshpaint::PaintCanvas>();
    int n = 0;
    for (const engine::Color32& texel : canvas->texture()->image().Pixels32()) n += texel.g < 100 ? 1 : 0;
    return n;
}

TEST_F(DecoratorFixture,
       a_press_on_the_cake_paints_under_the_finger_and_the_loop_runs_until_the_release_even_muted) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "sound on");
        sounds->isStop = muted;
        scrolling->brush.color = RED;
        // Counted anew in each pass, because both passes paint on the same cake.
        const int before = RedTexels(*this);
        const float yaw = CakeYaw();
        Press(CENTRE);
        EXPECT_TRUE(scrolling->touchFail);
        MoveTo({660, 360});
        MoveTo({680, 370});
        EXPECT_GT(RedTexels(*this), before);
        EXPECT_TRUE(scrolling->success);
        EXPECT_TRUE(sounds->onCake);
        // The loop plays on audioSource and single effects play on onOffloopinSound. The mute flag
        // must stop only the second, so this holds in both passes while the effect check below
        // depends on muted.
        EXPECT_TRUE(sounds->audioSource->isPlaying());
        EXPECT_FLOAT_EQ(CakeYaw(), yaw) << "a painting press never turns the cake";
        sounds->PlayThisSound(0);
        EXPECT_EQ(sounds->onOffloopinSound->isPlaying(), !muted) << "muting skips effects only";
        Release({680, 370});
        EXPECT_FALSE(sounds->onCake);
        EXPECT_FALSE(sounds->audioSource->isPlaying());
        EXPECT_FALSE(scrolling->touchFail);
        EXPECT_FALSE(scrolling->success);
    }
}

TEST_F(DecoratorFixture, a_press_on_another_palette_page_never_paints_and_turns_nothing_from_the_cake) {
    GameObject& paletteObject = world.Create("Palette");
    paletteObject.transform().SetParent(&root->transform(), false);
    paletteObject.transform().SetLocalPosition({100, 100, 0});
    auto& palette = paletteObject.AddComponent<cakeMaker::IEPalette>();
    // With another page open the same press on the cake is no paint press: touchFail stays false
    // and the drag is handled as a turn, although the brush is set.
    palette.curPalettePos = 1;
    scrolling->brush.color = RED;
    const int before = RedTexels(*this);
    Press(CENTRE);
    EXPECT_FALSE(scrolling->touchFail);
    MoveTo({660, 360});
    MoveTo({680, 360});
    EXPECT_EQ(RedTexels(*this), before);
    EXPECT_FALSE(sounds->onCake);
    // The remainder folds the yaw into -180 to 180, so a full turn of 360 counts as 0 and cannot
    // pass for a real turn.
    EXPECT_NE(std::remainder(CakeYaw(), 360.0f), 0.0f) << "not paint mode: the drag turns the cake";
    Release({680, 360});
}

TEST_F(DecoratorFixture, the_static_instances_of_a_visit_that_is_gone_give_way_to_the_new_ones) {
    engine::Ref<GameObject> oldSounds(&sounds->gameObject());
    GameObject::DestroyImmediate(oldSounds);
    GameObject::DestroyImmediate(&scrolling->gameObject());
    // Each Instance must read as empty once its object is destroyed, otherwise the next manager or
    // listener could not take the place.
    EXPECT_FALSE(cakeMaker::SoundManager::Instance);
    EXPECT_FALSE(cakeMaker::IOScrollingObject::Instance);
    auto& next = world.Create("Next Sounds").AddComponent<cakeMaker::SoundManager>();
    world.Frame();
    EXPECT_EQ(cakeMaker::SoundManager::Instance.get(), &next);
    GameObject& listener = world.Create("ScrollingObject");
    listener.transform().SetParent(&root->transform(), false);
    auto& nextListener = listener.AddComponent<cakeMaker::IOScrollingObject>();
    // No frame runs between AddComponent and this check, so the listener has to claim Instance and
    // find the cake while it is being added. The sound manager above is given a frame first.
    EXPECT_EQ(cakeMaker::IOScrollingObject::Instance.get(), &nextListener);
    EXPECT_EQ(nextListener.targetObj.get(), &Cake());
}

TEST_F(DecoratorFixture, a_paint_press_dragged_off_the_cake_stops_the_loop_and_turns_nothing) {
    scrolling->brush.color = RED;
    const float yaw = CakeYaw();
    const Vector3 view = cameraObject->transform().localEulerAngles();
    Press(CENTRE);
    MoveTo({650, 360});
    EXPECT_TRUE(sounds->onCake);
    // Nine moves of 50 pixels carry the finger well off the cake. The press stays a paint press
    // all the way, so it must not become a turn or a tilt when paint no longer lands.
    for (float x = 700; x <= 1100; x += 50) MoveTo({x, 360});
    EXPECT_FALSE(sounds->onCake);
    EXPECT_FLOAT_EQ(CakeYaw(), yaw);
    EXPECT_EQ(cameraObject->transform().localEulerAngles(), view);
    Release({1100, 360});
}

TEST_F(DecoratorFixture,
       the_turntable_skips_the_button_strip_caps_each_frame_at_8_degrees_and_locks_its_axis) {
    struct Case {
        Vector2 from, to;
        float yaw;
    };
    const float H = 720;
    // Below the cap a pixel is worth one degree, and dragging left raises the yaw. Thus 30 pixels
    // left would be 30 degrees but is cut to 8, while 3 pixels right gives -3.
    const std::vector<Case> cases = {
        {{1000, H - 100}, {970, H - 100}, 0},   // inside the strip: nothing
        {{1231, H - 100}, {1201, H - 100}, 8},  // 30 px left at x 1201: 8 degrees
        {{1100, 150}, {1103, 150}, -3},         // short drags turn by their length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.x) + " -> " + std::to_string(c.to.x));
        // Each case starts from yaw 0, so the expected value is the turn of that single move.
        Cake().transform().SetLocalEulerAngles({0, 0, 0});
        Press(c.from);
        MoveTo(c.to);
        // A turn of -3 may be reported as 357, which the remainder brings back to -3.
        EXPECT_NEAR(std::remainder(CakeYaw(), 360.0f), c.yaw, 1e-3f);
        // Only a drag that really turns the cake suspends its own spin. In the strip case nothing
        // turns, so moving stays true even with the finger down.
        EXPECT_EQ(Cake().GetComponent<cakeMaker::CakeColoring>()->moving, c.yaw == 0)
            << "a turning drag stops the spin";
        Release(c.to);
        EXPECT_TRUE(Cake().GetComponent<cakeMaker::CakeColoring>()->moving);
    }
    // 5 px right and 2 px up first: the press is a turntable press; later vertical moves do nothing.
    Cake().transform().SetLocalEulerAngles({0, 0, 0});
    const Vector3 view = cameraObject->transform().localEulerAngles();
    Press({1100, 150});
    // The first move decides the axis: 5 pixels across outweigh 2 upwards, so the press is locked
    // to turning.
    MoveTo({1105, 152});
    const float yaw = CakeYaw();
    MoveTo({1105, 180});
    MoveTo({1105, 220});
    EXPECT_FLOAT_EQ(CakeYaw(), yaw);
    EXPECT_EQ(cameraObject->transform().localEulerAngles(), view);
    // The ignored vertical moves do not advance lastTouch either; it still holds the point of the
    // last move that was used.
    EXPECT_EQ(scrolling->lastTouch, (Vector3{1105, 152, 0}));
    Release({1105, 220});
}

TEST_F(DecoratorFixture, vertical_drags_tilt_the_camera_a_fifth_of_the_way_per_frame) {
    Press({1100, 150});
    MoveTo({1100, 170});  // finger up: towards the second view
    const Vector3 angles = cameraObject->transform().localEulerAngles();
    // The first view has a pitch of 17.132 and the second 35, so one step gives 17.132 + 0.2 *
    // 17.868, about 20.71. The height follows the same rule from 0 towards 7.75 and reaches 1.55.
    EXPECT_NEAR(angles.x, 17.132f + 0.2f * (35 - 17.132f), 1e-3f);
    EXPECT_NEAR(cameraObject->transform().localPosition().y, 0.2f * 7.75f, 1e-4f);
    EXPECT_TRUE(world.LogContains("Down"));
    // The step back starts from the pose just reached, not from the second view, so the pitch only
    // has to be smaller than before.
    MoveTo({1100, 150});  // finger down: back towards the first view
    EXPECT_TRUE(world.LogContains("Up"));
    EXPECT_LT(cameraObject->transform().localEulerAngles().x, angles.x);
    Release({1100, 150});
}

TEST_F(DecoratorFixture, the_camera_button_glides_to_the_second_view_and_back) {
    engine::Transform& view = cameraObject->transform();
    scrolling->OnTapCameraButton();
    // The tap merely starts the glide, which needs frames to advance. Three seconds let it settle
    // within the tolerances before the second tap sends it back.
    world.Seconds(3);
    EXPECT_NEAR(view.localEulerAngles().x, 35, 1e-2f);
    EXPECT_NEAR(view.localPosition().y, 7.75f, 1e-3f);
    EXPECT_NEAR(view.localPosition().z, 1, 1e-3f);
    scrolling->OnTapCameraButton();
    world.Seconds(3);
    EXPECT_NEAR(view.localEulerAngles().x, 17.132f, 1e-2f);
    EXPECT_NEAR(view.localPosition().y, 0, 1e-3f);
}

TEST_F(DecoratorFixture, a_colour_choice_sets_the_brush_and_names_the_colour_and_a_bad_code_changes_nothing) {
    auto makeButton = [&](const std::string& id, const std::string& kind) -> cakeMaker::IOTapOnPalletteObj& {
        GameObject& object = world.Create("Button " + id);
        // The object stays inactive until its ids, collider and children are in place, so the
        // button finds them complete when it is activated.
        object.SetActive(false);
        object.transform().SetParent(&root->transform(), false);
        object.transform().SetLocalPosition({50, 50, 0});
        object.AddComponent<engine::BoxCollider>();
        // The order matters: Picture becomes child 0 and Border child 1.
        for (const char* child : {"Picture", "Border"})
            world.Create(child).transform().SetParent(&object.transform(), false);
        auto& button = object.AddComponent<cakeMaker::IOTapOnPalletteObj>();
        button.uniqueID = id;
        button.commonID = kind;
        object.SetActive(true);
        return button;
    };
    GameObject& followerObject = world.Create("Follower");
    followerObject.transform().SetParent(&root->transform(), false);
    auto& follower = followerObject.AddComponent<cakeMaker::IOTapOnSwitchColorPalObj>();
    // The follower has to be listed in switchColorPalObjs before a colour is chosen, as it learns
    // the colour's name through that list.
    world.Frame();
    ASSERT_EQ(scrolling->switchColorPalObjs.size(), 1u);

    struct Case {
        std::string code;
        bool parses;
        std::string name;
    };
    // A code must be six hex digits: 12G456 fails on the G and FFF on its length. When parsing
    // fails, the name in the row is not used, because the follower has to keep its old text.
    const std::vector<Case> cases = {
        {"FFCAF2", true, "Vanilla"}, {"29AEFD", true, "Blue"}, {"123456", true, ""},
        {"12G456", false, ""},       {"FFF", false, ""},       {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        follower.colorName = "unchanged";
        // Red is none of the codes tried here, so a brush that is still red proves that nothing
        // was written to it.
        scrolling->brush.color = RED;
        auto& button = makeButton(c.code, "Color");
        // The list is replaced for each case, since the button of the previous case has been
        // destroyed.
        scrolling->listCat1 = {engine::Ref<cakeMaker::IObject>(&button)};
        scrolling->ChangeInBrush(c.code, "Color", &button);
        EXPECT_EQ(button.selected, c.parses);
        EXPECT_EQ(follower.colorName, c.parses ? c.name : "unchanged");
        if (c.parses) {
            engine::Color expected;
            ASSERT_TRUE(cakeMaker::IOScrollingObject::ParseHexColor(c.code, expected));
            EXPECT_EQ(scrolling->brush.color, expected);
        } else {
            EXPECT_EQ(scrolling->brush.color, RED);
        }
        // Choosing it again, once selected, changes nothing.
        scrolling->brush.color = RED;
        // The brush was put back to red just before, so applying the colour a second time would
        // show. After a failed parse the button is not selected, and this repeat is not checked.
        scrolling->ChangeInBrush(c.code, "Color", &button);
        if (c.parses) {
            EXPECT_EQ(scrolling->brush.color, RED);
        }
        GameObject::DestroyImmediate(&button.gameObject());
    }
    engine::Color vanilla;
    ASSERT_TRUE(cakeMaker::IOScrollingObject::ParseHexColor("FFCAF2", vanilla));
    // The middle pair of digits is green: 0xCA is 202, and 202 / 255 is about 0.792.
    EXPECT_NEAR(vanilla.g, 0xCA / 255.0f, 1e-6f);
}

TEST_F(DecoratorFixture, a_page_build_selects_the_first_colour_and_the_first_shape) {
    // Shapes stays empty, so GetLists also has to cope with a page that offers no shapes.
    std::vector<engine::Ref<cakeMaker::IObject>> colours, shapes;
    for (const char* id : {"29AEFD", "71B901"}) {
        GameObject& object = world.Create(id);
        object.transform().SetParent(&root->transform(), false);
        world.Create("Picture").transform().SetParent(&object.transform(), false);
        world.Create("Border").transform().SetParent(&object.transform(), false);
        auto& button = object.AddComponent<cakeMaker::IOTapOnPalletteObj>();
        button.uniqueID = id;
        button.commonID = "Color";
        colours.emplace_back(&button);
    }
    scrolling->GetLists(colours, shapes);
    // The brush takes the first code, 29AEFD, split into bytes and divided by 255: about 0.161,
    // 0.682 and 0.992, with full alpha.
    EXPECT_EQ(scrolling->brush.color, (engine::Color{0x29 / 255.0f, 0xAE / 255.0f, 0xFD / 255.0f, 1}));
    EXPECT_TRUE(dynamic_cast<cakeMaker::IOTapOnPalletteObj*>(colours[0].get())->selected);
    EXPECT_FALSE(dynamic_cast<cakeMaker::IOTapOnPalletteObj*>(colours[1].get())->selected);
    // Child 1 is the Border, which is shown to mark the selected button.
    EXPECT_TRUE(colours[0]->transform().GetChild(1).gameObject().activeSelf());
}

TEST_F(DecoratorFixture, a_stamp_brush_held_for_1_6_seconds_stamps_three_times_on_the_cake) {
    GameObject& object = world.Create("Stamp");
    // Inactive while it is assembled, so the stamp wakes with its collider, position and brush
    // already set.
    object.SetActive(false);
    object.transform().SetParent(&root->transform(), false);
    object.transform().SetLocalPosition(OnCentreRay(5));
    object.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    auto& stamp = object.AddComponent<cakeMaker::IODrawing>();
    // The stamp paints with its own brush, not with the one on the scrolling listener, so the red
    // has to be set here.
    stamp.brush.color = RED;
    object.SetActive(true);
    const int before = RedTexels(*this);
    Press(CENTRE);
    ASSERT_EQ(system->iInputSystem->GetPointerEventListener(0), &stamp);
    // The finger does not move during this time; the stamps come from holding alone.
    world.Seconds(1.6f);
    EXPECT_EQ(stamp.stamps, 3);
    EXPECT_GT(RedTexels(*this), before);
    Release(CENTRE);
    EXPECT_TRUE(object.activeInHierarchy()) << "the stamp goes back to its slot, never dropped";
}

TEST_F(DecoratorFixture, sound_indexes_outside_the_clips_play_nothing_and_change_nothing) {
    // Index 8 is played in the next test and 9 must be refused here, so 8 is the last clip. All
    // three play methods have to check the range before they touch a source or set onCake.
    for (int index : {-1, -2, 9, 100}) {
        SCOPED_TRACE(index);
        sounds->PlayThisSound(index);
        sounds->PlayThisWithLoopSound(index);
        sounds->PlayTisWithLoopOnce(index);
        EXPECT_FALSE(sounds->onOffloopinSound->isPlaying());
        EXPECT_FALSE(sounds->audioSource->isPlaying());
        EXPECT_FALSE(sounds->onCake);
    }
    cakeMaker::soundPlayController player;
    world.ClearLog();
    struct Case {
        int n;
        bool cheer, plays;
    };
    // The log line and the sound are independent: -1 and -2 log the cheer but play nothing, 3 does
    // both and 9 does neither.
    for (const Case& c :
         std::vector<Case>{{9, false, false}, {-1, true, false}, {-2, true, false}, {3, true, true}}) {
        SCOPED_TRACE(c.n);
        // The source and the log keep their state between rows, so both are cleared to let each
        // row show only its own call.
        sounds->onOffloopinSound->Stop();
        world.ClearLog();
        player.PlaySoundNo(c.n);
        EXPECT_EQ(world.LogContains("cheer sound"), c.cheer);
        EXPECT_EQ(sounds->onOffloopinSound->isPlaying(), c.plays);
    }
}

TEST_F(DecoratorFixture, the_painting_loop_starts_once_and_a_second_manager_removes_itself) {
    sounds->PlayTisWithLoopOnce(8);
    world.Seconds(0.5f);
    sounds->PlayTisWithLoopOnce(8);
    world.Frame();
    // The second call comes after half a second of play. A restart would have put the time back to
    // about one frame, far below 0.4.
    EXPECT_GT(sounds->audioSource->time(), 0.4f) << "not restarted";
    GameObject& second = world.Create("Second Sounds");
    engine::Ref<GameObject> secondRef(&second);
    second.AddComponent<cakeMaker::SoundManager>();
    world.Frame();
    // The whole object of the second manager is gone, not just its component, and Instance still
    // points to the first.
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(cakeMaker::SoundManager::Instance.get(), sounds);
    sounds->SoundToggle();
    EXPECT_TRUE(world.LogContains("Sound Toggled. -> True"));
}

// Four hint pictures on an overlay canvas and a fresh hint player.
struct HintFixture : DecoratorFixture {
    // The world owns the player and the pictures; these are plain pointers that hold for the life
    // of the fixture.
    cakeMaker::tutorialController* hints = nullptr;
    std::vector<engine::ui::Image*> images;

    HintFixture() {
        GameObject& canvasObject = world.Create("Canvas");
        canvasObject.AddComponent<engine::RectTransform>();
        canvasObject.AddComponent<engine::Canvas>();
        GameObject& player = world.Create("Hints");
        // The player stays inactive until its points and four pictures are assigned, so it does
        // not start with empty references. The frame at the end then lets it start before the test
        // body runs.
        player.SetActive(false);
        hints = &player.AddComponent<cakeMaker::tutorialController>();
        // Names beginning with P become points and the rest become pictures. The list order fixes
        // the picture indexes used by X and Shown: 0 draw, 1 left and right, 2 up and down, 3
        // colour.
        for (const char* name : {"Draw", "LeftRight", "UpDown", "Colour", "P0", "P1", "P2", "P3"}) {
            GameObject& object = world.Create(name);
            object.AddComponent<engine::RectTransform>();
            object.transform().SetParent(&canvasObject.transform(), false);
            if (name[0] == 'P') {
                // The digit in the name sets the position, so P2 lies at x = 200.
                const float k = float(name[1] - '0');
                object.transform().SetLocalPosition({100 * k, 0, 0});
                hints->points.emplace_back(&object.transform());
            } else {
                images.push_back(&object.AddComponent<engine::ui::Image>());
            }
        }
        hints->cakeDraw_Img = engine::Ref<engine::ui::Image>(images[0]);
        hints->cakeRot_ImgtLR = engine::Ref<engine::ui::Image>(images[1]);
        hints->cakeRot_ImgUD = engine::Ref<engine::ui::Image>(images[2]);
        hints->colorSelect_img = engine::Ref<engine::ui::Image>(images[3]);
        player.SetActive(true);
        world.Frame();
    }
    // Runs frames up to an absolute game time, not for a duration, and does nothing if that time
    // has passed. Half a step of slack keeps rounding from adding a frame: with a step of 0.02,
    // Until(1.6) stops once the clock reaches about 1.59.
    void Until(float time) {
        while (engine::Time::time + world.step() / 2 < time) world.Frame();
    }
    float X(int image) const { return images[image]->transform().localPosition().x; }
    bool Shown(int image) const { return images[image]->gameObject().activeSelf(); }
};

TEST_F(HintFixture, the_draw_hint_sweeps_between_its_points_on_the_game_clock) {
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorialShown"), 1);
    const float step = 275.0f * float(world.step()) + 0.1f;  // one frame's sweep, UI units
    struct Case {
        float time, x;
    };
    // From -140 to 80 is 220 units in 0.8 seconds, which is the 275 units per second used in the
    // tolerance. At 2.0 the picture is half way, at -140 + 0.4 * 275 = -30, and from 2.4 on it
    // runs back at the same speed.
    for (const Case& c :
         std::vector<Case>{{1.6f, -140}, {2.0f, -30}, {2.4f, 80}, {2.8f, -30}, {3.2f, -140}}) {
        SCOPED_TRACE(c.time);
        Until(c.time);
        EXPECT_TRUE(Shown(0));
        EXPECT_NEAR(X(0), c.x, step);
    }
}

TEST_F(HintFixture, the_chain_runs_draw_turn_tilt_colour_and_the_drag_hint_cuts_it) {
    Until(5.5f);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    Until(11.0f);
    EXPECT_TRUE(Shown(2));
    EXPECT_TRUE(hints->isCakeRotUD);
    // Called while the tilt hint is showing, so it must hide that picture as well as show its own.
    hints->dragTutorial();
    EXPECT_FALSE(Shown(2));
    EXPECT_TRUE(Shown(3));
    EXPECT_TRUE(hints->isDragTutorial);
    Until(15.5f);
    // The drag hint uses the same picture as the colour hint, so only the flags tell them apart.
    // The chain would otherwise move on to the colour hint, and this checks that the call
    // cancelled it.
    EXPECT_FALSE(hints->isColorSelect) << "no colour hint follows";
    Until(21.5f);
    EXPECT_FALSE(Shown(3));
    EXPECT_FALSE(hints->isDragTutorial);
    EXPECT_FALSE(hints->isColorSelect);
}

}  // namespace
}  // namespace cakeTest
