// The sticker menu: category and sticker grids built from the menu data with pictures loaded by
// catalogue name, the slots a pick fills, throwing stickers away, Done and the hand-over.
#include <memory>
#include <string>
#include <vector>

#include "app/YolBase/Core/Scripts/MiniGame.h"
#include "app/bakery/CardDecorationPart.h"
#include "app/bakery/DecorationObjectHandler.h"
#include "app/bakery/DecorationPart.h"
#include "app/bakery/DecorationUiHandler.h"
#include "app/bakery/MainMenuButtonHandler.h"
#include "app/bakery/SpawnedObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/bakery/BakeryFixture.h"

namespace bakerytest {
namespace {

using Bakery::CardDecorationPart;
using Bakery::CategoryList;
using Bakery::DecorationObjectHandler;
using Bakery::DecorationPart;
using Bakery::DecorationUiHandler;
using Bakery::SpawnedObject;

// The template's glow starts inactive, so a glow found active later was switched on by the menu.
// ButtonImage refers to the Image component on the root object itself, while SelecteBG refers to
// the child object by its id.
const char* TAB = R"({"name": "Tab", "id": "root", "rect": {"sizeDelta": [100, 100]},
  "components": [{"type": "Bakery.MainMenuButtonHandler", "fields": {"SelecteBG": {"ref": "glow"},
                  "ButtonImage": {"ref": "root/engine.Image"}}},
                 {"type": "engine.Image"}, {"type": "engine.Button"}],
  "children": [{"name": "Glow", "id": "glow", "active": false}]})";
const char* STICKER = R"({"name": "Sticker", "rect": {"sizeDelta": [100, 100]},
  "components": [{"type": "engine.Image"}, {"type": "engine.Button"}]})";
// Each sticker put on a card slot is a copy of this. Cards() finds the copies by their
// SpawnedObject, and the collider is there so that its size can be compared with the slot's.
const char* CARD = R"({"name": "Card", "components": [{"type": "engine.SpriteRenderer"},
  {"type": "engine.BoxCollider2D"}, {"type": "Bakery.SpawnedObject"}]})";

// Builds a small menu and a cake for each test. Cake() has to run before Menu(), which hands the
// cake to the menu as its target; a test that needs no special slot counts calls Menu() alone and
// gets the default cake.
struct StickerMenu : BakeryFixture {
    std::shared_ptr<DecorationUiAsset> data = std::make_shared<DecorationUiAsset>();
    DecorationUiHandler* menu = nullptr;
    DecorationObjectHandler* cake = nullptr;
    engine::GameObject* panel = nullptr;

    StickerMenu() {
        // The names here are the catalogue names that the menu data below asks for. "Missing",
        // listed among the sweets, is not published, so it serves as the sticker whose picture
        // can't be loaded.
        PublishSprites({{"TabToppers", {255, 0, 0, 255}},
                        {"TabSweets", {0, 255, 0, 255}},
                        {"Cherry", {200, 0, 0, 255}},
                        {"Candle", {0, 0, 200, 255}},
                        {"Heart", {250, 80, 120, 255}},
                        {"Star", {250, 220, 60, 255}}});
        engine::GameObject& camera = world.Create("Main Camera");
        // Move() converts its points through Camera::main(), which depends on this tag.
        camera.tag = "MainCamera";
        auto& cam = camera.AddComponent<engine::Camera>();
        cam.orthographic = true;
        cam.orthographicSize = 3.6f;
        camera.transform().SetPosition({0, 0, -10});
        // The categories differ in size, two stickers against three, so a child count is enough to
        // tell which grid is showing.
        Bakery::MainUiContainer toppers{
            "TabToppers", CategoryList::CategoryOne, {{"Cherry", ""}, {"Candle", ""}}};
        Bakery::MainUiContainer sweets{
            "TabSweets", CategoryList::CategoryTwo, {{"Heart", ""}, {"Star", ""}, {"Missing", ""}}};
        data->MainUIContainerList = {toppers, sweets};
    }

    // The decorated object with a single slot (category one) and a card slot (category two).
    DecorationObjectHandler& Cake(int singleMax = 1, int cardMax = 3) {
        engine::GameObject& object = world.Create("Cake");
        cake = &object.AddComponent<DecorationObjectHandler>();
        auto& outline = Child(object, "Outline").AddComponent<engine::PolygonCollider2D>();
        // This square reaches 2 units from the cake's centre and decides what a release does:
        // (1.5, 1.5) lies inside it and (3, 0) outside.
        outline.SetPoints({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
        cake->cakeCollider = &outline;
        engine::GameObject& single = Child(object, "Single");
        single.AddComponent<engine::SpriteRenderer>();
        auto& singleSlot = single.AddComponent<DecorationPart>();
        singleSlot.PartCategory = CategoryList::CategoryOne;
        singleSlot.maxSpawnCount = singleMax;
        engine::GameObject& card = Child(object, "Card Slot");
        // The stickers spawned on this slot are expected to have a collider of this same size,
        // although their template sets none.
        card.AddComponent<engine::BoxCollider2D>().SetSize({0.5f, 0.5f});
        auto& cardSlot = card.AddComponent<CardDecorationPart>();
        cardSlot.PartCategory = CategoryList::CategoryTwo;
        cardSlot.maxSpawnCount = cardMax;
        // Spawn positions are local to the slot and stay within 1 unit of it on both axes, well
        // inside the outline, so a new sticker doesn't start in the throw-away zone.
        cardSlot.MinSpawnPosition = {-1, -1};
        cardSlot.MaxSpawnPosition = {1, 1};
        cardSlot.CardDecorationPartTemplate = &Template(CARD);
        // Single() and CardSlot() pick the slots by index, so this order must stay: the single
        // slot at 0 and the card slot at 1.
        cake->PartsList = {&singleSlot, &cardSlot};
        return *cake;
    }
    DecorationPart& Single() { return *cake->PartsList[0]; }
    // The list holds slots as their base type, so the cast is needed to reach the card slot's own
    // members. It gives null, and the dereference is invalid, if index 1 holds another kind of
    // slot.
    CardDecorationPart& CardSlot() { return *dynamic_cast<CardDecorationPart*>(cake->PartsList[1].get()); }

    // The menu, built on activation as scene data would build it.
    DecorationUiHandler& Menu(int clickedCount = 0, engine::GameObject* parent = nullptr) {
        // A cake the test has already built with its own counts is kept; otherwise one is made
        // with room for one picture and three cards.
        if (!cake) Cake();
        engine::GameObject& object = world.Create("Menu");
        if (parent) object.transform().SetParent(&parent->transform(), false);
        // The object is switched off before the handler is added and switched on only after every
        // field is set, so the code run on activation finds its grids, templates and target in
        // place.
        object.SetActive(false);
        menu = &object.AddComponent<DecorationUiHandler>();
        menu->decorationObject = data.get();
        menu->mainGridLayOut = &Child(object, "Tabs").AddComponent<engine::GridLayoutGroup>();
        menu->subGridLayOut = &Child(object, "Stickers").AddComponent<engine::GridLayoutGroup>();
        menu->mainUIButtonTemplate = &Template(TAB);
        menu->subUIButtonTemplate = &Template(STICKER);
        menu->TargetObject = cake;
        panel = &Child(object, "Panel");
        menu->containerTransform = &panel->AddComponent<engine::RectTransform>();
        engine::GameObject& done = Child(object, "Done");
        // Done starts hidden, so a test that finds it active knows that a pick showed it.
        done.SetActive(false);
        menu->DoneButton = &done.AddComponent<engine::Button>();
        menu->SubMenuItemClickedCount = clickedCount;
        object.SetActive(true);
        return *menu;
    }
    engine::Transform& Grid() { return menu->subGridLayOut->transform(); }
    engine::Transform& Tabs() { return menu->mainGridLayOut->transform(); }
    engine::Button& Sticker(int i) { return *Grid().GetChild(i).gameObject().GetComponent<engine::Button>(); }
    void ClickTab(int i) { Tabs().GetChild(i).gameObject().GetComponent<engine::Button>()->Press(); }
    // Gives null when the button's image has no sprite, which is how the tests recognise a picture
    // that didn't load.
    engine::Sprite* Picture(engine::Transform& button) {
        return button.gameObject().GetComponent<engine::ui::Image>()->sprite.get();
    }
    // The list is gathered afresh from the slot's children on each call. Call it again after a
    // sticker is thrown away, because pointers from an older list may then be stale.
    std::vector<engine::GameObject*> Cards() {
        std::vector<engine::GameObject*> cards;
        for (auto* sticker : CardSlot().GetComponentsInChildren<SpawnedObject>())
            cards.push_back(&sticker->gameObject());
        return cards;
    }
    // Picks sticker i of the grid and waits for its picture to reach the slots.
    void Pick(int i) {
        Sticker(i).Press();
        // A pick doesn't fill the slot at once, since the picture is loaded first. Without these
        // frames the slots would be read too early.
        world.Frame(4);
    }
    // A press, a drag and a release on a placed sticker, ending at the world point `to`.
    void Move(engine::GameObject& sticker, engine::Vector2 to) {
        // The handler is called directly, without the input system. Pointer events carry screen
        // positions, so both world points go through the camera first, and half a second passes
        // with the pointer still held before the release.
        auto& handler = *sticker.GetComponent<SpawnedObject>();
        engine::PointerEventData pointer;
        pointer.position = engine::Camera::main()->WorldToScreenPoint(sticker.transform().position());
        handler.OnPointerDown(pointer);
        pointer.position = engine::Camera::main()->WorldToScreenPoint({to.x, to.y, 0});
        handler.OnDrag(pointer);
        world.Seconds(0.5f);
        handler.OnPointerUp(pointer);
    }
};

// Checks the state the menu reaches without any click, with the first category selected and
// glowing, then the second category, where one of three pictures has no asset. That button must
// still be created, or the count would be 2.
TEST_F(StickerMenu, TheMenuBuildsTheCategoriesAndTheFirstGridAndGoesOnPastAMissingPicture) {
    Menu();
    world.Frame(20);
    ASSERT_EQ(Tabs().childCount(), 2);
    EXPECT_TRUE(world.LogContains("Button Spawned"));
    EXPECT_TRUE(world.LogContains("Inside spawn Sub 0"));
    EXPECT_TRUE(Tabs()
                    .GetChild(0)
                    .gameObject()
                    .GetComponent<Bakery::MainMenuButtonHandler>()
                    ->SelecteBG->activeSelf());
    EXPECT_FALSE(Tabs()
                     .GetChild(1)
                     .gameObject()
                     .GetComponent<Bakery::MainMenuButtonHandler>()
                     ->SelecteBG->activeSelf());
    ASSERT_EQ(Grid().childCount(), 2);
    EXPECT_EQ(menu->currentSelectedIndex, 0);
    EXPECT_NE(Picture(Grid().GetChild(0)), nullptr);

    ClickTab(1);
    world.Frame(20);
    ASSERT_EQ(Grid().childCount(), 3);
    EXPECT_NE(Picture(Grid().GetChild(1)), nullptr);
    // No asset of that name: the build goes on, the button shows no picture.
    EXPECT_EQ(Picture(Grid().GetChild(2)), nullptr);
    EXPECT_TRUE(world.LogContains("Missing"));
}

TEST_F(StickerMenu, ACategoryClickDuringALoadRebuildsOnlyForAnotherCategory) {
    Menu();
    // Six frames let the tabs appear so that one can be clicked. The twenty frames used elsewhere
    // let a whole grid finish.
    world.Frame(6);
    // Category 1 is clicked while its own grid is still loading: nothing is stopped or rebuilt.
    ClickTab(1);
    world.Frame(1);
    ASSERT_TRUE(menu->isGridLoading());
    const int partial = Grid().childCount();
    // Fewer than three children shows that the grid is caught halfway, which the second click on
    // the same tab needs in order to prove anything.
    ASSERT_LT(partial, 3);
    // This reference reads as empty once its object is destroyed. The test uses it twice: the same
    // first button must survive a repeated click, and must be gone after the switch to another
    // category and back.
    engine::Ref<engine::GameObject> first(&Grid().GetChild(0).gameObject());
    ClickTab(1);
    world.Frame(20);
    EXPECT_EQ(Grid().childCount(), 3);
    EXPECT_EQ(&Grid().GetChild(0).gameObject(), first.get());
    EXPECT_NE(Picture(Grid().GetChild(1)), nullptr);

    // Another category during a load: the load stops and the grid is built from scratch.
    ClickTab(0);
    world.Frame(1);
    ASSERT_TRUE(menu->isGridLoading());
    ClickTab(1);
    world.Frame(20);
    EXPECT_EQ(menu->currentSelectedIndex, 1);
    // Exactly three buttons means that nothing from the stopped load of category 0 was left in the
    // grid or added later.
    ASSERT_EQ(Grid().childCount(), 3);
    EXPECT_FALSE(first);
}

// Starting from -2, the first and second picks leave Done hidden and the third shows it. The count
// ends at 0 and not 1, so the pick that shows the button isn't counted.
TEST_F(StickerMenu, TheDoneButtonShowsFromThePickAfterTheCountedOnes) {
    Menu(-2);
    world.Frame(20);
    for (int pick = 1; pick <= 3; ++pick) {
        Pick(0);
        EXPECT_EQ(menu->DoneButton->gameObject().activeSelf(), pick == 3) << pick;
    }
    EXPECT_EQ(menu->SubMenuItemClickedCount, 0);
}

TEST_F(StickerMenu, SingleSlotsSwapTheirPictureOnlyWhenTheyHoldOne) {
    // With a maximum of 1, Cherry appears and Candle then replaces it. With a maximum of 2, the
    // slot's own renderer stays empty through both picks, so each comparison below is expected to
    // hold only for 1.
    for (int max : {1, 2}) {
        SCOPED_TRACE(max);
        Cake(max);
        Menu();
        world.Frame(20);
        auto* renderer = Single().GetComponent<engine::SpriteRenderer>();
        Pick(0);
        engine::Sprite* cherry = renderer->sprite.get();
        EXPECT_EQ(cherry != nullptr, max == 1);
        Pick(1);
        EXPECT_EQ(renderer->sprite.get() != cherry, max == 1);
        EXPECT_EQ(renderer->sprite.get() != nullptr, max == 1);
        // The card slot belongs to another category: untouched.
        EXPECT_TRUE(Cards().empty());
        // DestroyImmediate takes effect on the spot, so the second pass builds its cake and menu
        // in a world where the first pair no longer exists.
        engine::Object::DestroyImmediate(&menu->gameObject());
        engine::Object::DestroyImmediate(&cake->gameObject());
        cake = nullptr;
    }
}

TEST_F(StickerMenu, ACardSlotTakesUpToItsCountAndAThrownStickerFreesAPlace) {
    Cake(1, 3);
    Menu();
    world.Frame(20);
    ClickTab(1);
    world.Frame(20);
    // The picks go 0, 1, 0, 1. The slot holds three, so the fourth adds nothing and the count
    // stays at 3.
    for (int i = 0; i < 4; ++i) Pick(i % 2);
    ASSERT_EQ(Cards().size(), 3u);
    EXPECT_EQ(CardSlot().currentSpawnCount, 3);
    // Each newer sticker lies in front; all inside the slot's area.
    for (size_t i = 0; i < 3; ++i) {
        const engine::Vector3 p = Cards()[i]->transform().localPosition();
        // In spawn order the depths are 0, -0.01 and -0.02. The camera sits at z -10, so a smaller
        // z is nearer to it.
        EXPECT_FLOAT_EQ(p.z, -0.01f * float(i));
        EXPECT_TRUE(p.x >= -1 && p.x <= 1 && p.y >= -1 && p.y <= 1);
        EXPECT_EQ(Cards()[i]->GetComponent<engine::BoxCollider2D>()->size(), engine::Vector2(0.5f, 0.5f));
    }
    // A sticker released inside the outline stays; one released outside is thrown away.
    world.Frame();
    // This point is outside the 1-unit spawn area but inside the 2-unit outline, which shows that
    // the outline alone decides whether a sticker stays.
    Move(*Cards()[0], {1.5f, 1.5f});
    EXPECT_EQ(Cards().size(), 3u);
    Move(*Cards()[1], {3.0f, 0.0f});
    world.Frame();
    EXPECT_EQ(Cards().size(), 2u);
    EXPECT_EQ(CardSlot().currentSpawnCount, 2);
    // One place is free, so of these two picks the first fills it and the second is refused,
    // giving 3 again.
    Pick(0);
    Pick(1);
    EXPECT_EQ(Cards().size(), 3u);
}

TEST_F(StickerMenu, ASecondDoneOnlyDisablesTheStickerButtonsAgain) {
    Menu();
    world.Frame(20);
    Pick(0);
    // The first Done disables the sticker buttons and the card slot's collider, then moves the
    // panel to x 370 and switches it off within two seconds.
    menu->OnDoneButtonClicked();
    EXPECT_FALSE(Sticker(0).enabled());
    EXPECT_FALSE(cake->PartsList[1]->GetComponent<engine::BoxCollider2D>()->enabled());
    world.Seconds(2.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(menu->containerTransform->anchoredPosition().x, 370.0f);

    // The results of the first Done are undone by hand, so whatever the second call does becomes
    // visible. Only the button is disabled again; the panel stays active at 0.
    Sticker(0).SetEnabled(true);
    panel->SetActive(true);
    menu->containerTransform->SetAnchoredPosition({0, 0});
    menu->OnDoneButtonClicked();
    world.Seconds(2.0f);
    EXPECT_FALSE(Sticker(0).enabled());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(menu->containerTransform->anchoredPosition().x, 0.0f);
}

TEST_F(StickerMenu, TheDecoratedObjectIsHandedOverAndTheStepEndsASecondAfterWaitForAWhile) {
    YolBase::Core::Scripts::GameSequenceHandler& driver = Driver();
    engine::GameObject& step = Child(driver.gameObject(), "Sticker Step");
    auto& game = step.AddComponent<YolBase::Core::Scripts::MiniGame>();
    int ended = 0;
    game.onGameComplete.AddListener([&] { ++ended; });
    Cake();
    // Cake and menu both hang under the step, which hangs under the driver. The hand-over and the
    // end of the step depend on that place in the hierarchy.
    cake->transform().SetParent(&step.transform(), false);
    Menu(0, &step);
    world.Frame(20);
    // The method is called by its name with no argument, and the assertion fails if the name isn't
    // registered for reflection.
    ASSERT_TRUE(engine::reflect::InvokeMethod(*menu, "WaitForAWhile", engine::reflect::Value(),
                                              engine::reflect::ArgType::None));
    // The two waits add up to 1.1 seconds, so the end must come between 0.9 and 1.1, and only
    // once.
    world.Seconds(0.9f);
    EXPECT_EQ(ended, 0);
    world.Seconds(0.2f);
    EXPECT_EQ(ended, 1);

    menu->SaveObject();
    EXPECT_FALSE(cake->gameObject().activeSelf());
    EXPECT_EQ(driver.objectPool->GetObject("DecorationCompleted"), &cake->gameObject());
    // The number is appended to the pool name, so 2 gives "DecorationCompleted2". The same cake
    // can be stored under both names, even though the first hand-over already hid it.
    menu->SaveObjectForNumberCake(2);
    EXPECT_EQ(driver.objectPool->GetObject("DecorationCompleted2"), &cake->gameObject());

    // Outside a sequence nothing moves.
    cake->transform().SetParent(nullptr);
    // The cake is switched on again because SaveObject would hide it; finding it still active
    // afterwards shows that the call did nothing.
    cake->gameObject().SetActive(true);
    menu->transform().SetParent(nullptr);
    menu->SaveObject();
    EXPECT_TRUE(cake->gameObject().activeSelf());
}

}  // namespace
}  // namespace bakerytest
