/*
 * Builds small jigsaw scenes in code and checks two managers against simulated time: one parks
 * pieces off to the side and slides them in one by one, the other pairs alternating piece and slot
 * children. Each builder creates the object tree, adds the manager last and runs one frame, so the
 * manager's startup sees the finished tree. The tests then start the game and place pieces by
 * dragging them or by handing them straight to a slot's Container. Checks sit just before and just
 * after each delay, so changing a duration in a manager means adjusting the matching waits here.
 */
#include "app/YolBase/Core/Scripts/MiniGame.h"
#include "app/YolBase/GameTemplates/JigsawPuzzleParts/Scripts/JigsawPuzzlePartsManager.h"
#include "app/YolBase/GameTemplates/JigsawPuzzleRandom/Scripts/JigsawRandomGameManager.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Counter.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "engine/render/RenderPass.h"
#include "tests/app/YolBase/GameUtils/TouchKitFixture.h"

using YolBase::Core::GameTemplates::JigsawPuzzleParts::JigsawPuzzlePartsManager;
using YolBase::Core::GameTemplates::JigsawPuzzleParts::LocalPositionRotationAndScale;
using YolBase::Core::GameTemplates::JigsawPuzzleRandom::JigsawRandomGameManager;
using YolBase::Core::Scripts::MiniGame;
using YolBase::GameUtils::Scripts::Counter;
using YolBase::GameUtils::Scripts::Basic::Container;
using YolBase::GameUtils::Scripts::Basic::Draggable;

namespace {
struct JigsawTest : TouchKitFixture {
    // drawScreen is static and shared by all tests in the process, so the destructor has to turn
    // it back on for whatever runs next.
    JigsawTest() { engine::RenderPass::drawScreen = false; }
    ~JigsawTest() override { engine::RenderPass::drawScreen = true; }

    // A random-region jigsaw with `count` slots and pieces, slots under "Slots", pieces under
    // "Pieces" (parked at the right), as the authoring tool leaves them.
    engine::GameObject& RandomJigsaw(int count, bool withMiniGame, int pieces = -1) {
        // The default of -1 means one piece per slot; passing a smaller number produces the
        // mismatch that the manager must refuse.
        if (pieces < 0) pieces = count;
        auto& root = world.Create("Jigsaw");
        root.AddComponent<engine::SpriteRenderer>().color = {1, 1, 1, 0.4f};
        root.AddComponent<Counter>();
        if (withMiniGame) root.AddComponent<MiniGame>();
        auto& slots = world.Create("Slots");
        slots.transform().SetParent(&root.transform(), false);
        auto& pieceParent = world.Create("Pieces");
        pieceParent.transform().SetParent(&root.transform(), false);
        // The parent moves to x = 4 before the pieces are attached with their world position kept.
        // A piece built at world x = 4 therefore gets local x = 0, which is the resting place the
        // entry test expects.
        pieceParent.transform().SetPosition({4, 0, 0});
        for (int i = 0; i < count; ++i) {
            auto& slot = Box("Slot" + std::to_string(i), {-2.0f + i, 0});
            slot.transform().SetParent(&slots.transform(), true);
            slot.GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
            // Slot i and piece i carry the same tag, such as "J2", and that is what pairs them.
            slot.AddComponent<Container>().tagToCompare = "J" + std::to_string(i);
        }
        for (int i = 0; i < pieces; ++i) {
            auto& piece = Box("Piece" + std::to_string(i), {4, -2.0f + i}, {0.5f, 0.5f});
            piece.transform().SetParent(&pieceParent.transform(), true);
            piece.AddComponent<Draggable>().tagToCompare = "J" + std::to_string(i);
        }
        root.AddComponent<JigsawRandomGameManager>();
        world.Frame();
        return root;
    }
};
}  // namespace

TEST_F(JigsawTest, RandomPiecesParkThenEnterAFifthOfASecondApartFromOneSecond) {
    auto& root = RandomJigsaw(3, true);
    world.Seconds(0.15f);
    auto pieces = root.GetComponentsInChildren<Draggable>();
    for (auto* piece : pieces)
        EXPECT_FLOAT_EQ(piece->transform().localPosition().x, JigsawRandomGameManager::PARKED_X);
    root.GetComponent<JigsawRandomGameManager>()->OnGameInit();
    // Piece i starts at 1.0 + 0.2 * i seconds, so at 1.0, 1.2 and 1.4. Checking at 1.1 and then
    // 1.3 catches exactly one more piece moving each time, and by 2.8 all three have arrived.
    world.Seconds(1.1f);  // 1.1 s after the start: only the first has begun
    EXPECT_LT(pieces[0]->transform().localPosition().x, JigsawRandomGameManager::PARKED_X);
    EXPECT_FLOAT_EQ(pieces[1]->transform().localPosition().x, JigsawRandomGameManager::PARKED_X);
    world.Seconds(0.2f);
    EXPECT_LT(pieces[1]->transform().localPosition().x, JigsawRandomGameManager::PARKED_X);
    EXPECT_FLOAT_EQ(pieces[2]->transform().localPosition().x, JigsawRandomGameManager::PARKED_X);
    world.Seconds(1.5f);
    for (auto* piece : pieces) EXPECT_NEAR(piece->transform().localPosition().x, 0.0f, 1e-4f);
}

TEST_F(JigsawTest, RandomJigsawCompletesOnTheLastSlotAndEndsTwoSecondsLater) {
    for (bool withMiniGame : {true, false}) {
        auto& root = RandomJigsaw(5, withMiniGame);
        int ended = 0;
        if (withMiniGame) root.GetComponent<MiniGame>()->onGameComplete.AddListener([&] { ++ended; });
        // The manager takes the target from the number of slots, replacing the Counter's default
        // of 3.
        EXPECT_EQ(root.GetComponent<Counter>()->targetValue, 5);
        auto slots = root.GetComponentsInChildren<Container>();
        auto pieces = root.GetComponentsInChildren<Draggable>();
        // Pressing a piece shows its own slot's outline; releasing hides it.
        pieces[2]->onPointerDownEvent.Invoke();
        EXPECT_TRUE(slots[2]->gameObject().GetComponent<engine::SpriteRenderer>()->enabled());
        pieces[2]->onPointerUpEvent.Invoke();
        EXPECT_FALSE(slots[2]->gameObject().GetComponent<engine::SpriteRenderer>()->enabled());
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(pieces[size_t(i)]->gameObject().activeSelf());
            // Handing the piece over directly skips the drag, so no time passes between
            // placements. Each piece locks as soon as it is accepted but stays visible until the
            // fifth completes the picture.
            ASSERT_TRUE(slots[size_t(i)]->OnHandlingObject(*pieces[size_t(i)]));
            EXPECT_FALSE(pieces[size_t(i)]->isDraggable);
        }
        EXPECT_EQ(root.GetComponent<engine::SpriteRenderer>()->color, engine::Color(1, 1, 1, 1));
        for (auto* piece : pieces) EXPECT_FALSE(piece->gameObject().activeSelf());
        // 1.9 s is just short of the two-second delay and the next wait brings it to 2.1 s, so the
        // end must fall between the two checks.
        world.Seconds(1.9f);
        EXPECT_EQ(ended, 0);
        world.Seconds(0.2f);
        EXPECT_EQ(ended, withMiniGame ? 1 : 0);
        // Both passes share one world, so the finished jigsaw is switched off before the next one
        // is built.
        root.SetActive(false);
    }
}

TEST_F(JigsawTest, RandomJigsawWithoutAPieceForEverySlotRefusesToStart) {
    auto& root = RandomJigsaw(3, true, 2);
    EXPECT_TRUE(world.LogContains("3 slots but 2 pieces"));
    EXPECT_EQ(root.GetComponent<Counter>()->targetValue, 3);  // the Counter's own default, untouched
    // The target would read 3 after a normal setup too, because there are three slots. The missing
    // listener is what shows that the manager stopped before wiring the Counter.
    EXPECT_EQ(root.GetComponent<Counter>()->onTargetReached.listenerCount(), 0u);
}

namespace {
// A parts jigsaw of `count` pairs: child 2k piece k (left), child 2k + 1 its slot (right).
struct PartsJigsawTest : JigsawTest {
    JigsawPuzzlePartsManager* manager = nullptr;
    engine::Transform* dotted = nullptr;
    engine::Transform* finalImage = nullptr;
    engine::Transform* area = nullptr;
    // Makes count piece and slot pairs but fills _partsData with a separately chosen number of
    // entries, so a test can make the two disagree. Pair k sits at y = 2.5 - 1.6 * k, giving 2.5,
    // 0.9 and -0.7 for the first three; the drag coordinates in the tests rely on this.
    void Build(int count, int entries) {
        auto& root = world.Create("Parts");
        auto& split = world.Create("SplitArea");
        split.AddComponent<engine::SpriteRenderer>();
        area = &split.transform();
        // The piece must be attached before its slot, since pairing goes by child index. Pair 2
        // becomes children 4 and 5 and shares the tag "Part_4".
        for (int k = 0; k < count; ++k) {
            auto& piece = Box("Piece" + std::to_string(k), {-4, 2.5f - 1.6f * k}, {0.8f, 0.8f});
            piece.transform().SetParent(area, true);
            piece.GetComponent<engine::SpriteRenderer>()->sortingOrder = 5;
            piece.AddComponent<Draggable>();
            auto& slot = Box("Slot" + std::to_string(k), {2, 2.5f - 1.6f * k}, {1.2f, 1.2f});
            slot.transform().SetParent(area, true);
            slot.AddComponent<Container>();
            pieces.push_back(&piece.transform());
            slots.push_back(&slot.transform());
        }
        auto& line = world.Create("DottedLine");
        line.AddComponent<engine::SpriteRenderer>();
        dotted = &line.transform();
        // Has to be attached before the picture, because the completion test reads it as child 0
        // of the dotted line.
        auto& other = world.Create("Outline");
        other.transform().SetParent(dotted, false);
        auto& picture = world.Create("Final");
        picture.transform().SetParent(dotted, false);
        picture.SetActive(false);
        finalImage = &picture.transform();
        // The fields below are filled after the component is added, which works because the
        // manager reads them during the frame at the end of Build.
        manager = &root.AddComponent<JigsawPuzzlePartsManager>();
        manager->_splitArea =
            engine::Ref<engine::SpriteRenderer>(split.GetComponent<engine::SpriteRenderer>());
        manager->_dottedLine = engine::Ref<engine::Transform>(dotted);
        manager->_finalImage = engine::Ref<engine::Transform>(finalImage);
        for (int k = 0; k < entries; ++k)
            manager->_partsData.push_back({{-4, 2.5f - 1.6f * k, 0}, {0, 0, 15}, {0.8f, 0.8f, 1}});
        world.Frame();
    }
    // Kept at the start: a placed piece moves under its slot, which renumbers the children.
    std::vector<engine::Transform*> pieces, slots;
    engine::Transform& Piece(int k) const { return *pieces[size_t(k)]; }
    engine::Transform& Slot(int k) const { return *slots[size_t(k)]; }
};
}  // namespace

TEST_F(PartsJigsawTest, EachPieceFitsOnlyTheSlotAfterItAndSettlesBeforeCountingAsPlaced) {
    Build(3, 3);
    EXPECT_EQ(Piece(2).gameObject().GetComponent<Draggable>()->tagToCompare, "Part_4");
    EXPECT_EQ(Slot(2).gameObject().GetComponent<Container>()->tagToCompare, "Part_4");
    int correct = 0, incorrect = 0, over = 0;
    manager->OnCorrectPlacement.AddListener([&] { ++correct; });
    manager->OnIncorrectPlacement.AddListener([&] { ++incorrect; });
    manager->OnGameOver.AddListener([&] { ++over; });
    manager->OnGameInit();
    world.Seconds(1.5f);
    EXPECT_NEAR(Piece(0).localScale().x, 0.8f, 1e-4f);

    // Piece 0 dropped on piece 1's slot: refused, counted nowhere.
    DragAndDrop({-4, 2.5f}, {2, 0.9f});
    EXPECT_EQ(incorrect, 1);
    EXPECT_EQ(manager->_counter, 0);
    world.Seconds(1.5f);

    DragAndDrop({-4, 0.9f}, {2, 0.9f});
    // An accepted piece moves under its slot at once, while the event and the counter wait for the
    // slide to finish.
    EXPECT_EQ(Piece(1).parent(), &Slot(1));
    EXPECT_EQ(correct, 0);  // still sliding into the slot
    world.Seconds(0.6f);
    EXPECT_EQ(correct, 1);
    EXPECT_EQ(manager->_counter, 1);
    EXPECT_EQ(Piece(1).localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_NEAR(Piece(1).localScale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(Slot(1).gameObject().GetComponent<Container>()->acceptObjects);
    EXPECT_FALSE(Piece(1).gameObject().GetComponent<Draggable>()->isDraggable);
}

TEST_F(PartsJigsawTest, TheLastPlacementShowsThePictureAndRaisesGameOverAfterThePunch) {
    Build(6, 6);
    int over = 0;
    manager->OnGameOver.AddListener([&] { ++over; });
    manager->OnGameInit();
    world.Seconds(2.0f);
    // All six are placed at the same instant, so their slides run side by side and end together.
    for (int k = 0; k < 6; ++k)
        ASSERT_TRUE(Slot(k).gameObject().GetComponent<Container>()->OnHandlingObject(
            *Piece(k).gameObject().GetComponent<Draggable>()));
    world.Seconds(0.5f + 0.2f);  // the placement slides end; 0.25 s into the completion
    EXPECT_EQ(manager->_counter, 6);
    EXPECT_FALSE(finalImage->gameObject().activeSelf());
    // At 0.8 s in total the picture has replaced the outline; game over follows between here and
    // 1.3 s, leaving the picture visible first.
    world.Seconds(0.1f);
    EXPECT_TRUE(finalImage->gameObject().activeSelf());
    EXPECT_FALSE(dotted->GetChild(0).gameObject().activeSelf());
    // The line is hidden through its renderer. The picture hangs under the same object, so
    // deactivating that object would hide the picture as well.
    EXPECT_FALSE(dotted->gameObject().GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_EQ(over, 0);
    world.Seconds(0.5f);
    EXPECT_EQ(over, 1);
}

TEST_F(PartsJigsawTest, PartsDataThatDoesNotMatchThePiecesIsRefusedAtStart) {
    Build(3, 2);
    EXPECT_TRUE(world.LogContains("but 2 entries in _partsData"));
    EXPECT_TRUE(manager->_parts.empty());
    manager->OnGameInit();  // nothing to place, nothing thrown
    // Lets a second pass so that any delayed work started by OnGameInit would run inside the test.
    world.Seconds(1.0f);
}
