#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Text.h"

namespace CustomCutting3D {

// Drives the belt shader's scroll through its "_Speed" property.
class ConveyorBeltController : public engine::Behaviour {
public:
    float defaultSpeed = 2.0f;
    engine::Ref<engine::Material> material;  // the belt renderer's own instance, taken at start

    void Start() override;
    void SetSpeed(float newSpeed);
};

// Swaps the knife's model through `knifeMeshes`, starting from the second.
class KnifeChanger : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Mesh>> knifeMeshes;
    engine::Ref<engine::MeshFilter> meshFilter;
    int currentIndex = 1;

    void Start() override;
    void ChangeKnife();
};

// The score and the stored high score ("HighScore"), drawn with inline digit sprites.
class ScoreController : public engine::Behaviour {
public:
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> highScoreText;
    int score = 0;
    int highScore = 0;

    void Start() override;
    void OnDisable() override;
    void ScoreIncrease(int amount);
    void ChangeParticleColor(engine::Color newColor);

    void LoadHighScore();
    void SaveHighScore();
    void UpdateUI();
    // Each decimal digit d becomes "<sprite=d>"; other characters stay.
    static std::string GenerateSpriteText(int number);
};

}  // namespace CustomCutting3D
