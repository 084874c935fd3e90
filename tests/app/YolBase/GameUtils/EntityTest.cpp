/*
 * Checks that adding an Entity to an object gives it a solid child collider that copies the shape
 * of the object's touch collider, and that this child is what overlap tests see. Each test
 * prepares the object first and adds the Entity last, because the child is expected to be there as
 * soon as AddComponent returns. The later tests use that child through the Entity: they switch it
 * off and on, and destroy it with its owner.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/Entity.h"

#include "TouchKitFixture.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"

using YolBase::GameUtils::Scripts::Entity;

namespace {
struct EntityTest : TouchKitFixture {};
}  // namespace

TEST_F(EntityTest, ABoxEntityGetsAnEqualSolidBoxOnTheInteractionLayer) {
    auto& object = Box("Cake", {1, 2}, {2, 1});
    // Rotation, offset and trigger flag are set before the Entity exists, so the copy has
    // something to differ from. Size and offset carry over; the trigger flag does not.
    object.transform().SetEulerAngles({0, 0, 30});
    object.GetComponent<engine::BoxCollider2D>()->SetOffset({0.5f, 0});
    object.GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    auto& entity = object.AddComponent<Entity>();

    auto* interaction = dynamic_cast<engine::BoxCollider2D*>(entity.GetInteractionCollider());
    ASSERT_NE(interaction, nullptr);
    auto& child = interaction->gameObject();
    EXPECT_EQ(child.name, "Interaction Collider");
    EXPECT_EQ(child.transform().parent(), &object.transform());
    EXPECT_EQ(child.layer, engine::LayerMask::NameToLayer("Interaction Layer"));
    EXPECT_EQ(interaction->size(), engine::Vector2(2, 1));
    EXPECT_EQ(interaction->offset(), engine::Vector2(0.5f, 0));
    EXPECT_FALSE(interaction->isTrigger());
    // The child's own position and scale stay neutral, so the 30 degrees checked below come from
    // following the parent.
    EXPECT_EQ(child.transform().localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(child.transform().localScale(), engine::Vector3(1, 1, 1));
    EXPECT_NEAR(child.transform().eulerAngles().z, 30, 1e-3f);
}

TEST_F(EntityTest, AnExistingInteractionChildIsReusedWithItsOwnLayer) {
    auto& object = Box("Cake", {0, 0});
    auto& child = world.Create("Interaction Collider");
    child.transform().SetParent(&object.transform(), false);
    child.AddComponent<engine::CircleCollider2D>();
    auto& entity = object.AddComponent<Entity>();
    EXPECT_EQ(entity.GetInteractionCollider(), child.GetComponent<engine::CircleCollider2D>());
    EXPECT_EQ(child.layer, 0);
    EXPECT_EQ(object.transform().childCount(), 1);
}

TEST_F(EntityTest, AMissingOrUncopyableTouchColliderLogsAndMakesNoChild) {
    auto& bare = world.Create("Bare");
    auto& bareEntity = bare.AddComponent<Entity>();
    auto& capsule = world.Create("Capsule");
    capsule.AddComponent<engine::CapsuleCollider2D>();
    auto& capsuleEntity = capsule.AddComponent<Entity>();
    // A third entity with a usable box stands in the world, so the empty overlap lists below do
    // not come from an empty scene.
    auto& other = Box("Other", {0, 0});
    other.AddComponent<Entity>();

    EXPECT_TRUE(world.LogContains("Bare: no touch collider"));
    EXPECT_TRUE(world.LogContains("cannot be copied"));
    for (Entity* entity : {&bareEntity, &capsuleEntity}) {
        EXPECT_EQ(entity->GetInteractionCollider(), nullptr);
        EXPECT_EQ(entity->transform().childCount(), 0);
        EXPECT_TRUE(entity->OverlappingInteractionColliders().empty());
    }
}

TEST_F(EntityTest, OverlapTestsSeeOnlySolidInteractionCollidersOfActiveEntities) {
    auto& a = Box("A", {0, 0}).AddComponent<Entity>();
    auto& b = Box("B", {0.5f, 0}).AddComponent<Entity>();
    auto& trigger = Box("T", {-0.5f, 0}).AddComponent<Entity>();
    // T overlaps A as much as B does, with 0.5 between centres, but turning its interaction
    // collider into a trigger takes it out of the hits.
    trigger.GetInteractionCollider()->SetIsTrigger(true);

    auto hits = a.OverlappingInteractionColliders();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(Entity::OwnerOfHit<Entity>(*hits[0]), &b);

    b.SetColliderActive(false);
    EXPECT_TRUE(a.OverlappingInteractionColliders().empty());
    EXPECT_FALSE(b.GetTouchCollider()->enabled());
    b.SetColliderActive(true);
    EXPECT_EQ(a.OverlappingInteractionColliders().size(), 1u);
}

TEST_F(EntityTest, SelfDestroyTakesTheInteractionChildAlong) {
    auto& entity = Box("A", {0, 0}).AddComponent<Entity>();
    engine::Ref<engine::Collider2D> child(entity.GetInteractionCollider());
    entity.SelfDestroy();
    // Destruction takes effect by the end of a frame; the Ref then tests false.
    world.Frame();
    EXPECT_FALSE(child);
}
