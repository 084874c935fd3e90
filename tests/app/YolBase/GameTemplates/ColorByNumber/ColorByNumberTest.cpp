/*
 * Plays a small colour-by-number game by raising the picture's pointer events directly, with no
 * real input and no screen drawing. The fixture builds a three-area picture, one marker per area
 * and a button template under an inactive game object; Build then adds the manager, fills its
 * fields, activates the game and runs frames until the parts exist. From there a pointer-down on a
 * part decides the brush colour and the counts, and the pointer-up decides completion. The tests
 * follow that path for right, wrong, repeated and unknown areas, and for a game that lacks its
 * data or its picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/YolBase/GameTemplates/ColorByNumber/Scripts/ColorByNumberManager.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Sprite.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using YolBase::GameTemplates::ColorByNumber::ColorByNumberManager;

const Color RED{1, 0, 0, 1}, BLUE{0, 0, 1, 1}, WHITE{1, 1, 1, 1}, BLACK{0, 0, 0, 1};

// Three 10-pixel-wide regions side by side (lines at columns 10 and 21), 100 pixels per unit,
// centred on the origin: region i's middle lies at world x = -0.105 + 0.105 i... close enough to
// (-0.11, 0, 0.11).
struct ColorByNumberFixture : ::testing::Test {
    engine::testing::World world;
    // Owns the sprites: SetSprite is given only a raw pointer, so they are held here for as long
    // as the fixture lives.
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    GameObject* game = nullptr;
    GameObject* picture = nullptr;
    GameObject* buttonTemplate = nullptr;
    GameObject* buttonParent = nullptr;
    // Left, middle, right, which is also the order of the picture's parts; TwoNumbers and the
    // tests index both the same way.
    std::vector<GameObject*> markers;

    ColorByNumberFixture() {
        engine::RenderPass::drawScreen = false;  // nothing here reads pixels
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        auto& eye = world.Create("Main Camera");
        eye.tag = "MainCamera";
        eye.transform().SetPosition({0, 0, -10});
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.orthographic = true;
        // Half the visible height: 7.2 world units over 720 screen pixels makes 100 screen pixels
        // per unit, the same scale as the sprite.
        camera.orthographicSize = 3.6f;

        // 10 + 1 + 10 + 1 + 10 = 32 columns. The right area spans columns 22 to 31 with its middle
        // at 27, and (27 - 16) / 100 = 0.11, where the third marker stands.
        const std::string row =
            std::string(10, '.') + "#" + std::string(10, '.') + "#" + std::string(10, '.');
        auto& texture = engine::NewObject<engine::Texture2D>(static_cast<int>(row.size()), 8);
        // All eight rows are alike, so each line runs the full height and no two areas touch.
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < static_cast<int>(row.size()); ++x)
                texture.pixels().SetPixel(x, y,
                                          row[static_cast<size_t>(x)] == '#'
                                              ? engine::Color32{0, 0, 0, 255}
                                              : engine::Color32{255, 255, 255, 255});
        }
        texture.name = "numbers";
        sprites.push_back(engine::Sprite::Make(texture, engine::Rect(0, 0, float(texture.width()), 8.0f),
                                               {0.5f, 0.5f}, 100.0f));

        game = &world.Create("Numbers Game");
        // Inactive while it is put together, so that nothing below it starts before Build has
        // filled the manager's fields.
        game->SetActive(false);
        picture = &world.Create("Picture");
        picture->transform().SetParent(&game->transform(), false);
        picture->AddComponent<engine::SpriteRenderer>().SetSprite(sprites.back().get());
        picture->AddComponent<YolBase::Core::GameTemplates::Coloring::ColoringMultipleSprites>();
        for (float x : {-0.11f, 0.0f, 0.11f}) {
            GameObject& marker = world.Create("Marker");
            marker.transform().SetParent(&game->transform(), false);
            marker.transform().SetPosition({x, 0, 0});
            markers.push_back(&marker);
        }
        // The tests read a number's colour from the Image on the template's root and its name from
        // the Text on the Label child, so the manager's copies need both.
        buttonTemplate = &GameObject::CreateWith<engine::RectTransform>("Number Button");
        buttonTemplate->AddComponent<engine::ui::Image>();
        buttonTemplate->AddComponent<engine::Button>();
        GameObject& highlight = GameObject::CreateWith<engine::RectTransform>("Highlight");
        highlight.transform().SetParent(&buttonTemplate->transform(), false);
        highlight.AddComponent<engine::ui::Image>();
        GameObject& label = GameObject::CreateWith<engine::RectTransform>("Label");
        label.transform().SetParent(&buttonTemplate->transform(), false);
        label.AddComponent<engine::Text>();
        buttonParent = &GameObject::CreateWith<engine::RectTransform>("Buttons");
    }
    // drawScreen is static and outlives the fixture, so it is turned on again for the tests that
    // follow.
    ~ColorByNumberFixture() override { engine::RenderPass::drawScreen = true; }

    // Red "1" owns the left and middle areas, blue "2" the right one.
    ColorByNumberManager& Build(std::vector<ColorByNumberManager::Data> data) {
        // The data, the template and the parent have to be in place before SetActive, because
        // activation is what lets the manager start. The picture loads over several frames, hence
        // the eight frames before the manager is handed back.
        auto& manager = game->AddComponent<ColorByNumberManager>();
        manager._colorData = std::move(data);
        manager._button = buttonTemplate;
        manager._buttonParent = &buttonParent->transform();
        game->SetActive(true);
        world.Frame(8);
        return manager;
    }
    std::vector<ColorByNumberManager::Data> TwoNumbers() const {
        return {{RED, "1", {&markers[0]->transform(), &markers[1]->transform()}, 0, 0},
                {BLUE, "2", {&markers[2]->transform()}, 0, 0}};
    }
    // Parts are the first children of the picture, in area order, so child i belongs to marker i.
    // This holds only after Build has run its frames.
    libs::paint::PaintManager* Part(int i) const {
        return picture->transform().GetChild(i).gameObject().GetComponent<libs::paint::PaintManager>();
    }
};

TEST_F(ColorByNumberFixture,
       right_areas_fill_slowly_wrong_ones_keep_their_colour_and_the_last_release_completes) {
    auto& manager = Build(TwoNumbers());
    auto& art = *manager.coloringManager();
    ASSERT_TRUE(art.Loaded());
    ASSERT_EQ(art.paintManagerReferences().size(), 3u);
    // The test never sets this flag: the manager turns it on, which ties each part to a marker
    // instead of to the order in which areas are found.
    EXPECT_TRUE(art.UseFixedPoints);
    ASSERT_EQ(manager.buttons().size(), 2u);
    // The address is the index of a number's first area among all areas. "1" owns areas 0 and 1,
    // so "2" starts at 2.
    EXPECT_EQ(manager._colorData[1].Address, 2);
    EXPECT_EQ(manager.buttons()[0]->gameObject().GetComponentInChildren<engine::Text>()->text, "1");
    EXPECT_EQ(manager.buttons()[1]->gameObject().GetComponent<engine::ui::Image>()->color(), BLUE);
    EXPECT_EQ(manager.highlight()->color(), BLACK);
    int correct = 0, incorrect = 0, complete = 0;
    manager.OnCorrectColor.AddListener([&] { ++correct; });
    manager.OnIncorrectColor.AddListener([&] { ++incorrect; });
    manager.OnGameComplete.AddListener([&] { ++complete; });
    // One full tap. The two events are raised separately because the colour is chosen on the down
    // and completion is tested on the up.
    auto touch = [&](int part) {
        art.OnPointerDown.Invoke(Part(part));
        art.OnPointerUp.Invoke(Part(part));
    };

    // "1" chosen: the blue area keeps white and fills twice as fast.
    touch(2);
    // A wrong touch still fills, but with the colour the area already has. Part 2 is untouched and
    // so white, and its marker stays visible.
    EXPECT_EQ(art.CurrentBrushData.BrushColor, WHITE);
    EXPECT_EQ(art.FillSpeed, 10.0f);
    EXPECT_EQ(incorrect, 1);
    EXPECT_TRUE(markers[2]->activeSelf());

    touch(0);
    EXPECT_EQ(art.CurrentBrushData.BrushColor, RED);
    EXPECT_EQ(art.FillSpeed, 5.0f);
    EXPECT_FALSE(markers[0]->activeSelf());
    // Only one of the two areas of "1" is coloured so far, so its button has to stay.
    EXPECT_EQ(manager.areasColored()[0], 1);
    touch(0);  // its own number again: nothing new counted, the marker hidden again
    EXPECT_EQ(manager.areasColored()[0], 1);
    // The event counts right touches, not areas: two taps on part 0 give 2 here while areasColored
    // stays at 1.
    EXPECT_EQ(correct, 2);
    EXPECT_TRUE(manager.buttons()[0]->gameObject().activeSelf());
    touch(1);
    // The second of two areas makes the number complete, and its button disappears.
    EXPECT_FALSE(manager.buttons()[0]->gameObject().activeSelf());

    // A coloured area touched with another number keeps its red.
    engine::ui::Image* first = manager.highlight();
    // highlight() follows the current choice, so the old image was kept in first to see it turn
    // white again.
    manager.buttons()[1]->onClick.Invoke();
    EXPECT_EQ(manager.currentIndex(), 1);
    EXPECT_EQ(first->color(), WHITE);
    EXPECT_EQ(manager.highlight()->color(), BLACK);
    // Number "2" is chosen now, so this is a wrong touch on an area that is red; white here would
    // wipe finished work.
    touch(0);
    EXPECT_EQ(art.CurrentBrushData.BrushColor, RED);
    EXPECT_EQ(complete, 0);

    art.OnPointerDown.Invoke(Part(2));
    EXPECT_EQ(complete, 0);  // only the release completes
    art.OnPointerUp.Invoke(Part(2));
    EXPECT_EQ(complete, 1);
    EXPECT_FALSE(manager.buttons()[1]->gameObject().activeSelf());
    // A tap after the end must not raise the completion event a second time.
    touch(2);
    EXPECT_EQ(complete, 1);
    EXPECT_TRUE(manager.gameCompleteInvoked());
}

TEST_F(ColorByNumberFixture, a_touched_part_outside_the_areas_adds_no_key_and_a_white_number_never_hides) {
    auto data = TwoNumbers();
    // White is also the colour an untouched area starts with, so area 2 matches its target before
    // anyone touches it.
    data[1].Color = WHITE;
    auto& manager = Build(data);
    auto& art = *manager.coloringManager();
    // A stray surface after the Border child: no area has its key.
    GameObject& stray = world.Create("Stray");
    stray.transform().SetParent(&picture->transform(), false);
    auto& surface = stray.AddComponent<libs::paint::PaintManager>();
    int incorrect = 0, complete = 0;
    manager.OnIncorrectColor.AddListener([&] { ++incorrect; });
    manager.OnGameComplete.AddListener([&] { ++complete; });
    // Set to red first, so that the white expected below must have been written by the touch.
    art.CurrentBrushData.BrushColor = RED;
    art.OnPointerDown.Invoke(&surface);
    EXPECT_EQ(incorrect, 1);
    EXPECT_EQ(art.CurrentBrushData.BrushColor, WHITE);
    // Three areas, three keys: looking up the stray surface must not insert an entry, which could
    // upset the comparison that decides completion.
    EXPECT_EQ(manager.currentColors().size(), 3u);
    EXPECT_EQ(manager.targetColors().size(), 3u);

    // The white number's area counts as coloured from the start; its button stays.
    for (int part : {0, 1}) {
        art.OnPointerDown.Invoke(Part(part));
        art.OnPointerUp.Invoke(Part(part));
    }
    // Areas 0 and 1 are enough, since area 2 matched from the start.
    EXPECT_EQ(complete, 1);
    manager.ChooseEntry(1);
    art.OnPointerDown.Invoke(Part(2));
    // The count goes up only when an area changes to its target. This one already had it, so the
    // count stays 0 and never reaches the number's single area.
    EXPECT_EQ(manager.areasColored()[1], 0);
    EXPECT_TRUE(manager.buttons()[1]->gameObject().activeSelf());
}

TEST_F(ColorByNumberFixture, short_data_logs_the_object_and_disables_the_game) {
    // Each row leaves out exactly one thing and names the log text expected for it.
    struct Case {
        const char* fault;
        bool withPicture;
        bool withData;
    } cases[] = {{"_colorData is empty", true, false}, {"no ColoringMultipleSprites below it", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        GameObject& other = world.Create("Broken Numbers");
        other.SetActive(false);
        if (c.withPicture) {
            GameObject& art = world.Create("Art");
            art.transform().SetParent(&other.transform(), false);
            art.AddComponent<YolBase::Core::GameTemplates::Coloring::ColoringMultipleSprites>()
                .InitializeOnStart = false;
        }
        auto& manager = other.AddComponent<ColorByNumberManager>();
        if (c.withData) manager._colorData = TwoNumbers();
        // The button fields are valid in both rows, so the missing piece named in the row is the
        // only reason to refuse.
        manager._button = buttonTemplate;
        manager._buttonParent = &buttonParent->transform();
        other.SetActive(true);
        world.Frame(2);
        EXPECT_FALSE(manager.enabled());
        // Both rows share one World and its log; the fault text is what tells their messages
        // apart.
        EXPECT_TRUE(world.LogContains(std::string("ColorByNumberManager on Broken Numbers: ") + c.fault));
        EXPECT_TRUE(manager.buttons().empty());
    }
}

}  // namespace
