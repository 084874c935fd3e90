/*
 * Plays finger strokes into a simulated engine world and checks how a drawn line becomes a path
 * that a character runs along, first in the plain path-tracing game and then in its
 * evade-and-collect variant. Both fixtures share one world with a fixed screen and camera, so a
 * world point turns into a pixel by simple arithmetic. Game objects are wired while their host is
 * inactive and then switched on, after which the tests move time on with Frame and Seconds.
 * Results are read back from event counters, line materials and transforms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/YolBase/GameTemplates/EvadeAndCollectPathTracingGame/Scripts/EvadeAndCollectDrawSwipeHandler.h"
#include "app/YolBase/GameTemplates/EvadeAndCollectPathTracingGame/Scripts/EvadeAndCollectPathTracingGameHandler.h"
#include "app/YolBase/GameTemplates/EvadeAndCollectPathTracingGame/Scripts/EvadeAndCollectTracingCharacterController.h"
#include "app/YolBase/GameTemplates/EvadeAndCollectPathTracingGame/Scripts/PathTracingObstacle.h"
#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/DrawingSwipeHandler.h"
#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/PathTracingGameHandler.h"
#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/TracingCharacterController.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInputModule.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/platform/Screen.h"
#include "engine/raycasters/PhysicsRaycasters.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPass.h"
#include "engine/testing/World.h"
#include "engine/tween/TweenAnimation.h"
#include "libs/spline/BezierPath.h"
#include "libs/spline/BezierPathComponent.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace PT = YolBase::GameTemplates::PathTracingGame::Scripts;
namespace EC = YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts;

namespace {

// A 1000 x 1000 screen seen by an orthographic camera of size 5: 100 pixels per world unit,
// world (0, 0) at the screen's centre. The line template has its own line renderer.
struct PathGameTest : ::testing::Test {
    engine::testing::World world;
    GameObject* lineTemplate = nullptr;
    engine::Material* material = nullptr;

    PathGameTest() {
        engine::RenderPass::drawScreen = false;  // nothing here reads pixels
        engine::Screen::width = 1000;
        engine::Screen::height = 1000;
        GameObject& camera = world.Create("Main Camera");
        camera.tag = "MainCamera";
        camera.transform().SetPosition({0, 0, -10});
        auto& cam = camera.AddComponent<engine::Camera>();
        cam.orthographic = true;
        // The size is half the visible height, so 10 world units span the 1000 pixels.
        cam.orthographicSize = 5.0f;
        camera.AddComponent<engine::Physics2DRaycaster>().eventMask =
            engine::LayerMask::GetMask({"Default", "Ignore Raycast"});
        GameObject& events = world.Create("EventSystem");
        events.AddComponent<engine::EventSystem>();
        events.AddComponent<engine::PointerInputModule>();
        lineTemplate = &world.Create("Line");
        lineTemplate->AddComponent<engine::LineRenderer>();
        material = &engine::NewObject<engine::Material>();
        material->name = "LineFill";
    }
    // The flag is static and outlives the fixture, so without this reset later tests in the same
    // process would run with drawing off.
    ~PathGameTest() override { engine::RenderPass::drawScreen = true; }
    // Holds only for the screen and camera set up in the constructor: (-3, 0) becomes pixel (200,
    // 500) and (2.5, 0) becomes (750, 500). The parameter hides the member of the same name.
    static Vector2 Screen(Vector2 world) { return {500 + world.x * 100, 500 + world.y * 100}; }
    // A stroke along `path` (world points), one pointer move every 0.1 s.
    void Stroke(const std::vector<Vector2>& path) {
        // The path needs at least one point, as front() and back() are undefined on an empty
        // vector. The press gets a frame of its own, so it is handled before the first move
        // arrives.
        engine::Input::PointerDown(Screen(path.front()));
        world.Frame();
        for (size_t i = 1; i < path.size(); ++i) {
            engine::Input::PointerMove(Screen(path[i]));
            // A stroke of five points has four moves and so lasts 0.4 s before the release.
            world.Seconds(0.1f);
        }
        // The release repeats the last point reached, so letting go does not lengthen the stroke.
        engine::Input::PointerUp(Screen(path.back()));
        world.Frame();
    }
    // A character template whose controller sits on a child with a Bezier path beside it.
    GameObject& CharacterTemplate(const std::string& name, float speed) {
        GameObject& root = world.Create(name);
        GameObject& body = world.Create("Body");
        body.transform().SetParent(&root.transform(), false);
        auto& controller = body.AddComponent<PT::TracingCharacterController>();
        controller._bezierPath = &body.AddComponent<libs::spline::BezierPathComponent>();
        controller.speed = speed;
        // Callers get the root while the controller sits one level down, which is why the tests
        // look for a spawned one with GetComponentInChildren.
        return root;
    }
};

TEST_F(PathGameTest, AStrokeSpawnsARunnerThatFillsItsLineAndLeavesWithIt) {
    GameObject& game = world.Create("Game");
    // Components on an inactive object do not wake until it is switched on, so the handler and the
    // drawer find their fields filled and the listeners attached when they do.
    game.SetActive(false);
    auto& handler = game.AddComponent<PT::PathTracingGameHandler>();
    handler.character = &CharacterTemplate("Runner", 4.0f);
    // Runners are spawned under a parent of their own. The template is not below it, so a search
    // there finds spawned copies alone.
    GameObject& runners = world.Create("Runners");
    handler.characterParent = &runners.transform();
    auto& drawer = game.AddComponent<PT::DrawingSwipeHandler>();
    drawer._lineRendererTemplate = lineTemplate;
    drawer._referenceMaterial = material;
    // Both events go into one list, so their order is checked along with their number.
    std::vector<std::string> events;
    handler.onCharacterSpawnEvent.AddListener([&] { events.push_back("spawn"); });
    handler.onCharacterEndReachedEvent.AddListener([&] { events.push_back("end"); });
    game.SetActive(true);
    world.Frame();

    // A finger held still adds no points; a press and release alone (two points) spawn nothing.
    engine::Input::PointerDown(Screen({0, 0}));
    world.Seconds(1.0f);
    EXPECT_EQ(drawer.points.size(), 1u);
    engine::Input::PointerUp(Screen({0, 0}));
    world.Frame();
    EXPECT_EQ(drawer.points.size(), 2u);
    EXPECT_TRUE(events.empty());
    engine::LineRenderer* shortLine = drawer._currentLineRenderer.get();
    ASSERT_TRUE(shortLine);

    Stroke({{-3, 0}, {-2, 0.5f}, {-1, 0}, {0, -0.5f}, {1, 0}});
    ASSERT_EQ(events, (std::vector<std::string>{"spawn"}));
    // The drawer keeps the raw points, while the line renderer holds the smoothed ones. Five raw
    // points, for example, make four segments and 4 * 8 + 1 = 33 positions, the extra one closing
    // the last segment.
    const size_t raw = drawer.points.size();
    engine::LineRenderer* line = drawer._currentLineRenderer.get();
    EXPECT_EQ(line->positionCount(), int((raw - 1) * 8 + 1));  // smoothed 8 to a segment
    // Tiling grows with the length drawn, so the pattern keeps its density: a distance of 4.5
    // gives a tiling of 9.
    EXPECT_NEAR(line->material().GetFloat("_Tiling"), drawer.totalDistance * 2, 1e-4);
    // Filling writes to the line's material. If that were the reference material itself, one
    // runner's progress would show on every line using it.
    EXPECT_NE(&line->material(), material);
    // A Ref reads as false once its object has been destroyed, so the copy can still be asked
    // about after the line is gone.
    engine::Ref<engine::Material> ownCopy(&line->material());

    auto* runner = runners.GetComponentInChildren<PT::TracingCharacterController>();
    ASSERT_TRUE(runner);
    // The four segments are about 1.118 units long each, some 4.47 together, which takes a little
    // over 1.1 s at speed 4. After 0.3 s the runner is therefore still on its way, and the 2 s
    // that follow carry it well past the end.
    world.Seconds(0.3f);
    // The fill value falls to -1 when the path is finished, so a value strictly between 0 and -1
    // means the runner is part of the way along.
    const float fill = line->material().GetFloat("_FillingValue");
    EXPECT_LT(fill, 0.0f);
    EXPECT_GT(fill, -1.0f);
    world.Seconds(2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"spawn", "end"}));
    EXPECT_NEAR(line->material().GetFloat("_FillingValue"), -1.0f, 0.01f);
    // Taken before the wait, because the plain pointer `line` must not be used once its object has
    // been destroyed.
    engine::Ref<engine::GameObject> lineObject(&line->gameObject());
    world.Seconds(1.6f);
    EXPECT_FALSE(lineObject);
    EXPECT_FALSE(ownCopy);  // the stroke's material copy went with its line
    EXPECT_FALSE(runners.GetComponentInChildren<PT::TracingCharacterController>());
    EXPECT_TRUE(shortLine);  // a short stroke's line stays
}

// Turn is called directly on a bare object, without a controller or a game. Direction, angle and
// target are its state and are carried from one call to the next, and 30 frames give the turning
// time to settle.
TEST_F(PathGameTest, LimitedRotationMirrorsLeftwardHeadingsAndKeepsThemUpright) {
    // A leftward heading gets 180 added to its angle and a negative x scale. Mirrored, the front
    // of the object points along -x, and turning that by 315 degrees gives the wanted 135. The
    // headings 45 and 270 come out unchanged, so straight down does not count as leftward.
    struct Case {
        float heading;
        float angle;
        bool mirrored;
    };
    for (const Case& c :
         std::vector<Case>{{180, 360, true}, {135, 315, true}, {45, 45, false}, {270, 270, false}}) {
        SCOPED_TRACE(c.heading);
        GameObject& object = world.Create("Runner");
        auto& path = object.AddComponent<libs::spline::BezierPathComponent>();
        const float r = c.heading * 3.14159265f / 180.0f;
        path.SetPath(libs::spline::BezierPath(
            {{0, 0, 0}, {std::cos(r) * 2, std::sin(r) * 2, 0}, {std::cos(r) * 4, std::sin(r) * 4, 0}}));
        Vector3 direction, target;
        float angle = 0.0f;
        for (int i = 0; i < 30; ++i, world.Frame())
            PT::TracingCharacterController::Turn(object.transform(), path, 1.0f,
                                                 PT::RotationType::LimitedRotation, 5.0f, {1, 1, 1},
                                                 direction, angle, target);
        EXPECT_NEAR(angle, c.angle, 0.5f);
        EXPECT_EQ(target.x < 0, c.mirrored);
        EXPECT_EQ(object.transform().localScale().x < 0, c.mirrored);
    }
    // The size of each component comes from the first vector and its sign from the second: 2 with
    // -1 gives -2, and -3 with 0 gives 3, so a zero counts as positive.
    EXPECT_EQ(PT::TracingCharacterController::GetTheAccurateVector3({2, -3, 4}, {-1, 0, 5}),
              Vector3(-2, 3, 4));
    // With both arguments zero there is no ratio to take, and the result must be the value of a
    // finished line rather than NaN.
    EXPECT_FLOAT_EQ(PT::TracingCharacterController::FillingValue(0, 0), -1.0f);
}

// The evade-and-collect scene: the drawing area covers the screen; the character's collider
// (a child of the tracing object) and the scattered objects are on "Player" and "Props", which
// the pointer raycaster leaves out, so presses reach the drawing area.
struct EvadeTest : PathGameTest {
    EC::EvadeAndCollectPathTracingGameHandler* handler = nullptr;
    EC::EvadeAndCollectTracingCharacterController* character = nullptr;
    GameObject* obstacleTemplate = nullptr;
    GameObject* pickupTemplate = nullptr;

    GameObject& Scattered(const std::string& name, bool obstacle) {
        GameObject& object = world.Create(name);
        object.layer = 10;
        object.transform().SetPosition({100, 100, 0});  // templates wait off screen
        object.AddComponent<engine::CircleCollider2D>().SetRadius(0.4f);
        if (obstacle) object.AddComponent<EC::PathTracingObstacle>();
        return object;
    }
    // Each test calls this first, since the handler and character pointers are null until then.
    // Passing 0 for a kind leaves it out of the level.
    void Build(int obstacles, int pickups) {
        obstacleTemplate = &Scattered("Rock", true);
        pickupTemplate = &Scattered("Berry", false);
        GameObject& tracing = world.Create("Tracing");
        GameObject& body = world.Create("Bunny");
        body.layer = 11;
        body.transform().SetParent(&tracing.transform(), false);
        body.AddComponent<engine::CircleCollider2D>().SetRadius(0.5f);
        character = &body.AddComponent<EC::EvadeAndCollectTracingCharacterController>();
        GameObject& pathObject = world.Create("Path");
        // The path's object is never switched on here. The controller reaches the component
        // through its pointer.
        pathObject.SetActive(false);
        character->_bezierPath = &pathObject.AddComponent<libs::spline::BezierPathComponent>();
        character->speed = 5.0f;
        GameObject& flash = world.Create("Flash");
        auto& flashTween = flash.AddComponent<engine::tween::TweenAnimation>();
        flashTween.id = "TracingRedFlash";
        flashTween.animationType = engine::tween::TweenAnimationType::LocalMove;
        flashTween.endValueV3 = {0, 1, 0};
        flashTween.duration = 0.3f;
        // Keeps the tween after it has finished, so the same flash can be played again for a later
        // hit.
        flashTween.autoKill = false;

        GameObject& game = world.Create("Game");
        game.SetActive(false);
        // Drawing area on "Ignore Raycast": presses reach it, the scattering's overlap tests skip it.
        game.layer = engine::LayerMask::NameToLayer("Ignore Raycast");
        // At 100 pixels per unit, 10 x 10 units is the whole visible area.
        game.AddComponent<engine::BoxCollider2D>().SetSize({10, 10});
        auto& drawer = game.AddComponent<EC::EvadeAndCollectDrawSwipeHandler>();
        drawer._lineRendererTemplate = lineTemplate;
        drawer._referenceMaterial = material;
        handler = &game.AddComponent<EC::EvadeAndCollectPathTracingGameHandler>();
        handler->tracingObject = &tracing;
        handler->obstacleTemplates.emplace_back(obstacleTemplate);
        handler->pickupTemplates.emplace_back(pickupTemplate);
        handler->maxObstaclesToSpawn = obstacles;
        handler->maxPickupsToSpawn = pickups;
        handler->screenFlashObject = &flash;
        game.SetActive(true);
        // Gives the components frames to start and the handler time to scatter its copies before a
        // test looks at them.
        world.Frame(2);
    }
    std::vector<GameObject*> ScatteredCopies() {
        std::vector<GameObject*> out;
        // Copies are children of the handler, whereas the templates have no parent and so are not
        // counted.
        for (engine::Transform* child : handler->transform().children()) out.push_back(&child->gameObject());
        return out;
    }
};

TEST_F(EvadeTest, TheLevelIsScatteredClearOfEveryColliderAndACrowdedScreenIsBounded) {
    Build(5, 5);
    const std::vector<GameObject*> copies = ScatteredCopies();
    ASSERT_EQ(copies.size(), 10u);
    for (size_t i = 0; i < copies.size(); ++i) {
        const Vector3 p = copies[i]->transform().position();
        EXPECT_GE(p.x, -5.0f);
        EXPECT_LE(p.x, 5.0f);
        // Comparing each copy with the earlier ones alone covers each pair once, 45 pairs for 10
        // copies.
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(Vector3::Distance(p, copies[j]->transform().position()), 2.0f) << i << " and " << j;
    }
    // The screen is full of the drawing area's own collider in the next build: nothing fits.
    world.ClearLog();
    handler->maxObstaclesToSpawn = 2;
    handler->maxPickupsToSpawn = 0;
    // Obstacles are still asked for but there is nothing left to copy. The handler has to report
    // that in the log.
    handler->obstacleTemplates.clear();
    handler->InitializeGame();
    EXPECT_TRUE(world.LogContains("2 obstacles asked for but no templates"));
}

TEST_F(EvadeTest, StrokesFromTheCharacterRunItAndHitsFlashAndRestoreItsSize) {
    Build(0, 0);
    int ends = 0;
    handler->onCharacterEndReachedEvent.AddListener([&] { ++ends; });

    Stroke({{1.2f + 0.5f, 0}, {2.5f, 0}, {3.5f, 0}});  // starts 1.2 units off the collider's edge
    EXPECT_FALSE(character->isInitialized);

    for (int stroke = 0; stroke < 3; ++stroke) {
        // Read anew for each stroke, because a stroke must begin at the character and the last run
        // has moved it.
        const Vector2 from{character->transform().position().x, character->transform().position().y};
        // The strokes alternate, so x goes from 0 to -3, back to 0 and to -3 again, which is where
        // the check after the loop expects it.
        const float way = stroke % 2 == 0 ? -1.0f : 1.0f;
        Stroke({from, from + Vector2(way, 0.2f), from + Vector2(2 * way, 0), from + Vector2(3 * way, -0.2f)});
        EXPECT_TRUE(character->isInitialized);
        // Each path is about 3.06 units long and takes some 0.6 s at speed 5, so 1.5 s is enough
        // to finish it before the next stroke.
        world.Seconds(1.5f);
    }
    EXPECT_EQ(ends, 3);  // once per finished path, however many strokes connected it
    EXPECT_NEAR(character->transform().position().x, -3.0f, 0.3f);

    // Heading left it runs mirrored; a hit keeps the mirror and restores the size.
    const Vector2 from{character->transform().position().x, character->transform().position().y};
    Stroke({from, from + Vector2(-1, 0), from + Vector2(-2, 0), from + Vector2(-3, 0)});
    character->rotationType = EC::RotationType::LimitedRotation;
    // The path is 3 units long and needs 0.6 s, so the character is still running when the hit
    // comes.
    world.Seconds(0.2f);
    // Half size and mirrored, so the restoring has something to correct: x must go from -0.5 to -1
    // and not to 1.
    character->transform().SetLocalScale({-0.5f, 0.5f, 1});
    character->onInCorrectPickup.Invoke();
    EXPECT_FLOAT_EQ(character->transform().localScale().x, -1.0f);
    EXPECT_FLOAT_EQ(character->transform().localScale().y, 1.0f);
    EXPECT_TRUE(handler->_tweenAnimation->tween().IsPlaying());
}

TEST_F(EvadeTest, AnObstacleHitRaisesTheCharactersIncorrectPickup) {
    Build(1, 0);
    int hits = 0;
    character->onInCorrectPickup.AddListener([&] { ++hits; });
    const std::vector<GameObject*> copies = ScatteredCopies();
    ASSERT_EQ(copies.size(), 1u);
    // The hit is raised by hand on the spawned copy, so the link from obstacle to character is
    // tested without making the two collide.
    copies[0]->GetComponent<EC::PathTracingObstacle>()->InvokeHit();
    EXPECT_EQ(hits, 1);
}

}  // namespace
