#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/scene3d/cutting/Blade.h"
#include "app/scene3d/cutting/Items.h"
#include "app/scene3d/cutting/MeshExtensions.h"
#include "engine/base/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/MeshCollider.h"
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
    std::shared_ptr<engine::Mesh> mesh;
    engine::Material skin, inside;
    engine::GameObject* item;
    Blade* blade;
    BladeController* controller;
    int cuts = 0;

    Chop() {
        CuttingGame::Objects::MeshMaker box;
        const Vector3 faces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (Vector3 n : faces) {
            Vector3 up = std::fabs(n.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
            Vector3 side = Vector3::Cross(up, n);
            Vector3 c = n * 0.5f;
            Vector3 p[4] = {c - side * 0.5f - up * 0.5f, c - side * 0.5f + up * 0.5f,
                            c + side * 0.5f + up * 0.5f, c + side * 0.5f - up * 0.5f};
            int first = int(box.Vertices.size());
            for (int i = 0; i < 4; ++i)
                box.AddValues(p[i], {float(i / 2), float(i % 2)}, n, {side.x, side.y, side.z, 1});
            bool facing = CuttingGame::Extensions::MeshExtensions::TriangleNormalCheck(p[0], p[1], p[2], n);
            box.AddTriangle(first, facing ? first + 1 : first + 2, facing ? first + 2 : first + 1, 0);
            box.AddTriangle(first, facing ? first + 2 : first + 3, facing ? first + 3 : first + 2, 0);
        }
        mesh = box.GetMesh();
        item = &world.Create("Item");
        item->transform().SetPosition({0, 0, 3});
        item->AddComponent<engine::MeshFilter>().SetSharedMesh(mesh.get());
        item->AddComponent<engine::MeshRenderer>().SetSharedMaterials({&skin});
        item->AddComponent<engine::BoxCollider>();
        auto& bladeObject = world.Create("Blade");
        controller = &bladeObject.AddComponent<BladeController>();
        blade = &bladeObject.AddComponent<Blade>();
        blade->_bladeController = engine::Ref<BladeController>(controller);
        controller->_blade = engine::Ref<Blade>(blade);
        blade->OnItemCut.AddListener([this] { ++cuts; });
        world.Frame(5);
    }
};

TEST(Blade, a_held_chop_cuts_the_item_in_two_and_a_second_request_while_pending_is_dropped) {
    Chop c;
    EXPECT_EQ(c.cuts, 0) << "the start-up chop finds no finger held";
    c.controller->_isHolding = true;
    c.blade->SetCapMaterieal(&c.inside);
    c.controller->Cut();
    EXPECT_TRUE(c.blade->_invoke);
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
    EXPECT_EQ(c.item->GetComponent<engine::MeshFilter>()->sharedMesh()->subMeshCount(), 1);
}

TEST(Blade, nothing_is_cut_without_a_held_finger_and_a_non_sliceable_item_reacts_once) {
    Chop c;
    c.controller->Cut();
    c.world.Frame(10);
    EXPECT_EQ(c.cuts, 0);
    EXPECT_EQ(c.item->name, "Item");

    auto& bad = c.item->AddComponent<CuttingGame::NonSliceableItem>();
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
    float saved = engine::Time::time;
    engine::Time::time = 1.4f;
    controller._holdStartTime = 1.0f;
    EXPECT_FALSE(controller.LongHold());
    engine::Time::time = 1.5f;
    EXPECT_TRUE(controller.LongHold());
    controller._isHolding = false;
    EXPECT_FALSE(controller.LongHold());
    engine::Time::time = saved;
}

}  // namespace
