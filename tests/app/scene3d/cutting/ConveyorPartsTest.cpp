/*
 * Runs the score, knife, belt and splatter components inside a test World and reads back their
 * public fields, the stored preferences and the log. References are assigned before the first
 * Frame, because that is when the components start and do their set-up, such as storing a first
 * high score of 0. The score test also works on PlayerPrefs, which outlive the World, so it clears
 * them at both ends. The speed and splatter tests share the Conveyor fixture, which wires a
 * manager to a carrier and a belt.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scene3d/cutting/ConveyorParts.h"
#include "app/scene3d/cutting/CustomCuttingGameManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/World.h"

namespace {

using CustomCutting3D::KnifeChanger;
using CustomCutting3D::ScoreController;

TEST(ConveyorParts, digits_become_sprite_tags) {
    EXPECT_EQ(ScoreController::GenerateSpriteText(0), "<sprite=0>");
    // The 0 in the middle must keep its own tag, so 305 gives three tags and not two.
    EXPECT_EQ(ScoreController::GenerateSpriteText(305), "<sprite=3><sprite=0><sprite=5>");
}

TEST(ConveyorParts, the_score_stores_its_first_high_score_and_never_shows_below_zero) {
    engine::testing::World world;
    engine::PlayerPrefs::DeleteAll();
    auto& object = world.Create("Score");
    auto& scoreLabel = world.Create("ScoreLabel").AddComponent<engine::Text>();
    auto& highLabel = world.Create("HighLabel").AddComponent<engine::Text>();
    auto& score = object.AddComponent<ScoreController>();
    score.scoreText = engine::Ref<engine::Text>(&scoreLabel);
    score.highScoreText = engine::Ref<engine::Text>(&highLabel);
    world.Frame();
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("HighScore")) << "the first start stores 0";
    // The default of -1 differs from the stored 0, so a missing key can't pass as a stored value.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HighScore", -1), 0);
    EXPECT_EQ(scoreLabel.text, "<sprite=0>");

    score.ScoreIncrease(12);
    EXPECT_EQ(score.highScore, 12);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HighScore"), 12);
    EXPECT_EQ(highLabel.text, "<sprite=1><sprite=2>");

    // 12 - 20 would be -8; the score is held at 0 while the high score stays at 12.
    score.ScoreIncrease(-20);
    EXPECT_EQ(score.score, 0);
    EXPECT_EQ(score.highScore, 12);
    EXPECT_EQ(scoreLabel.text, "<sprite=0>");

    // Set directly, so the preferences still hold 12. Reading 40 afterwards shows that
    // deactivating the object did the saving.
    score.highScore = 40;
    object.SetActive(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HighScore"), 40) << "saved when disabled";
    engine::PlayerPrefs::DeleteAll();
}

TEST(ConveyorParts, three_knives_cycle_from_the_second) {
    engine::testing::World world;
    // Keeps the meshes alive for the whole test, since the changer is handed only raw pointers to
    // them.
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    auto& knife = world.Create("Knife");
    knife.AddComponent<engine::MeshFilter>();
    auto& changer = knife.AddComponent<KnifeChanger>();
    for (int i = 0; i < 3; ++i) {
        meshes.push_back(std::make_shared<engine::Mesh>());
        changer.knifeMeshes.emplace_back(meshes.back().get());
    }
    world.Frame();
    std::vector<engine::Mesh*> shown;
    // Four calls on three meshes show the wrap: indices 1, 2, 0, 1. Index 0 comes up only after
    // the last mesh.
    for (int i = 0; i < 4; ++i) {
        changer.ChangeKnife();
        shown.push_back(knife.GetComponent<engine::MeshFilter>()->sharedMesh());
    }
    EXPECT_EQ(shown, (std::vector<engine::Mesh*>{meshes[1].get(), meshes[2].get(), meshes[0].get(),
                                                 meshes[1].get()}));

    // With no MeshFilter the component logs and disables itself in its first frame. A direct call
    // to ChangeKnife still runs on the disabled component and reports the empty mesh list.
    auto& bare = world.Create("Bare").AddComponent<KnifeChanger>();
    world.Frame();
    EXPECT_FALSE(bare.enabled());
    EXPECT_TRUE(world.LogContains("MeshFilter component not found on the object!"));
    bare.ChangeKnife();
    EXPECT_TRUE(world.LogContains("No knife meshes assigned!"));
}

}  // namespace

namespace {

using CustomCutting3D::CustomCuttingGameManager;

// The World owns the objects behind these raw pointers, so they are valid only as long as the
// Conveyor itself.
struct Conveyor {
    engine::testing::World world;
    CuttingGame::MovingParent* carrier;
    CustomCutting3D::ConveyorBeltController* belt;
    CustomCuttingGameManager* manager;
    Conveyor() {
        carrier = &world.Create("Carrier").AddComponent<CuttingGame::MovingParent>();
        auto& beltObject = world.Create("Belt");
        beltObject.AddComponent<engine::MeshRenderer>();
        belt = &beltObject.AddComponent<CustomCutting3D::ConveyorBeltController>();
        manager = &world.Create("Manager").AddComponent<CustomCuttingGameManager>();
        manager->movingParent = engine::Ref<CuttingGame::MovingParent>(carrier);
        manager->conveyorBeltController = engine::Ref<CustomCutting3D::ConveyorBeltController>(belt);
        world.Frame();
    }
    float BeltSpeed() const { return belt->material->GetFloat("_Speed"); }
};

TEST(ConveyorParts, a_slow_down_replaces_a_running_speed_up_whose_restore_never_runs) {
    Conveyor c;
    EXPECT_FLOAT_EQ(c.carrier->_movementSpeed, 1.5f);
    EXPECT_FLOAT_EQ(c.BeltSpeed(), 2.0f) << "the belt keeps its own speed until the first change";
    c.manager->SpeedUp();
    EXPECT_FLOAT_EQ(c.carrier->_movementSpeed, 2.0f);
    EXPECT_FLOAT_EQ(c.BeltSpeed(), 2.0f);
    c.world.Seconds(1.0f);
    c.manager->SpeedDown();
    EXPECT_FLOAT_EQ(c.carrier->_movementSpeed, 1.0f);
    // Now 2.5 s after SpeedUp but 1.5 s after SpeedDown. The carrier is still slow, so the hold is
    // counted from the later call.
    c.world.Seconds(1.5f);
    EXPECT_FLOAT_EQ(c.carrier->_movementSpeed, 1.0f) << "the speed-up's restore never ran";
    EXPECT_FLOAT_EQ(c.BeltSpeed(), 1.0f);
    // 2.1 s after SpeedDown its own restore has run. It sets the belt to the carrier's 1.5, not
    // back to the 2.0 the belt began with.
    c.world.Seconds(0.6f);
    EXPECT_FLOAT_EQ(c.carrier->_movementSpeed, 1.5f);
    EXPECT_FLOAT_EQ(c.BeltSpeed(), 1.5f);
}

TEST(ConveyorParts, a_splatter_colour_outside_the_table_changes_nothing) {
    Conveyor c;
    auto& splatter = c.world.Create("Splatter").AddComponent<engine::ParticleSystem>();
    auto& dark = c.world.Create("Dark").AddComponent<engine::ParticleSystem>();
    c.manager->splatterParticle = engine::Ref<engine::ParticleSystem>(&splatter);
    c.manager->splatterParticle2 = engine::Ref<engine::ParticleSystem>(&dark);
    c.manager->_colorArray = {engine::Color(1, 0.5f, 1, 1)};
    // With one colour in the table only index 0 is valid, so these are the nearest misses on
    // either side.
    for (int n : {-1, 1}) {
        c.manager->ChangeParticleColor(n);
        EXPECT_FALSE(c.world.LogContains("splatter")) << n;
        EXPECT_TRUE(c.world.LogContains("colour index " + std::to_string(n))) << n;
        EXPECT_EQ(splatter.main.startColor.colorMax, engine::Color(1, 1, 1, 1));
    }
    c.manager->ChangeParticleColor(0);
    EXPECT_TRUE(c.world.LogContains("splatter"));
    EXPECT_EQ(splatter.main.startColor.colorMax, engine::Color(1, 0.5f, 1, 1));
    // The second particle system gets a darker shade: blue drops from 1 by 80/255 to 100/255, so
    // it lands between about 0.608 and 0.686. The 1e-6 allows for float rounding at the ends.
    float blue = dark.main.startColor.colorMax.b;
    EXPECT_GE(blue, 1 - 100 / 255.0f - 1e-6f);
    EXPECT_LE(blue, 1 - 80 / 255.0f + 1e-6f);
}

}  // namespace
