#pragma once
#include <vector>

#include "app/YolBase/GameTemplates/JigsawPuzzleParts/Scripts/LocalPositionRotationAndScale.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace engine {
class AudioClip;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace YolBase::Core::GameTemplates::JigsawPuzzleParts {

// The parts jigsaw: under `_splitArea`, child 2k is piece k and child 2k + 1 its slot. Pieces pop
// in one after another on OnGameInit; each correct drop slides the piece into its slot, and after
// the last one the final picture shows and OnGameOver is raised (scene data binds it, for example
// to MiniGame.EndGame). A `_partsData` whose length differs from the piece count is refused at
// start with an error: the puzzle is then not set up.
class JigsawPuzzlePartsManager : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> _splitArea;
    // One entry per piece, in piece order.
    std::vector<LocalPositionRotationAndScale> _partsData;
    engine::Ref<engine::Transform> _dottedLine;
    engine::Ref<engine::Transform> _finalImage;
    engine::Ref<engine::AudioClip> _partsEnterClip;
    engine::Event<> OnPointerDown;
    engine::Event<> OnPointerUp;
    engine::Event<> OnCorrectPlacement;
    engine::Event<> OnIncorrectPlacement;
    engine::Event<> OnGameOver;
    int _counter = 0;
    std::vector<engine::Ref<engine::Transform>> _parts;

    void Start() override;
    void OnGameInit();
    void OnGameComplete();
    void ShowFinalImage();

private:
    bool _ready = false;
};

}  // namespace YolBase::Core::GameTemplates::JigsawPuzzleParts
