// The cake steps' managers: variants shown by sibling index, the pool hand-over under
// "CompletedIcing" and "DecorationCompleted", the sprite pickers and the order step.
#include <functional>
#include <string>
#include <vector>

#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "app/bakery/BakeryEducationalGameManager.h"
#include "app/bakery/CakeGameManager.h"
#include "app/bakery/FlowerCakeGameManager.h"
#include "app/bakery/UnicornCakeGameManager.h"
#include "engine/base/Error.h"
#include "engine/base/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/app/bakery/BakeryFixture.h"

namespace bakerytest {
namespace {

using Bakery::BakeryEducationalGameManager;
using Bakery::CakeGameManager;
using Bakery::FlowerCakeGameManager;
using Bakery::UnicornCakeGameManager;
using YolBase::Core::Scripts::GameSequenceHandler;
using YolBase::GameUtils::Scripts::SpriteRendererGroup;

// Adds builders for cake objects to the bakery fixture. Entries are judged by their own active
// flag, so the state of a parent does not affect what Shown reports.
struct CakeManagers : BakeryFixture {
    // `count` children of a fresh parent, as the list of a variant.
    std::vector<engine::Ref<engine::Transform>> Variants(int count) {
        // A new parent for every list makes entry i also child i. Under a shared parent the
        // sibling indexes would run on from one list to the next, and the choices would match the
        // wrong entries.
        engine::GameObject& parent = world.Create("Variants");
        std::vector<engine::Ref<engine::Transform>> list;
        for (int i = 0; i < count; ++i)
            list.push_back(&Child(parent, "Variant " + std::to_string(i)).transform());
        return list;
    }
    static std::vector<bool> Shown(const std::vector<engine::Ref<engine::Transform>>& list) {
        std::vector<bool> shown;
        for (auto& entry : list) shown.push_back(entry->gameObject().activeSelf());
        return shown;
    }
    // An object with a sprite renderer, to hand over.
    engine::GameObject& Finished(const std::string& name) {
        engine::GameObject& object = world.Create(name);
        object.AddComponent<engine::SpriteRenderer>();
        // Starts away from the origin and at double scale, so a step that places the object at its
        // own origin with unit scale makes a visible difference.
        object.transform().SetPosition({3, 4, 0});
        object.transform().SetLocalScale({2, 2, 2});
        return object;
    }
};

TEST_F(CakeManagers, InitializeCakeShowsTheEntryWhoseSiblingIndexIsTheChoice) {
    // First use: head 3, dress 0, plate 0. A list entry counts by its place among its parent's
    // children, not by its place in the list.
    CakeGameManager& cake = world.Create("Cake").AddComponent<CakeGameManager>();
    cake.headList = Variants(4);
    cake.dressList = Variants(3);
    // The list now holds children 2, 1, 0. Dress choice 0 therefore shows the last entry of the
    // list, which is why the expected flags are false, false, true.
    std::swap(cake.dressList[0], cake.dressList[2]);
    cake.CakePlateList = Variants(2);
    cake.InitializeCake();
    EXPECT_EQ(Shown(cake.headList), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Shown(cake.dressList), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Shown(cake.CakePlateList), (std::vector<bool>{true, false}));

    struct Case {
        int head, dress, plate;
        std::vector<bool> heads, dresses, plates;
    };
    const std::vector<Case> cases = {
        {0, 1, 1, {true, false, false, false}, {false, true, false}, {false, true}},
        // An index that matches no sibling shows no entry of that list.
        {7, -1, 2, {false, false, false, false}, {false, false, false}, {false, false}},
    };
    for (const Case& c : cases) {
        cake.set_HeadIndex(c.head);
        // Called by name through the type registry, so this also fails if the setter is not
        // registered there with an int argument.
        ASSERT_TRUE(engine::reflect::InvokeMethod(cake, "set_DressIndex", engine::reflect::Value(c.dress),
                                                  engine::reflect::ArgType::Int));
        // The plate choice is a static member, shared by all cake managers, so it is written
        // without an instance.
        CakeGameManager::CakePlateIndex = c.plate;
        cake.InitializeCake();
        EXPECT_EQ(Shown(cake.headList), c.heads) << c.head;
        // The expected flags are written in sibling order while the list is reversed, so they are
        // read back to front. For dress 1 the middle entry is shown either way.
        EXPECT_EQ(Shown(cake.dressList), (std::vector<bool>{c.dresses[2], c.dresses[1], c.dresses[0]}))
            << c.dress;
        EXPECT_EQ(Shown(cake.CakePlateList), c.plates) << c.plate;
    }

    // The flower cake's four creams and plate start at 0.
    FlowerCakeGameManager& flower = world.Create("Flower").AddComponent<FlowerCakeGameManager>();
    flower.CakeBottomCreamList = Variants(2);
    flower.CakeMiddleCreamList = Variants(2);
    flower.CakeTopCreamList = Variants(2);
    flower.CakePlateList = Variants(2);
    // Only the top cream is changed. The bottom cream still shows its entry 0 below, so one setter
    // does not move the other choices.
    flower.set_CakeTopCreamIndex(1);
    flower.InitializeCake();
    EXPECT_EQ(Shown(flower.CakeBottomCreamList), (std::vector<bool>{true, false}));
    EXPECT_EQ(Shown(flower.CakeTopCreamList), (std::vector<bool>{false, true}));
}

// One manager kind seen through the same three operations.
struct Kind {
    const char* name;
    // Puts a sprite-renderer group and a manager on the given object. `finished` is what the save
    // method will hand over, and it is null for a step that only takes.
    std::function<engine::Behaviour&(engine::GameObject&, engine::GameObject* finished)> make;
    // The save and load methods are kept as names because the unicorn manager calls its own
    // differently and the three kinds are handled here through their common base, Behaviour.
    const char* save;
    const char* loadIcing;
    // Whether LoadStickers refreshes the manager's sprite-renderer group.
    bool stickersRefreshGroup;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"cake",
         [](engine::GameObject& o, engine::GameObject* finished) -> engine::Behaviour& {
             // The cake and flower managers are given no reference to this group, yet their loads
             // refresh it, so it has to be on the manager's own object.
             o.AddComponent<SpriteRendererGroup>();
             auto& m = o.AddComponent<CakeGameManager>();
             m.icingObject = finished;
             return m;
         },
         "SaveIcingObject", "LoadIcing", false},
        {"flower",
         [](engine::GameObject& o, engine::GameObject* finished) -> engine::Behaviour& {
             o.AddComponent<SpriteRendererGroup>();
             auto& m = o.AddComponent<FlowerCakeGameManager>();
             m.icingObject = finished;
             return m;
         },
         "SaveIcingObject", "LoadIcing", true},
        {"unicorn",
         [](engine::GameObject& o, engine::GameObject* finished) -> engine::Behaviour& {
             auto& group = o.AddComponent<SpriteRendererGroup>();
             auto& m = o.AddComponent<UnicornCakeGameManager>();
             m.persistentObject = finished;
             // The unicorn manager uses the group assigned to this field, so leaving it unset
             // means that no group is refreshed.
             m.spriteRendererGroup = &group;
             return m;
         },
         "SavePersistentObject", "LoadPersistentObject", true},
    };
    return kinds;
}

// Runs a method without arguments by name. An ASSERT leaves only the function it stands in, so
// after a failed call the test is marked as failed but its remaining lines still run.
void Call(engine::Behaviour& manager, const std::string& method) {
    ASSERT_TRUE(engine::reflect::InvokeMethod(manager, method, engine::reflect::Value(),
                                              engine::reflect::ArgType::None))
        << method;
}

TEST_F(CakeManagers, TheIcedCakeIsHandedOverOnceAndTakenOnce) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // A new driver, and with it an empty pool, for every kind. The one from the previous turn
        // was destroyed at the end of that turn together with the steps under it.
        GameSequenceHandler& driver = Driver();
        // The finishing step: its manager under the driver.
        engine::GameObject& first = Child(driver.gameObject(), "Icing Step");
        engine::GameObject& iced = Finished("Iced");
        engine::GameObject& second = Finished("Second");
        engine::Behaviour& saver = kind.make(first, &iced);
        world.Frame();
        Call(saver, kind.save);
        EXPECT_FALSE(iced.activeSelf());
        // Saving switches the object off and moves it under the pool, so it no longer belongs to
        // the step that made it.
        EXPECT_EQ(iced.transform().parent(), &driver.objectPool->transform());
        // A second hand-over under the same key is refused: that object stays in its step.
        engine::GameObject& again = Child(driver.gameObject(), "Icing Again");
        engine::Behaviour& refused = kind.make(again, &second);
        world.Frame();
        Call(refused, kind.save);
        // The refused object keeps its active state and its place, so the manager changes neither
        // when the pool does not accept the object.
        EXPECT_TRUE(second.activeSelf());
        EXPECT_EQ(second.transform().parent(), nullptr);

        // The taking step places it under itself at the origin, unit scale, active, and its group
        // then drives the object's renderer too.
        engine::GameObject& last = Child(driver.gameObject(), "Finish Step");
        // Away from the world origin, so the local position of zero checked below means that the
        // cake followed the step to x -5 instead of keeping its own place at (3, 4, 0).
        last.transform().SetPosition({-5, 0, 0});
        engine::Behaviour& taker = kind.make(last, nullptr);
        world.Frame();
        Call(taker, kind.loadIcing);
        EXPECT_EQ(iced.transform().parent(), &last.transform());
        EXPECT_EQ(iced.transform().localPosition(), engine::Vector3::zero);
        EXPECT_EQ(iced.transform().localScale(), engine::Vector3::one);
        EXPECT_TRUE(iced.activeSelf());
        // The step has no sprite renderer of its own, so the single entry is the iced cake's and
        // the group was gathered after the cake had been attached.
        EXPECT_EQ(last.GetComponent<SpriteRendererGroup>()->spriteRenderers.size(), 1u);
        // The key is empty now: a second take changes nothing.
        Call(taker, kind.loadIcing);
        EXPECT_EQ(iced.transform().parent(), &last.transform());

        // The decorated object: only the flower and unicorn managers refresh their group.
        engine::GameObject& decorated = Finished("Decorated");
        // Put straight into the pool in place of a decorating step, under the key that
        // LoadStickers takes from.
        ASSERT_TRUE(driver.objectPool->PutObject("DecorationCompleted", &decorated));
        Call(taker, "LoadStickers");
        EXPECT_TRUE(decorated.activeSelf());
        // Two entries are the iced cake and the decorated object. With the cake manager the group
        // still has just the first, so operations on the group do not reach the decorated object
        // there.
        EXPECT_EQ(last.GetComponent<SpriteRendererGroup>()->spriteRenderers.size(),
                  kind.stickersRefreshGroup ? 2u : 1u);
        // The key was emptied by the first take. The repeated call finds nothing and must leave
        // the object it already placed switched on.
        Call(taker, "LoadStickers");
        EXPECT_TRUE(decorated.activeSelf());
        // Takes along the steps and the objects placed under them, so nothing in the pool is left
        // to make the next kind's first save fail.
        engine::Object::DestroyImmediate(&driver.gameObject());
    }
}

TEST_F(CakeManagers, OutsideASequenceLoadsAndSavesDoNothing) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // Created at the top level with no sequence driver above it, so there is no pool to save
        // to or load from.
        engine::GameObject& step = world.Create("Lone Step");
        engine::GameObject& iced = Finished("Iced");
        engine::Behaviour& manager = kind.make(step, &iced);
        world.Frame();
        Call(manager, kind.save);
        Call(manager, kind.loadIcing);
        Call(manager, "LoadStickers");
        // Saving must not switch the object off when there is nowhere to put it, or the finished
        // cake would vanish from its own step.
        EXPECT_TRUE(iced.activeSelf());
        EXPECT_EQ(iced.transform().parent(), nullptr);
        EXPECT_EQ(step.transform().childCount(), 0);
    }
}

TEST_F(CakeManagers, TheUnicornPlacesTheDecoratedObjectAtItsSpotAndTheIcingAtTheSpotsOrigin) {
    GameSequenceHandler& driver = Driver();
    engine::GameObject& step = Child(driver.gameObject(), "Unicorn Step");
    engine::GameObject& spot = Child(step, "Spot");
    // The spot is offset from the step, and the expected positions are local to the spot. An
    // object attached to the step by mistake would fail the parent checks below.
    spot.transform().SetLocalPosition({1, 1, 0});
    auto& unicorn = step.AddComponent<UnicornCakeGameManager>();
    unicorn.persistentObjectSpawnParent = &spot.transform();
    // Position, rotation and scale apply to the decorated object taken by LoadStickers. The icing
    // taken by LoadPersistentObject goes to the same parent, but at local zero.
    unicorn.persistentObjectSpawnPosition = {0.5f, -1.0f, 0.0f};
    unicorn.persistentObjectSpawnRotation = engine::Quaternion::Euler(0, 0, 90);
    unicorn.persistentObjectSpawnScale = {0.7f, 0.7f, 1.0f};
    world.Frame();
    engine::GameObject& decorated = Finished("Decorated");
    engine::GameObject& iced = Finished("Iced");
    driver.objectPool->PutObject("DecorationCompleted", &decorated);
    driver.objectPool->PutObject("CompletedIcing", &iced);
    // Both objects are waiting in the pool at once, so this also shows that each load takes the
    // one under its own key.
    unicorn.LoadStickers();
    unicorn.LoadPersistentObject();
    EXPECT_EQ(decorated.transform().parent(), &spot.transform());
    EXPECT_EQ(decorated.transform().localPosition(), engine::Vector3(0.5f, -1.0f, 0.0f));
    // Compared with a tolerance because the angle is converted to a quaternion and back, which
    // need not give exactly 90.
    EXPECT_NEAR(decorated.transform().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(decorated.transform().localScale(), engine::Vector3(0.7f, 0.7f, 1.0f));
    EXPECT_EQ(iced.transform().parent(), &spot.transform());
    EXPECT_EQ(iced.transform().localPosition(), engine::Vector3::zero);
    // Without a group (scene data may leave it unset) the takes still place the objects.
    EXPECT_EQ(unicorn.spriteRendererGroup.get(), nullptr);
}

TEST_F(CakeManagers, SetSelectedSpriteCopiesOnlyAPickedSprite) {
    auto texture = std::make_shared<engine::Texture2D>(engine::Image(2, 2));
    engine::GameObject& object = world.Create("Cake");
    auto& cake = object.AddComponent<CakeGameManager>();
    auto& flower = object.AddComponent<FlowerCakeGameManager>();
    auto& unicorn = object.AddComponent<UnicornCakeGameManager>();
    auto& palette = world.Create("Palette").AddComponent<engine::SpriteRenderer>();
    auto& target = world.Create("Target").AddComponent<engine::SpriteRenderer>();
    // SetSprite is given a plain pointer, so these shared pointers keep both sprites alive for the
    // whole test. The checks compare addresses, which is why two separate sprites are needed.
    auto picked = engine::Sprite::Make(*texture, engine::Rect(0, 0, 2, 2), {0.5f, 0.5f}, 100.0f);
    auto own = engine::Sprite::Make(*texture, engine::Rect(0, 0, 1, 1), {0.5f, 0.5f}, 100.0f);
    palette.SetSprite(picked.get());
    // In each pair the first function reads a sprite from a renderer and the second writes the
    // picked one to a renderer.
    for (auto pickers : std::vector<std::pair<std::function<void(engine::SpriteRenderer&)>,
                                              std::function<void(engine::SpriteRenderer&)>>>{
             {[&](auto& r) { cake.GetSelectedSprite(r); }, [&](auto& r) { cake.SetSelectedSprite(r); }},
             {[&](auto& r) { flower.GetSelectedSprite(r); }, [&](auto& r) { flower.SetSelectedSprite(r); }},
             {[&](auto& r) { unicorn.GetSelectedSprite(r); },
              [&](auto& r) { unicorn.SetSelectedSprite(r); }}}) {
        // Puts the target's own sprite back before each manager's turn. The flower manager then
        // has nothing to write although the cake manager on the same object has already picked, so
        // a pick belongs to one manager.
        target.SetSprite(own.get());
        pickers.second(target);
        EXPECT_EQ(target.sprite.get(), own.get());
        pickers.first(palette);
        pickers.second(target);
        EXPECT_EQ(target.sprite.get(), picked.get());
    }
    cake.SelectSprite(palette);
    // SelectSprite fills the icing choice, a field that the get and set pair above is not seen to
    // touch.
    EXPECT_EQ(cake.icingSpriteSelected.get(), picked.get());
}

TEST_F(CakeManagers, RandomizedCakeIndexDrawsTwoDifferentCakesAndLogsThem) {
    auto& order = world.Create("Orders").AddComponent<BakeryEducationalGameManager>();
    // Fixed seeds make the 40 draws repeatable. With 4 cakes there are 12 ordered pairs of
    // different ones, so a draw that allowed equal indexes would be very likely to show up.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        // Without this, a pair logged for an earlier seed could satisfy the check for the current
        // one.
        world.ClearLog();
        order.RandomizedCakeIndex();
        const int panda = BakeryEducationalGameManager::PandaCakeIndex;
        const int dog = BakeryEducationalGameManager::DogCakeIndex;
        EXPECT_NE(panda, dog);
        EXPECT_TRUE(panda >= 0 && panda < 4 && dog >= 0 && dog < 4);
        // The panda's index comes first in the log, so panda 2 and dog 0 give "2 & 0".
        EXPECT_TRUE(world.LogContains(std::to_string(panda) + " & " + std::to_string(dog)));
    }
}

TEST_F(CakeManagers, TheOrderStepShowsPicksAndChecksItsIndexes) {
    auto texture = std::make_shared<engine::Texture2D>(engine::Image(2, 2));
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    auto& order = world.Create("Orders").AddComponent<BakeryEducationalGameManager>();
    for (int i = 0; i < 4; ++i) {
        sprites.push_back(engine::Sprite::Make(*texture, engine::Rect(0, 0, 2, 2), {0.5f, 0.5f}, 100.0f));
        // The list receives plain pointers, and the vector of shared pointers keeps the sprites
        // alive while the manager uses them. A sprite's position in the list is the cake index
        // that selects it.
        order.CakeSprites.push_back(sprites.back().get());
    }
    order.set_PandaCakeIndex(2);
    order.set_DogCakeIndex(0);
    // Records shown by array position.
    Bakery::Childs record;
    record.childs = Variants(4);
    // The record is copied into the manager's list, but both copies refer to the same four
    // objects, so the local one can be used to see what was shown.
    order.ParentsListForEnableChildAsPerDogIndex = {record};
    order.PandaCakeList = Variants(4);
    order.InitializeCake();
    EXPECT_TRUE(world.LogContains("Started Setting Sprites"));
    // The panda's index 2 shows the third entry of its list, and the dog's index 0 shows the first
    // child of the record below.
    EXPECT_EQ(Shown(order.PandaCakeList), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Shown(record.childs), (std::vector<bool>{true, false, false, false}));

    int right = 0, wrong = 0;
    order.CorrectSelectionOfPandasCake.AddListener([&] { ++right; });
    order.IncorrectSelectionOfPandasCake.AddListener([&] { ++wrong; });
    // Compared with the panda's index of 2, so choice 1 raises the incorrect event once and choice
    // 2 the correct one once. The dog's index plays no part.
    order.PandasCakeSelection(1);
    order.PandasCakeSelection(2);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(wrong, 1);

    auto& renderer = world.Create("Shown").AddComponent<engine::SpriteRenderer>();
    order.SetPandaSelectedCakeColoringSprite(renderer);
    EXPECT_EQ(renderer.sprite.get(), sprites[2].get());
    // No spatula pictures: nothing to show, no error.
    order.SetPandaSelectedCakeSpatulaSprite(renderer);
    EXPECT_EQ(renderer.sprite.get(), sprites[2].get());

    engine::GameObject& boxes = world.Create("Boxes");
    for (int i = 0; i < 4; ++i) Child(boxes, "Box " + std::to_string(i));
    // The dog's index is 0, so box 0 stays on and the others are switched off. The last check of
    // this test relies on box 0 being on.
    order.EnableDogsBoxInsideParent(boxes.transform());
    EXPECT_TRUE(boxes.transform().GetChild(0).gameObject().activeSelf());
    EXPECT_FALSE(boxes.transform().GetChild(2).gameObject().activeSelf());

    // An index outside the pictures or the boxes is an out-of-range error and changes nothing.
    order.set_PandaCakeIndex(5);
    EXPECT_THROW(order.SetPandaSelectedCakeColoringSprite(renderer), engine::ArgumentOutOfRangeError);
    EXPECT_EQ(renderer.sprite.get(), sprites[2].get());
    EXPECT_THROW(order.EnablePandasBoxInsideParent(boxes.transform()), engine::ArgumentOutOfRangeError);
    // Box 0 is still on from the dog's call, so the index has to be checked before any box is
    // switched off. Switching off first would leave the parent with no box showing after the
    // error.
    EXPECT_TRUE(boxes.transform().GetChild(0).gameObject().activeSelf());
}

}  // namespace
}  // namespace bakerytest
