#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scene3d/cutting/ConveyorParts.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/World.h"

namespace {

using CustomCutting3D::KnifeChanger;
using CustomCutting3D::ScoreController;

TEST(ConveyorParts, digits_become_sprite_tags) {
    EXPECT_EQ(ScoreController::GenerateSpriteText(0), "<sprite=0>");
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
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HighScore", -1), 0);
    EXPECT_EQ(scoreLabel.text, "<sprite=0>");

    score.ScoreIncrease(12);
    EXPECT_EQ(score.highScore, 12);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HighScore"), 12);
    EXPECT_EQ(highLabel.text, "<sprite=1><sprite=2>");

    score.ScoreIncrease(-20);
    EXPECT_EQ(score.score, 0);
    EXPECT_EQ(score.highScore, 12);
    EXPECT_EQ(scoreLabel.text, "<sprite=0>");

    score.highScore = 40;
    object.SetActive(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HighScore"), 40) << "saved when disabled";
    engine::PlayerPrefs::DeleteAll();
}

TEST(ConveyorParts, three_knives_cycle_from_the_second) {
    engine::testing::World world;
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
    for (int i = 0; i < 4; ++i) {
        changer.ChangeKnife();
        shown.push_back(knife.GetComponent<engine::MeshFilter>()->sharedMesh());
    }
    EXPECT_EQ(shown, (std::vector<engine::Mesh*>{meshes[1].get(), meshes[2].get(), meshes[0].get(),
                                                 meshes[1].get()}));

    auto& bare = world.Create("Bare").AddComponent<KnifeChanger>();
    world.Frame();
    EXPECT_FALSE(bare.enabled());
    EXPECT_TRUE(world.LogContains("MeshFilter component not found on the object!"));
    bare.ChangeKnife();
    EXPECT_TRUE(world.LogContains("No knife meshes assigned!"));
}

}  // namespace
