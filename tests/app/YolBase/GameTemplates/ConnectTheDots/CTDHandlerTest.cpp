/*
 * Plays a three-dot drawing game in a simulated world and checks its set-up, the two ways to reach
 * a dot (resting the pen on it or tapping it), the ending, and the refusal to run on short data.
 * The fixture fills in an inactive game object, so a test can still change the handler's lists
 * before Start() activates it. After that, a test sends touches or invokes onTap, lets the world's
 * clock run so that glides and hover timers finish, and then reads the dot index, the event
 * counters, the pen and the colours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/YolBase/GameTemplates/ConnectTheDots/Scripts/CTDHandler.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/TimerHoverAction.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Tappable.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderPass.h"
#include "engine/render/SortingGroup.h"
#include "tests/app/YolBase/GameUtils/TouchKitFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using YolBase::GameTemplates::ConnectTheDots::Scripts::CTDHandler;
using YolBase::GameUtils::Scripts::SpriteRendererGroup;
using YolBase::GameUtils::Scripts::Tappable;

const engine::Color GREEN{0, 1, 0, 1};

// Three dots at (-3, 0), (0, 2) and (3, 0) under "Dots", a pen with a 0.25 s hover tool, the
// hidden picture and the outline; the game object is built inactive and started by Start().
struct CTDFixture : TouchKitFixture {
    GameObject* game = nullptr;
    GameObject* dots = nullptr;
    GameObject* pen = nullptr;
    std::vector<GameObject*> renderTemplates;
    CTDHandler* handler = nullptr;
    // Count onDotConnected and onAllDotsConnected, so a test can tell one firing from a repeated
    // one. A full game on three dots ends with connected at 1 and ended at 1, because neither the
    // starting dot nor the last one raises the connect event.
    int connected = 0, ended = 0;

    CTDFixture() {
        engine::RenderPass::drawScreen = false;  // nothing here reads pixels
        game = &world.Create("Dots Game");
        game->SetActive(false);
        handler = &game->AddComponent<CTDHandler>();
        dots = &world.Create("Dots");
        dots->transform().SetParent(&game->transform(), false);
        // Child order is the order of play: index 0 at (-3, 0) is the starting dot and index 2 at
        // (3, 0) is the last.
        for (Vector3 p : {Vector3{-3, 0, 0}, Vector3{0, 2, 0}, Vector3{3, 0, 0}}) {
            GameObject& dot = world.Create("dot");
            dot.transform().SetParent(&dots->transform(), false);
            dot.transform().SetPosition(p);
        }
        GameObject& finalImage = world.Create("Picture");
        finalImage.transform().SetParent(&game->transform(), false);
        finalImage.AddComponent<engine::SpriteRenderer>();
        handler->_finalImage = &finalImage.AddComponent<SpriteRendererGroup>();
        handler->_finalImage->PopulateSpriteRenderersWithChildren();
        GameObject& outline = world.Create("Outline");
        outline.transform().SetParent(&game->transform(), false);
        outline.AddComponent<engine::SpriteRenderer>();
        handler->_dotsImage = &outline.AddComponent<SpriteRendererGroup>();
        handler->dotsParent = &dots->transform();
        for (int i = 0; i < 3; ++i) {
            GameObject& visible = world.Create("Visible " + std::to_string(i));
            visible.SetActive(false);
            visible.AddComponent<engine::SpriteRenderer>();
            renderTemplates.push_back(&visible);
            handler->dotsRenderLst.emplace_back(&visible);
        }
        pen = &Box("Pen", {-3, 0}, {0.4f, 0.4f});
        pen->transform().SetParent(&game->transform(), true);
        pen->transform().SetPosition({-3, 0, -1});
        auto* penSprite = pen->GetComponent<engine::SpriteRenderer>();
        penSprite->SetSortingLayerName("Midground");  // above the dots, so a press takes the pen
        // The dots end up on the same layer with orders 3, 2 and 1, so 50 keeps the pen in front
        // of all of them.
        penSprite->sortingOrder = 50;
        auto& ctdPen = pen->AddComponent<YolBase::GameUtils::Connect_The_Dots::Scripts::CTDPen>();
        ctdPen.isHover = true;
        ctdPen.onIncorrectHandle = YolBase::GameUtils::Scripts::Basic::Draggable::ObjectResetType::None;
        ctdPen.completedLineRenderer = &world.Create("Done").AddComponent<engine::LineRenderer>();
        ctdPen.currentLineRenderer = &world.Create("Band").AddComponent<engine::LineRenderer>();
        pen->AddComponent<YolBase::GameUtils::Scripts::Basic::HoverAction::TimerHoverAction>().TimeInSeconds =
            0.25f;
        handler->onDotConnected.AddListener([this] { ++connected; });
        handler->onAllDotsConnected.AddListener([this] { ++ended; });
    }
    // The flag is static and outlives the fixture, so it has to be put back for whatever runs next
    // in the same process.
    ~CTDFixture() override { engine::RenderPass::drawScreen = true; }

    // Starts the game and waits out the entrance (3 x 0.15 + 0.5 s) and the fly-in (1.3 s).
    void Start() {
        game->SetActive(true);
        world.Frame();
        world.Seconds(2.0f);
    }
    // The index is zero-based while the names count from one: Dot(1) is the object called "DOT 2".
    engine::Transform& Dot(int i) const { return dots->transform().GetChild(i); }
    engine::Color VisibleColor(int i) const {
        return handler->dotsRenderTransforms()[static_cast<size_t>(i)]
            ->gameObject()
            .GetComponent<engine::SpriteRenderer>()
            ->color;
    }
    // The pen lags behind the finger and hovers are noticed only while it moves: wait for the pen,
    // then a small wiggle, then the hover time.
    void Rest(engine::Vector2 at) {
        // Each wait covers a different delay. The first 0.4 s lets the pen catch up with the
        // finger, the 0.1 unit wiggle makes the hover noticed, and the last 0.6 s leaves ample
        // room for the 0.25 s hover timer.
        world.Seconds(0.4f);
        MoveTo(at + engine::Vector2{0.1f, 0});
        MoveTo(at);
        world.Seconds(0.6f);
    }
    // Invokes the event directly, so neither the finger's position nor the pen lying over the dot
    // plays a part; the handler alone decides whether the tap counts.
    void Tap(int i) { Dot(i).gameObject().GetComponent<Tappable>()->onTap.Invoke(); }
};

TEST_F(CTDFixture, set_up_names_the_dots_draws_them_in_reverse_and_starts_the_line_last_to_first) {
    Start();
    ASSERT_TRUE(handler->enabled());
    auto* ctdPen = handler->pen();
    // The starting dot counts as reached from the outset, so the pen already looks for the second
    // one.
    EXPECT_EQ(ctdPen->tagToCompare, "DOT 2");
    EXPECT_TRUE(ctdPen->isDraggable);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameObject& dot = Dot(i).gameObject();
        EXPECT_EQ(dot.name, "DOT " + std::to_string(i + 1));
        EXPECT_EQ(dot.GetComponent<YolBase::GameUtils::Scripts::Basic::Container>()->tagToCompare, dot.name);
        EXPECT_TRUE(dot.GetComponent<Tappable>()->isTappable);
        auto* group = dot.GetComponent<engine::SortingGroup>();
        ASSERT_TRUE(group);
        // Orders run 3, 2, 1, so an earlier dot is drawn over a later one.
        EXPECT_EQ(group->sortingOrder, 3 - i);
        EXPECT_EQ(group->sortingLayerName(), "Midground");
        EXPECT_NEAR(Dot(i).localScale().x, 0.85f, 1e-4f);
        EXPECT_NEAR((handler->dotsRenderTransforms()[static_cast<size_t>(i)]->position() - Dot(i).position())
                        .magnitude(),
                    0.0f, 1e-3f);
    }
    // The completed line begins with two points, the last dot and then the first, which draws the
    // closing edge of the figure before the player has done anything.
    ASSERT_EQ(ctdPen->completedPositions.size(), 2u);
    EXPECT_EQ(ctdPen->completedPositions[0], Dot(2).position());
    EXPECT_EQ(ctdPen->completedPositions[1], Dot(0).position());
    EXPECT_EQ(VisibleColor(0), GREEN);
    EXPECT_EQ(handler->pulseTarget(), handler->dotsRenderTransforms()[1].get());
    EXPECT_EQ(handler->_finalImage->SortingLayer(), "Background");
}

TEST_F(CTDFixture, resting_the_pen_on_the_next_dot_reaches_it_and_another_dot_does_nothing) {
    Start();
    // Over dot 2 (not the next one) for a second: the tags differ.
    Press({-3, 0});
    // Six steps of one unit, from x = -2 to x = 3. The path stays on y = 0, two units below the
    // middle dot, so the next dot is not visited on the way.
    for (int i = 1; i <= 6; ++i) MoveTo({-3.0f + 6.0f * float(i) / 6.0f, 0});
    Rest({3, 0});
    // The index names the dot still to be reached. It stays at 1 although the pen rested on dot 2
    // for longer than the hover time.
    EXPECT_EQ(handler->currentDotIndex(), 1);
    EXPECT_EQ(connected, 0);
    // Over dot 1 for the hover time.
    for (int i = 1; i <= 6; ++i) MoveTo({3.0f - 3.0f * float(i) / 6.0f, 2.0f * float(i) / 6.0f});
    Rest({0, 2});
    EXPECT_EQ(handler->currentDotIndex(), 2);
    EXPECT_EQ(connected, 1);
    // Index 2 goes with the name "DOT 3"; the tag has to move on together with the index, or the
    // next hover would be compared with the dot just reached.
    EXPECT_EQ(handler->pen()->tagToCompare, "DOT 3");
    EXPECT_EQ(VisibleColor(1), GREEN);
    EXPECT_EQ(handler->pulseTarget(), handler->dotsRenderTransforms()[2].get());
    Release({0, 2});
}

TEST_F(CTDFixture, taps_reach_only_the_next_dot_and_the_last_one_ends_the_game_once) {
    Start();
    Tap(2);  // not the next dot
    EXPECT_EQ(handler->currentDotIndex(), 1);
    Tap(1);
    EXPECT_EQ(handler->currentDotIndex(), 2);
    EXPECT_EQ(connected, 1);
    // A tap makes the pen glide to the dot by itself, and dragging is locked until it arrives.
    // After 0.6 s it sits at (0, 2) and can be dragged again.
    EXPECT_FALSE(handler->pen()->isDraggable);
    world.Seconds(0.6f);
    EXPECT_TRUE(handler->pen()->isDraggable);
    EXPECT_NEAR(pen->transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(pen->transform().position().y, 2.0f, 1e-3f);

    Tap(2);
    // The index now equals the number of dots, which means that no next dot exists; the pulse
    // target is null for the same reason.
    EXPECT_EQ(handler->currentDotIndex(), 3);
    EXPECT_EQ(connected, 1);  // no connect event for the last dot
    // The ending is delayed: nothing has fired right after the tap, and the event arrives within
    // the 1.2 s waited below.
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(VisibleColor(2), GREEN);
    EXPECT_EQ(handler->pulseTarget(), nullptr);
    // Late hovers and taps of the last dot: nothing past the end, no second ending.
    handler->OnPenHover();
    Tap(2);
    EXPECT_EQ(handler->currentDotIndex(), 3);
    // Two starting points plus one for each of the two dots reached since make 4. Had a late hover
    // or tap been accepted, this count or the index would have grown.
    EXPECT_EQ(handler->pen()->completedPositions.size(), 4u);
    world.Seconds(1.2f);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(world.LogContains("All Dots Connected"));
    EXPECT_TRUE(handler->pen()->isDraggable);  // the tap's glide still hands the pen back
    world.Seconds(2.5f);
    EXPECT_EQ(ended, 1);
    // By now the picture is fully opaque and has settled at scale 0.92, while the outline has
    // faded out.
    EXPECT_EQ(handler->_finalImage->Color(), (engine::Color{1, 1, 1, 1}));
    EXPECT_NEAR(handler->_finalImage->transform().localScale().x, 0.92f, 1e-3f);
    EXPECT_NEAR(handler->_dotsImage->Alpha(), 0.0f, 1e-3f);
}

// Short data: the object's name and what is short are logged, and the game stays off.
struct CTDShortData : CTDFixture {
    // Trims the data before Start(), since the handler checks it when it starts. The loop removes
    // the first child until dotsKept remain, and it needs DestroyImmediate: with a deferred
    // destroy childCount() would not fall and the loop would never end.
    void Expect(int renderEntries, int dotsKept, const std::string& fault) {
        handler->dotsRenderLst.resize(static_cast<size_t>(renderEntries));
        while (dots->transform().childCount() > dotsKept)
            engine::Object::DestroyImmediate(&dots->transform().GetChild(0).gameObject());
        Start();
        EXPECT_FALSE(handler->enabled());
        EXPECT_TRUE(world.LogContains("CTDHandler on Dots Game: " + fault + "; disabled"));
        EXPECT_TRUE(handler->dotsRenderTransforms().empty());
    }
};

TEST_F(CTDShortData, fewer_visible_dots_than_dots) {
    Expect(2, 3, "dotsRenderLst has 2 entries for 3 dots");
}

TEST_F(CTDShortData, a_single_dot) {
    // Three render entries are more than enough for one dot, so the number of dots is the sole
    // reason for refusal.
    Expect(3, 1, "it needs at least two dots, dotsParent has 1");
}

}  // namespace
