/*
 * Plays a three-slot sliding picture puzzle with simulated touches and checks where the pieces
 * come to rest, what is locked or shown meanwhile and when the game ends. Build does the wiring: a
 * pressed piece reports its number to the manager, a slot that takes a drop reports its own, and
 * the manager rearranges the pieces from there. Slots are numbered from left to right and pieces
 * by their place in the solved picture, so the puzzle is solved when the two numberings agree.
 */
#include "app/YolBase/GameTemplates/SlidePuzzle/Scripts/SlidePuzzleManager.h"

#include "app/YolBase/Core/Scripts/MiniGame.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "engine/render/RenderPass.h"
#include "tests/app/YolBase/GameUtils/TouchKitFixture.h"

using YolBase::Core::GameTemplates::SlidePuzzle::SlidePuzzleManager;
using YolBase::Core::Scripts::MiniGame;
using YolBase::GameUtils::Scripts::SpriteRendererGroup;
using YolBase::GameUtils::Scripts::Basic::Container;
using YolBase::GameUtils::Scripts::Basic::Draggable;

namespace {
// Slots are 2.4 wide and 3.39 apart, which leaves a gap of 0.99 between neighbours.
constexpr float X[3] = {-3.39f, 0.0f, 3.39f};

// Three slots at the default positions and three pieces under one parent, wired as the demo's
// scene data wires them; `order[s]` is the piece lying in slot s.
struct SlidePuzzleTest : TouchKitFixture {
    SlidePuzzleManager* manager = nullptr;
    MiniGame* miniGame = nullptr;
    engine::GameObject* sparkle = nullptr;
    engine::GameObject* finalImage = nullptr;
    engine::Transform* pieceParent = nullptr;
    // Runs on across repeated Build calls within one test.
    int ended = 0;

    SlidePuzzleTest() { engine::RenderPass::drawScreen = false; }
    ~SlidePuzzleTest() override { engine::RenderPass::drawScreen = true; }

    // Taking the array by reference lets the compiler accept exactly three entries. They must be
    // 0, 1 and 2 in some order, since they index _draggables and a repeated number would leave
    // another entry empty.
    void Build(const int (&order)[3]) {
        auto& root = world.Create("SlidePuzzle");
        miniGame = &root.AddComponent<MiniGame>();
        miniGame->onGameComplete.AddListener([this] { ++ended; });
        sparkle = &world.Create("Sparkle");
        sparkle->SetActive(false);
        finalImage = &world.Create("Final");
        finalImage->AddComponent<engine::SpriteRenderer>();
        finalImage->SetActive(false);
        pieceParent = &world.Create("Pieces").transform();
        manager = &root.AddComponent<SlidePuzzleManager>();
        manager->_sparkleEffect = engine::Ref<engine::GameObject>(sparkle);
        manager->_finalImage = engine::Ref<engine::GameObject>(finalImage);
        // Sized beforehand because pieces are made in slot order but stored by number: with {1, 2,
        // 0} the first piece made goes into entry 1.
        manager->_draggables.resize(3);
        for (int s = 0; s < 3; ++s) {
            auto& slot = Box("Slot" + std::to_string(s), {X[s], 0}, {2.4f, 2.4f});
            auto& container = slot.AddComponent<Container>();
            container.tagToCompare = "Piece";
            // The slot number is captured by value, since the loop variable is gone by the time a
            // drop calls the listener.
            container.onHandleInteraction.AddListener(
                [this, s](engine::Transform*) { manager->Container_OnHandle(s); });
            manager->_containers.emplace_back(slot.transform());
        }
        for (int s = 0; s < 3; ++s) {
            const int index = order[s];
            auto& piece = Box("Piece" + std::to_string(index), {X[s], 0}, {1.2f, 2});
            piece.transform().SetParent(pieceParent, true);
            piece.GetComponent<engine::SpriteRenderer>()->sortingOrder = 5;  // above the slots for the press
            world.Create("Picture").transform().SetParent(&piece.transform(), false);
            piece.AddComponent<SpriteRendererGroup>().PopulateSpriteRenderersWithChildren();
            auto& draggable = piece.AddComponent<Draggable>();
            draggable.tagToCompare = "Piece";
            draggable.onPointerDownEvent.AddListener(
                [this, index] { manager->Draggable_OnPointerDown(index); });
            manager->_draggables[size_t(index)] = engine::Ref<engine::Transform>(piece.transform());
        }
        world.Frame();
    }
    // Takes the number of a piece, not of a slot.
    float PieceX(int index) const { return manager->_draggables[size_t(index)]->position().x; }
    // Drags the piece lying in slot `from` onto slot `to`, a little off the slot's centre.
    void Move(int from, int to) { DragAndDrop({X[from], 0.2f}, {X[to] - 0.15f, 0.3f}); }
};
}  // namespace

TEST_F(SlidePuzzleTest, PiecesBetweenTheSlotsSlideOneSlotTowardsTheStart) {
    struct Case {
        int order[3];
        int from, to;
        int expected[3];  // piece in each slot after the slides
    };
    // In the first case piece 1 leaves slot 0 for slot 2, so pieces 2 and 0 each move one slot
    // left. In the second, piece 2 moves right into the slot that piece 1 left. Pieces outside the
    // span between the two slots stay put.
    const Case cases[] = {
        {{1, 2, 0}, 0, 2, {2, 0, 1}},  // left piece onto the right slot: two slides
        {{2, 1, 0}, 1, 0, {1, 2, 0}},  // middle piece onto the left slot: one slide
        {{0, 2, 1}, 2, 1, {0, 1, 2}},  // right piece onto the middle slot: solves it
    };
    for (const Case& c : cases) {
        Build(c.order);
        Move(c.from, c.to);
        world.Seconds(1.2f);  // the slides and, when solved, the punch of the pieces' parent
        for (int s = 0; s < 3; ++s) EXPECT_NEAR(PieceX(c.expected[s]), X[s], 1e-3f) << "slot " << s;
        EXPECT_EQ(manager->_startContainerIndex, c.from);
        EXPECT_EQ(manager->_endContainerIndex, c.to);
        // Each case builds a new set in the same places, and leftovers that stayed active could
        // catch its presses and drops.
        for (auto& slot : manager->_containers) slot->gameObject().SetActive(false);
        for (auto& piece : manager->_draggables) piece->gameObject().SetActive(false);
    }
}

TEST_F(SlidePuzzleTest, TheHeldPieceHidesItsOwnSlotAndADropStaysAtTheReleasePointUntilItsMove) {
    Build({1, 2, 0});
    Press({X[0], 0.2f});
    // With its own slot inactive, the held piece cannot be dropped back into the slot it came
    // from.
    EXPECT_FALSE(manager->_containers[0]->gameObject().activeSelf());
    EXPECT_TRUE(manager->_containers[1]->gameObject().activeSelf());
    EXPECT_TRUE(manager->_containers[2]->gameObject().activeSelf());
    for (int i = 1; i <= 6; ++i)
        MoveTo(engine::Vector2(X[0], 0.2f) + engine::Vector2(X[2] - 0.4f - X[0], 0.3f) * (i / 6.0f));
    // The piece trails behind the finger, and this wait lets it catch up before the release.
    world.Seconds(0.4f);
    Release({X[2] - 0.4f, 0.5f});
    // No storage parent: the slot neither adopts nor places the piece; the manager's move does.
    engine::Transform& held = *manager->_draggables[1];
    EXPECT_EQ(held.parent(), pieceParent);
    EXPECT_NEAR(held.position().x, X[2] - 0.4f, 0.05f);
    EXPECT_NEAR(held.position().y, 0.5f - 0.2f, 0.05f);  // held 0.2 above its centre
    // The lock covers the resting pieces as well as the dropped one, and lasts until the slides
    // are over.
    for (auto& piece : manager->_draggables)
        EXPECT_FALSE(piece->gameObject().GetComponent<Draggable>()->isDraggable);
    world.Seconds(SlidePuzzleManager::SLIDE_DURATION + 0.05f);
    EXPECT_NEAR(held.position().x, X[2], 1e-3f);
    EXPECT_NEAR(held.position().y, 0.0f, 1e-3f);
    for (auto& piece : manager->_draggables)
        EXPECT_TRUE(piece->gameObject().GetComponent<Draggable>()->isDraggable);
    // The order is now {2, 0, 1}, so the pieces have moved without solving the puzzle.
    EXPECT_FALSE(manager->IsGameOver());
}

TEST_F(SlidePuzzleTest, SolvingSparklesShowsThePictureAndEndsTheGameOnceASecondLater) {
    Build({0, 2, 1});
    // Turns {0, 2, 1} into {0, 1, 2}, the solved order.
    Move(2, 1);
    world.Seconds(SlidePuzzleManager::SLIDE_DURATION + 0.02f);
    ASSERT_TRUE(manager->IsGameOver());
    EXPECT_TRUE(sparkle->activeSelf());
    EXPECT_FALSE(finalImage->activeSelf());
    // Counted from the end of the slides, the picture has to appear between 0.02 and 0.36 s and
    // the completion between 0.36 and 1.06 s.
    world.Seconds(0.34f);
    EXPECT_TRUE(finalImage->activeSelf());
    EXPECT_EQ(ended, 0);
    world.Seconds(0.7f);
    EXPECT_EQ(ended, 1);
    // Unlike after an ordinary move, the pieces stay locked once the puzzle is solved.
    for (auto& piece : manager->_draggables)
        EXPECT_FALSE(piece->gameObject().GetComponent<Draggable>()->isDraggable);
    // Long enough to show a second completion if there were one, and for the punch to bring the
    // parent back to its normal scale.
    world.Seconds(2.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(pieceParent->localScale(), engine::Vector3(1, 1, 1));
}

TEST_F(SlidePuzzleTest, SolvedMeansPieceZeroLeftAndPieceTwoRightOfTheMiddleStrictly) {
    Build({0, 1, 2});
    EXPECT_TRUE(manager->IsGameOver());
    // Level with piece 1 in the middle, and a tie does not count as left of it.
    manager->_draggables[0]->SetPosition({0, 0, 0});
    EXPECT_FALSE(manager->IsGameOver());
    // Piece 0 goes back to the left, so that the tie of piece 2 alone can make the next check
    // fail.
    manager->_draggables[0]->SetPosition({-1, 0, 0});
    manager->_draggables[2]->SetPosition({0, 0, 0});
    EXPECT_FALSE(manager->IsGameOver());
}
