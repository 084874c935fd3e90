/*
 * Tests what colliders are made of and where they end up: shapes under mirrored and rotated
 * transforms, outlines traced from pixels, default sizes, distances, materials and fields loaded
 * from scene data. Geometry tests change a transform or a setting and query the collider at once,
 * without running a frame. Loading tests parse JSON, build objects into the active scene and,
 * where they inspect the components, wake the trees first. The default size provider, the data
 * root and gravity are static settings that outlast the statement that sets them.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/WheelJoint2D.h"
#include "tests/engine/physics2d/Physics2DFixture.h"

using engine::Collider2D;
using engine::Physics2D;
using engine::Vector2;
using engine::Vector3;
using physics2d_test::Body;
using physics2d_test::Physics2DTest;

TEST_F(Physics2DTest, NegativeScaleMirrorsEveryShapeKind) {
    struct Case {
        const char* what;
        Vector3 scale;
        Vector2 occupied;  // where the part right of the origin ends up
        Vector2 vacated;
    };
    // The three shapes lie around x = 1.5 on the x axis, so a scale of -1 puts them at -1.5 and a
    // scale of -2 at -3. The y mirror leaves them in place, which is why the flag is tested as
    // well.
    const std::vector<Case> cases = {
        {"x mirrored", {-1, 1, 1}, {-1.5f, 0}, {1.5f, 0}},
        {"y mirrored (on-axis shapes stay)", {1, -1, 1}, {1.5f, 0}, {-1.5f, 0}},
        {"both mirrored, twice as big", {-2, -2, 1}, {-3, 0}, {3, 0}},
    };
    for (const Case& c : cases) {
        // A polygon, a box and a circle right of their objects' origins, and an asymmetric
        // "flag" whose tip shows the y mirror.
        auto& polygon = world.Create("polygon").AddComponent<engine::PolygonCollider2D>();
        // One negative axis reverses the winding of these points and two restore it, so the cases
        // exercise both orders.
        polygon.SetPath(0, {{1, -0.5f}, {2, 0}, {1, 0.5f}});
        auto& box = world.Create("box").AddComponent<engine::BoxCollider2D>();
        box.SetSize({1, 1});
        box.SetOffset({1.5f, 0});
        auto& circle = world.Create("circle").AddComponent<engine::CircleCollider2D>();
        circle.SetRadius(0.4f);
        circle.SetOffset({1.5f, 0});
        auto& flag = world.Create("flag").AddComponent<engine::PolygonCollider2D>();
        // This triangle lies wholly above the x axis, so flipping y moves it to where it was not
        // before.
        flag.SetPath(0, {{0, 0}, {1, 0.5f}, {0, 1}});
        for (Collider2D* collider : std::vector<Collider2D*>{&polygon, &box, &circle}) {
            // No frame runs before the query, so OverlapPoint itself has to take the new scale
            // into account.
            collider->transform().SetLocalScale(c.scale);
            EXPECT_TRUE(collider->OverlapPoint(c.occupied)) << c.what << ": " << collider->gameObject().name;
            EXPECT_FALSE(collider->OverlapPoint(c.vacated)) << c.what << ": " << collider->gameObject().name;
        }
        flag.transform().SetLocalScale(c.scale);
        // The probe is scaled like the shape: with y mirrored, (0.2, 0.5) becomes (0.2, -0.5). The
        // next check uses the opposite y, which a flag that failed to flip would still cover.
        EXPECT_TRUE(flag.OverlapPoint({0.2f * c.scale.x, 0.5f * c.scale.y})) << c.what << ": flag";
        EXPECT_FALSE(flag.OverlapPoint({0.2f * c.scale.x, -0.5f * c.scale.y})) << c.what << ": flag";
        for (Collider2D* collider : std::vector<Collider2D*>{&polygon, &box, &circle, &flag}) {
            engine::Object::DestroyImmediate(&collider->gameObject());
        }
    }
    // A mirrored parent mirrors its child's collider too.
    auto& parent = Object("parent", {0, 0});
    parent.transform().SetLocalScale({-1, 1, 1});
    auto& child = Object("child", {0, 0});
    child.transform().SetParent(&parent.transform(), false);
    auto& box = child.AddComponent<engine::BoxCollider2D>();
    box.SetOffset({1.5f, 0});
    // The child's own scale is untouched, so the mirroring can come from the parent alone.
    EXPECT_TRUE(box.OverlapPoint({-1.5f, 0}));
    EXPECT_FALSE(box.OverlapPoint({1.5f, 0}));
}

TEST_F(Physics2DTest, BoundsAreExactInWorldSpaceAndEmptyWhileDisabled) {
    auto& box = Box("box", {3, 4}, {2, 1});
    box.transform().SetLocalScale({2, 1, 1});
    box.transform().SetEulerAngles({0, 0, 90});
    engine::Bounds bounds = box.bounds();
    // Scale applies before rotation: 2 x 1 becomes 4 x 1, and a quarter turn makes it 1 wide and 4
    // tall, hence extents of 0.5 and 2.
    EXPECT_NEAR(bounds.center.x, 3, 1e-4f);
    EXPECT_NEAR(bounds.center.y, 4, 1e-4f);
    EXPECT_NEAR(bounds.extents.x, 0.5f, 1e-4f) << "no solver skin in the reported bounds";
    EXPECT_NEAR(bounds.extents.y, 2.0f, 1e-4f);

    auto& circle = Circle("circle", {-1, 0}, 0.5f);
    circle.SetOffset({0, 1});
    // The offset moves the centre to (-1, 1), so the radius of 0.5 puts the bottom at 0.5 and the
    // right edge at -0.5.
    EXPECT_NEAR(circle.bounds().min().y, 0.5f, 1e-4f);
    EXPECT_NEAR(circle.bounds().max().x, -0.5f, 1e-4f);

    box.SetEnabled(false);
    // A disabled collider reports an empty box at the origin, not its last place, so callers must
    // not take the centre for its position.
    EXPECT_EQ(box.bounds().size(), Vector3::zero);
    EXPECT_EQ(box.bounds().center, Vector3::zero);
}

TEST_F(Physics2DTest, AlphaOutlinesBecomePathsThatMatchTheOpaquePixels) {
    // A 10 x 10 sprite at 10 px per unit, pivot at the centre: an L of width 3 and a separate
    // 2 x 2 block in the far corner.
    auto opaque = [](int x, int y) { return x < 3 || y < 3 || (x >= 7 && x < 9 && y >= 7 && y < 9); };
    auto& polygon = world.Create("sprite").AddComponent<engine::PolygonCollider2D>();
    polygon.SetPathsFromAlpha(10, 10, [&](int x, int y) { return opaque(x, y) ? 1.0f : 0.0f; }, 10.0f,
                              {0.5f, 0.5f});
    EXPECT_EQ(polygon.pathCount(), 2);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Converts a pixel's centre to local units: pixel 0 gives 0.05 - 0.5 = -0.45. Centres
            // stay clear of the outline, where inside and outside would be a matter of rounding.
            Vector2 centre((x + 0.5f) / 10.0f - 0.5f, (y + 0.5f) / 10.0f - 0.5f);
            EXPECT_EQ(polygon.OverlapPoint(centre), opaque(x, y)) << "pixel " << x << ", " << y;
        }
    }

    // Pixels that touch only at a corner are separate regions.
    polygon.SetPathsFromAlpha(2, 2, [](int x, int y) { return x == y ? 1.0f : 0.0f; }, 1.0f, {0, 0});
    // The call replaced the earlier outline. A single path through both pixels would touch itself
    // at the shared corner.
    EXPECT_EQ(polygon.pathCount(), 2);

    // An alpha of 0.2 is below the opaque threshold, so nothing is left to trace. The two paths of
    // the previous call must go too, not linger as stale shapes.
    polygon.SetPathsFromAlpha(4, 4, [](int, int) { return 0.2f; }, 100.0f, {0.5f, 0.5f});
    EXPECT_EQ(polygon.pathCount(), 0);
    EXPECT_TRUE(world.LogContains("no opaque pixel"));
    EXPECT_EQ(polygon.shapeCount(), 0);
}

TEST_F(Physics2DTest, RunTimeCollidersTakeTheSizeOfTheObjectsSprite) {
    // No provider: a unit square.
    auto& plain = world.Create("plain").AddComponent<engine::BoxCollider2D>();
    EXPECT_EQ(plain.size(), Vector2(1, 1));

    // The provider is static and applies to every collider created while it is set. Returning
    // nullopt falls back to the unit square.
    Collider2D::defaultSizeProvider = [](const engine::GameObject& object) -> std::optional<engine::Rect> {
        if (object.name == "no sprite") return std::nullopt;
        return engine::Rect(-1, 0, 2, 3);  // a sprite pivoted at its bottom centre
    };
    auto& box = world.Create("sprite").AddComponent<engine::BoxCollider2D>();
    // The rectangle starts at (-1, 0) and measures 2 x 3. Its size becomes the box's size and its
    // centre, (-1 + 1, 0 + 1.5), the offset.
    EXPECT_EQ(box.size(), Vector2(2, 3));
    EXPECT_EQ(box.offset(), Vector2(0, 1.5f));
    // The circle takes half of the longer side, 3 / 2 = 1.5; half of the width would be 1.
    EXPECT_NEAR(world.Create("round").AddComponent<engine::CircleCollider2D>().radius(), 1.5f, 1e-6f);
    EXPECT_EQ(world.Create("no sprite").AddComponent<engine::BoxCollider2D>().size(), Vector2(1, 1));

    // Scene data that sets a size keeps it.
    std::string error;
    std::vector<engine::GameObject*> roots;
    // The provider is still installed, so a collider that ignored its data would come out as 2 x 3
    // and not 4 x 5.
    bool ok = engine::data::SceneLoader::BuildScene(
        engine::SceneManager::GetActiveScene(),
        nlohmann::json::parse(R"({"objects": [{"name": "data", "components": [
            {"type": "engine.BoxCollider2D", "fields": {"size": [4, 5], "isTrigger": true}}]}]})"),
        "test.scene", error, roots);
    ASSERT_TRUE(ok) << error;
    // The roots are woken after the whole scene is built, so default sizing during waking must not
    // overwrite loaded fields.
    for (auto* root : roots) engine::Runtime::Get().WakeTree(*root);
    auto* fromData = engine::GameObject::Find("data")->GetComponent<engine::BoxCollider2D>();
    // Cleared as soon as the last collider that should see it exists, because a static provider
    // would go on sizing later ones.
    Collider2D::defaultSizeProvider = nullptr;
    EXPECT_EQ(fromData->size(), Vector2(4, 5));
    EXPECT_TRUE(fromData->isTrigger());
}

TEST_F(Physics2DTest, SceneDataSetsBodiesJointsAndTheirRecords) {
    std::string error;
    std::vector<engine::GameObject*> roots;
    // The car refers to the wheel, which comes later in the list, so references can be resolved
    // only once the objects exist. Enumerations are given here by member name.
    bool ok = engine::data::SceneLoader::BuildScene(engine::SceneManager::GetActiveScene(),
                                                    nlohmann::json::parse(R"({
        "objects": [
          {"name": "car", "id": "car", "components": [
            {"type": "engine.Rigidbody2D", "fields": {"bodyType": "Kinematic", "mass": 3, "gravityScale": 0.5,
                                                       "constraints": "FreezeRotation"}},
            {"type": "engine.CapsuleCollider2D", "fields": {"size": [1, 2], "direction": "Horizontal"}},
            {"type": "engine.WheelJoint2D", "fields": {"connectedBody": {"ref": "wheel"},
                "motor": {"motorSpeed": -90, "maxMotorTorque": 50}, "useMotor": false,
                "suspension": {"frequency": 4, "dampingRatio": 0.5, "angle": 80}}}]},
          {"name": "wheel", "id": "wheel", "components": [{"type": "engine.Rigidbody2D"},
                                             {"type": "engine.CircleCollider2D", "fields": {"radius": 0.3}}]}
        ]})"),
                                                    "test.scene", error, roots);
    ASSERT_TRUE(ok) << error;
    for (auto* root : roots) engine::Runtime::Get().WakeTree(*root);
    auto& car = *engine::GameObject::Find("car");
    auto* rb = car.GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(car.GetComponent<engine::CapsuleCollider2D>()->direction(),
              engine::CapsuleDirection2D::Horizontal);
    auto* joint = car.GetComponent<engine::WheelJoint2D>();
    // The data names an object id, but the field holds a body, so the loader has to look up the
    // Rigidbody2D on that object.
    EXPECT_EQ(joint->connectedBody().get(),
              engine::GameObject::Find("wheel")->GetComponent<engine::Rigidbody2D>());
    EXPECT_EQ(joint->motor().motorSpeed, -90.0f);
    EXPECT_EQ(joint->motor().maxMotorTorque, 50.0f);
    // Setting a motor turns it on, so the loaded flag must take effect after the motor does.
    EXPECT_FALSE(joint->useMotor()) << "the data's flag wins over the motor's implied on";
    EXPECT_EQ(joint->suspension().angle, 80.0f);
}

TEST_F(Physics2DTest, DistanceMeasuresGapsAndPenetration) {
    auto& a = Box("a", {0, 0}, {1, 1});
    auto& b = Box("b", {2, 0}, {1, 1});
    auto& c = Circle("c", {0.9f, 0}, 0.5f);
    engine::ColliderDistance2D gap = a.Distance(b);
    // The assertion comes first because the other fields carry no meaning when the result is
    // invalid.
    ASSERT_TRUE(gap.isValid);
    EXPECT_FALSE(gap.isOverlapped);
    // Box a ends at 0.5 and box b starts at 1.5, leaving a gap of 1. The normal points from the
    // first collider to the second.
    EXPECT_NEAR(gap.distance, 1.0f, 1e-4f);
    EXPECT_NEAR(gap.normal.x, 1.0f, 1e-4f);

    engine::ColliderDistance2D overlap = Physics2D::Distance(a, c);
    EXPECT_TRUE(overlap.isOverlapped);
    // The circle starts at 0.9 - 0.5 = 0.4 and the box ends at 0.5, so the depth of 0.1 comes back
    // as a negative distance. The normal keeps its direction.
    EXPECT_NEAR(overlap.distance, -0.1f, 1e-3f) << "the circle reaches 0.1 into the box";
    EXPECT_NEAR(overlap.normal.x, 1.0f, 1e-3f);

    c.SetEnabled(false);
    // A disabled collider has no shape to measure, and isValid is what tells that apart from a
    // distance of zero.
    EXPECT_FALSE(a.Distance(c).isValid);
}

TEST_F(Physics2DTest, MaterialFilesSetFrictionAndBouncinessAndBadOnesAreRefused) {
    namespace fs = std::filesystem;
    auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(fs::path(world.persistentPath()) / name) << text;
    };
    // Of the next two files, one has a value of the wrong type and the other is cut off inside its
    // JSON. A third name in the loop below has no file at all, which makes three separate ways to
    // fail.
    write("bouncy.physicsMaterial2D", R"({"friction": 0.1, "bounciness": 1})");
    write("broken.physicsMaterial2D", R"({"friction": "slippery"})");
    write("truncated.physicsMaterial2D", R"({"friction": 0.)");
    engine::data::AssetLoaders::SetDataRoot(world.persistentPath());
    std::string error;
    auto asset = engine::data::AssetLoaders::Load("bouncy.physicsMaterial2D",
                                                  typeid(engine::PhysicsMaterial2D), error);
    // Stops the test here on failure, since the asset is dereferenced further down.
    ASSERT_TRUE(asset) << error;
    for (const char* bad :
         {"broken.physicsMaterial2D", "truncated.physicsMaterial2D", "missing.physicsMaterial2D"}) {
        // Starts each attempt with an empty message, so the text checked below belongs to this
        // file.
        error.clear();
        EXPECT_FALSE(engine::data::AssetLoaders::Load(bad, typeid(engine::PhysicsMaterial2D), error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << "the error names the file: " << error;
    }

    // A ball on the bouncy material comes back up; the body's material serves colliders without one.
    Physics2D::gravity = Vector2(0, -10);
    auto& material = dynamic_cast<engine::PhysicsMaterial2D&>(*asset);
    auto& ground = Box("ground", {0, 0}, {10, 1});
    auto& ball = Circle("ball", {0, 2}, 0.25f, Body::Dynamic);
    // The material goes on the body and the ball's collider has none of its own, so its bounciness
    // has to come from the body. The ground has neither and reports the default friction.
    ball.attachedRigidbody()->SetSharedMaterial(&material);
    EXPECT_EQ(ball.bounciness(), 1.0f);
    EXPECT_EQ(ground.friction(), engine::PhysicsMaterial2D::DEFAULT_FRICTION);
    float lowest = 2;
    bool rose = false;
    for (int i = 0; i < 100 && !rose; ++i) {
        world.Frame();
        float y = ball.transform().position().y;
        // The ball would rest at 0.5 + 0.25 = 0.75, so a low below 0.9 means it has reached the
        // ground, and 0.5 above that low means it came back up. The test precedes the update of
        // lowest, so it compares with earlier frames.
        rose = lowest < 0.9f && y > lowest + 0.5f;
        lowest = std::min(lowest, y);
    }
    EXPECT_TRUE(rose) << "bounced back up";
}

TEST_F(Physics2DTest, FlagEnumerationsTakeUnionsOfTheirMembersAndNothingElse) {
    struct Case {
        const char* fields;
        bool loads;
    };
    // Flags may be combined, so 5 = 1 | 4 and 7 = 1 | 2 | 4 load, while 8 sets a bit that belongs
    // to no member. For bodyType, 3 would be 1 | 2, a union that a plain enumeration refuses.
    const Case cases[] = {
        {R"("constraints": 5)", true},  // FreezePositionX | FreezeRotation
        {R"("constraints": 7)", true},
        {R"("constraints": 8)", false},  // no such flag
        {R"("bodyType": 2)", true},
        {R"("bodyType": 3)", false},  // a plain enumeration takes only its members
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        std::string error;
        std::vector<engine::GameObject*> roots;
        // The root here is a bare array of objects, not an object with an "objects" key; the
        // loader takes both forms.
        const std::string text =
            std::string(R"([{"name": "body", "components": [{"type": "engine.Rigidbody2D", "fields": {)") +
            c.fields + "}}]}]";
        const bool ok = engine::data::SceneLoader::BuildScene(
            engine::SceneManager::GetActiveScene(), nlohmann::json::parse(text), "flags.scene", error, roots);
        EXPECT_EQ(ok, c.loads) << error;
        if (!c.loads) {
            // The message has to lead from scene file to object, component and field, so that a
            // bad value can be found in the data.
            EXPECT_NE(error.find("flags.scene: body: engine.Rigidbody2D: field"), std::string::npos) << error;
        }
    }
}
