/*
 * Cuts simple meshes with a blade in a simulated world and checks the pieces, their colliders and
 * bodies, and the events raised. A chop is requested through the controller, stays pending for
 * some frames and takes effect only if the hold still counts when it lands. The cut item itself
 * becomes the left piece and a new object becomes the right one. CutAndNotify is a second route
 * that runs as a routine over several frames and raises no cut event. Tests must therefore run
 * frames between a request and its checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene3d/cutting/Blade.h"
#include "app/scene3d/cutting/Items.h"
#include "app/scene3d/cutting/MeshExtensions.h"
#include "engine/base/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/World.h"

namespace {

using CuttingGame::Blade;
using CuttingGame::BladeController;
using engine::Vector3;

// A unit box item three units in front of a blade that looks along +z and cuts along x.
struct Chop {
    engine::testing::World world;
    // Kept as a member because the mesh filter is handed only a raw pointer to it.
    std::shared_ptr<engine::Mesh> mesh;
    engine::Material skin, inside;
    engine::GameObject* item;
    Blade* blade;
    BladeController* controller;
    int cuts = 0;

    // The hook beforeStart runs after the parts are wired but before the first frame, for settings
    // that the blade reads when it starts. Passing itemMesh replaces the box, while the item keeps
    // its box collider as the target.
    explicit Chop(std::function<void(Blade&)> beforeStart = {}, std::shared_ptr<engine::Mesh> itemMesh = {}) {
        CuttingGame::Objects::MeshMaker box;
        const Vector3 faces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (Vector3 n : faces) {
            // The up vector must not be parallel to the normal or the cross product would be zero,
            // so the top and bottom faces use z instead of y.
            Vector3 up = std::fabs(n.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
            Vector3 side = Vector3::Cross(up, n);
            Vector3 c = n * 0.5f;
            Vector3 p[4] = {c - side * 0.5f - up * 0.5f, c - side * 0.5f + up * 0.5f,
                            c + side * 0.5f + up * 0.5f, c + side * 0.5f - up * 0.5f};
            // Each face gets four vertices of its own, 24 in all, because neighbouring faces need
            // different normals at a shared corner.
            int first = int(box.Vertices.size());
            for (int i = 0; i < 4; ++i)
                box.AddValues(p[i], {float(i / 2), float(i % 2)}, n, {side.x, side.y, side.z, 1});
            // The winding depends on the sign of the cross product, so it is tested once for each
            // face. If the first triangle faces inwards, the last two indexes of both triangles
            // are swapped.
            bool facing = CuttingGame::Extensions::MeshExtensions::TriangleNormalCheck(p[0], p[1], p[2], n);
            box.AddTriangle(first, facing ? first + 1 : first + 2, facing ? first + 2 : first + 1, 0);
            box.AddTriangle(first, facing ? first + 2 : first + 3, facing ? first + 3 : first + 2, 0);
        }
        mesh = itemMesh ? itemMesh : box.GetMesh();
        item = &world.Create("Item");
        item->transform().SetPosition({0, 0, 3});
        item->AddComponent<engine::MeshFilter>().SetSharedMesh(mesh.get());
        item->AddComponent<engine::MeshRenderer>().SetSharedMaterials({&skin});
        item->AddComponent<engine::BoxCollider>();
        auto& bladeObject = world.Create("Blade");
        controller = &bladeObject.AddComponent<BladeController>();
        blade = &bladeObject.AddComponent<Blade>();
        // Blade and controller refer to each other, and both links have to be set before the first
        // frame starts them.
        blade->_bladeController = engine::Ref<BladeController>(controller);
        controller->_blade = engine::Ref<Blade>(blade);
        // The listener captures this, so a Chop must stay where it was constructed and not be
        // copied or moved.
        blade->OnItemCut.AddListener([this] { ++cuts; });
        if (beforeStart) beforeStart(*blade);
        // Lets the components start and the blade's start-up chop run out before a test begins.
        // Otherwise that chop could still be pending when the test asks for its own.
        world.Frame(5);
    }
};

TEST(Blade, a_held_chop_cuts_the_item_in_two_and_a_second_request_while_pending_is_dropped) {
    Chop c;
    EXPECT_EQ(c.cuts, 0) << "the start-up chop finds no finger held";
    // Set directly to stand in for a finger, so the test does not depend on input events.
    c.controller->_isHolding = true;
    c.blade->SetCapMaterieal(&c.inside);
    c.controller->Cut();
    EXPECT_TRUE(c.blade->_invoke);
    // Requested while _invoke is still true. If it were queued, the ten frames below could produce
    // a second cut.
    c.controller->Cut();
    c.world.Frame(10);
    EXPECT_FALSE(c.blade->_invoke);
    EXPECT_EQ(c.cuts, 1);
    EXPECT_EQ(c.item->name, "LeftSide");
    auto materials = c.item->GetComponent<engine::MeshRenderer>()->sharedMaterials();
    EXPECT_EQ(materials, (std::vector<engine::Material*>{&c.skin, &c.inside}))
        << "a new cap material is appended";
    EXPECT_NE(c.item->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(c.item->GetComponent<engine::BoxCollider>(), nullptr);
    // Submeshes and materials must match in number: index 0 is the skin and index 1 the cap.
    EXPECT_EQ(c.item->GetComponent<engine::MeshFilter>()->sharedMesh()->subMeshCount(), 2);
}

TEST(Blade, a_cap_material_already_on_the_item_reuses_its_submesh) {
    Chop c;
    c.controller->_isHolding = true;
    c.blade->SetCapMaterieal(&c.skin);
    c.controller->Cut();
    c.world.Frame(10);
    EXPECT_EQ(c.cuts, 1);
    EXPECT_EQ(c.item->GetComponent<engine::MeshRenderer>()->sharedMaterials().size(), 1u);
    // With the skin as cap material the cut faces join submesh 0, so neither the material list nor
    // the submesh count grows.
    EXPECT_EQ(c.item->GetComponent<engine::MeshFilter>()->sharedMesh()->subMeshCount(), 1);
}

TEST(Blade, nothing_is_cut_without_a_held_finger_and_a_non_sliceable_item_reacts_once) {
    Chop c;
    c.controller->Cut();
    c.world.Frame(10);
    EXPECT_EQ(c.cuts, 0);
    EXPECT_EQ(c.item->name, "Item");

    auto& bad = c.item->AddComponent<CuttingGame::NonSliceableItem>();
    // One counter follows the blade's event and the other the item's own event. Two complete chops
    // must raise each of them just once.
    int hits = 0, own = 0;
    c.blade->OnNonSlicibleItemCut.AddListener([&hits] { ++hits; });
    bad.OnCut.AddListener([&own] { ++own; });
    c.controller->_isHolding = true;
    for (int i = 0; i < 2; ++i) {
        c.controller->Cut();
        c.world.Frame(10);
    }
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(c.cuts, 0);
}

TEST(Blade, a_long_hold_needs_more_than_four_tenths_of_a_second) {
    BladeController controller;
    controller._isHolding = true;
    // The controller is used without a world, so the test sets the global clock by hand and has to
    // restore it for the tests that follow.
    float saved = engine::Time::time;
    engine::Time::time = 1.4f;
    controller._holdStartTime = 1.0f;
    // The limit itself does not count: 1.4 - 1.0 is 0.4 and still a short hold, while 0.5 seconds
    // is a long one.
    EXPECT_FALSE(controller.LongHold());
    engine::Time::time = 1.5f;
    EXPECT_TRUE(controller.LongHold());
    controller._isHolding = false;
    EXPECT_FALSE(controller.LongHold());
    engine::Time::time = saved;
}

TEST(Blade, a_lifted_finger_holds_for_the_grace_so_a_chop_in_flight_lands) {
    Chop c;
    int starts = 0;
    c.controller->OnCuttingStart.AddListener([&starts] { ++starts; });
    engine::Input::PointerDown({640, 360});
    c.world.Frame();
    EXPECT_TRUE(c.controller->IsHold());
    EXPECT_EQ(starts, 1);
    c.controller->Cut();
    // The finger is lifted while the chop is still pending. The chop lands only because the hold
    // outlasts the lift by the grace time.
    engine::Input::PointerUp({640, 360});
    c.world.Frame();
    EXPECT_TRUE(c.controller->IsHold()) << "holding ends 0.05 s after the lift";
    c.world.Seconds(0.1f);
    EXPECT_FALSE(c.controller->IsHold());
    EXPECT_EQ(c.cuts, 1);
    // Input state is global and would otherwise leak into the next test.
    engine::Input::Reset();
}

// `far` triangles wholly on the right of the plane x = 0 plus one split triangle whose lone
// corner is on the right: the right piece holds far + 1 triangles, the left two and no cap.
std::shared_ptr<engine::Mesh> RightHeavyMesh(int far) {
    CuttingGame::Objects::MeshMaker maker;
    // Every triangle gets three vertices of its own, so none share an index and the index count is
    // three times the triangle count.
    auto add = [&maker](Vector3 a, Vector3 b, Vector3 c) {
        int first = int(maker.Vertices.size());
        for (Vector3 p : {a, b, c}) maker.AddValues(p, {p.x, p.y}, {0, 0, -1}, {1, 0, 0, 1});
        maker.AddTriangle(first, first + 1, first + 2, 0);
    };
    for (int i = 0; i < far; ++i) {
        // The slivers are spread over y from -0.4 to just under 0.4. With 700 of them the spacing
        // is about 0.00114, more than their height of 0.001, so they do not overlap.
        float y = -0.4f + 0.8f * float(i) / float(far);
        add({0.1f, y, 0}, {0.1f, y + 0.001f, 0}, {0.4f, y, 0});
    }
    // The plane cuts the two edges that leave the corner at x = 0.3, giving one triangle on the
    // right and a four-sided rest on the left, which takes two.
    add({0.3f, 0, 0}, {-0.3f, 0.2f, 0}, {-0.3f, -0.2f, 0});
    return maker.GetMesh();
}

TEST(Blade, the_right_piece_is_convex_with_a_body_up_to_2102_indices) {
    struct Case {
        int far;
        size_t indices;
        bool convex;
    } cases[] = {{699, 2100, true}, {700, 2103, false}};
    // The right piece has far + 1 triangles: 700 * 3 = 2100 indices and 701 * 3 = 2103. Counts
    // come in threes, so these are the nearest values on either side of the limit.
    for (const Case& k : cases) {
        Chop c({}, RightHeavyMesh(k.far));
        c.controller->_isHolding = true;
        c.blade->SetCapMaterieal(&c.inside);
        c.controller->Cut();
        c.world.Frame(10);
        ASSERT_EQ(c.cuts, 1) << k.far;
        engine::GameObject* right = engine::GameObject::Find("RightSide");
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(right->GetComponent<engine::MeshFilter>()->sharedMesh()->triangles().size(), k.indices);
        EXPECT_EQ(right->GetComponent<engine::MeshCollider>()->convex(), k.convex) << k.far;
        EXPECT_EQ(right->GetComponent<engine::Rigidbody>() != nullptr, k.convex) << k.far;
        // The left piece gets a body in both cases, as the limit is checked here for the right
        // piece alone.
        EXPECT_NE(c.item->GetComponent<engine::Rigidbody>(), nullptr);
    }
}

TEST(Blade, a_sliceable_tag_raises_its_event_and_a_repeated_tag_fails_the_start) {
    int specials = 0;
    // The tag events are filled in through the hook because the blade reads the list when it
    // starts; adding them after construction would be too late.
    Chop c([&specials](Blade& blade) {
        blade._specialItemsEventsSetup.resize(1);
        blade._specialItemsEventsSetup[0].Tag = "gift";
        blade._specialItemsEventsSetup[0].Event.AddListener([&specials] { ++specials; });
    });
    auto& item = c.item->AddComponent<CuttingGame::SliceableItem>();
    item._tag = "gift";
    // No cap material is set on the blade in this test, so the one found after the cut can only
    // have come from the item.
    item._insideMaterial = engine::Ref<engine::Material>(&c.inside);
    c.controller->_isHolding = true;
    c.controller->Cut();
    c.world.Frame(10);
    EXPECT_EQ(specials, 1);
    EXPECT_EQ(c.blade->CapMaterial.get(), &c.inside) << "the item's inside material caps the cut";

    // A repeated tag is noticed at start, within the constructor's frames, so the log can be
    // checked without any chop.
    Chop twice([](Blade& blade) {
        blade._nonSlicibleEventsSetup.resize(2);
        blade._nonSlicibleEventsSetup[0].Tag = blade._nonSlicibleEventsSetup[1].Tag = "bomb";
    });
    EXPECT_TRUE(twice.world.LogContains("\"bomb\" is listed twice"));
}

TEST(Blade, cut_and_notify_shows_pieces_later_and_leaves_a_destroyed_target_alone) {
    Chop c;
    c.blade->SetCapMaterieal(&c.inside);
    c.blade->StartRoutine(c.blade->CutAndNotify(engine::Ref<engine::GameObject>(c.item), {}));
    EXPECT_EQ(c.item->name, "Item");
    // The number of frames the routine needs is not fixed, so the loop waits for the rename and
    // gives up after 300.
    for (int i = 0; i < 300 && c.item->name == "Item"; ++i) c.world.Frame();
    EXPECT_EQ(c.item->name, "LeftSide");
    engine::GameObject* right = engine::GameObject::Find("RightSide");
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->GetComponent<engine::MeshCollider>()->convex());
    EXPECT_NE(right->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NE(c.item->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(c.cuts, 0) << "the non-blocking cut raises no event";

    Chop gone;
    gone.blade->StartRoutine(gone.blade->CutAndNotify(engine::Ref<engine::GameObject>(gone.item), {}));
    // Destroyed after the routine has started but before it finishes. The routine has to notice
    // the empty reference when it resumes and end without creating a right piece.
    engine::Object::Destroy(gone.item);
    gone.world.Frame(120);
    EXPECT_EQ(engine::GameObject::Find("RightSide"), nullptr);
}

}  // namespace
