/*
 * Small parts of a conveyor game: a belt whose shader speed can be set, a knife that steps through
 * a list of meshes, and a score with a stored record. Each finds what it needs in Start, so
 * outside calls are meant to come after that. The score path runs from ScoreIncrease through the
 * record and its storage to the two texts.
 */
#include "app/scene3d/cutting/ConveyorParts.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace CustomCutting3D {

void ConveyorBeltController::Start() {
    if (auto* renderer = GetComponent<engine::Renderer>())
        material = engine::Ref<engine::Material>(&renderer->material());
    // Has to follow the material lookup, since SetSpeed does nothing while material is empty;
    // without a renderer the belt simply ignores speeds.
    SetSpeed(defaultSpeed);
}

void ConveyorBeltController::SetSpeed(float newSpeed) {
    if (material) material->SetFloat("_Speed", newSpeed);
}

void KnifeChanger::Start() {
    meshFilter = engine::Ref<engine::MeshFilter>(GetComponent<engine::MeshFilter>());
    if (!meshFilter) {
        engine::Log::Error("MeshFilter component not found on the object!");
        // Disabling does not stop other code from calling ChangeKnife, which is why that method
        // tests meshFilter again.
        SetEnabled(false);
    }
}

void KnifeChanger::ChangeKnife() {
    if (knifeMeshes.empty()) {
        engine::Log::Warning("No knife meshes assigned!");
        return;
    }
    // currentIndex names the next mesh to show and may rest one past the end until this wrap. With
    // three meshes and the initial 1, calls show 1, 2, 0, 1; with a single mesh, 1 wraps to 0 at
    // once.
    if (currentIndex >= int(knifeMeshes.size()) || currentIndex < 0) currentIndex = 0;
    if (meshFilter) meshFilter->SetSharedMesh(knifeMeshes[size_t(currentIndex)].get());
    ++currentIndex;
}

void ScoreController::Start() {
    // Loading comes first because UpdateUI draws highScore as well as score.
    LoadHighScore();
    UpdateUI();
}

void ScoreController::OnDisable() {
    SaveHighScore();
}

void ScoreController::ScoreIncrease(int amount) {
    score += amount;
    if (score > highScore) {
        highScore = score;
        // A new record is stored at once rather than waiting for OnDisable.
        SaveHighScore();
    }
    // Negative amounts are allowed but the score stops at zero: 5 with an amount of -8 gives -3,
    // then 0. The record is untouched by a loss.
    if (score < 0) score = 0;
    UpdateUI();
}

void ScoreController::ChangeParticleColor(engine::Color newColor) {
    if (auto* particles = GetComponent<engine::ParticleSystem>()) particles->main.startColor = newColor;
}

void ScoreController::LoadHighScore() {
    if (!engine::PlayerPrefs::HasKey("HighScore")) {
        highScore = 0;
        SaveHighScore();
    } else {
        highScore = engine::PlayerPrefs::GetInt("HighScore");
    }
}

void ScoreController::SaveHighScore() {
    engine::PlayerPrefs::SetInt("HighScore", highScore);
    engine::PlayerPrefs::Save();
}

void ScoreController::UpdateUI() {
    if (scoreText) scoreText->SetText(GenerateSpriteText(score));
    if (highScoreText) highScoreText->SetText(GenerateSpriteText(highScore));
}

std::string ScoreController::GenerateSpriteText(int number) {
    std::string out;
    for (char c : std::to_string(number)) {
        // The literal is wrapped in std::string because adding a char to a bare literal would move
        // a pointer instead of appending.
        if (c >= '0' && c <= '9')
            out += std::string("<sprite=") + c + ">";
        else
            out += c;
    }
    return out;
}

ENGINE_REFLECT(ConveyorBeltController, "CustomCutting3D.ConveyorBeltController") {
    type.Base<engine::Behaviour>();
    type.Field("defaultSpeed", &ConveyorBeltController::defaultSpeed);
    type.Method("SetSpeed", &ConveyorBeltController::SetSpeed);
}

// meshFilter has no entry here, as Start fills it from the object itself.
ENGINE_REFLECT(KnifeChanger, "CustomCutting3D.KnifeChanger") {
    type.Base<engine::Behaviour>();
    type.Field("knifeMeshes", &KnifeChanger::knifeMeshes);
    type.Field("currentIndex", &KnifeChanger::currentIndex);
    type.Method("ChangeKnife", &KnifeChanger::ChangeKnife);
}

ENGINE_REFLECT(ScoreController, "CustomCutting3D.ScoreController") {
    type.Base<engine::Behaviour>();
    type.Field("scoreText", &ScoreController::scoreText);
    type.Field("highScoreText", &ScoreController::highScoreText);
    type.Method("ScoreIncrease", &ScoreController::ScoreIncrease);
}

}  // namespace CustomCutting3D
