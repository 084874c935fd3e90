#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioClip;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace YolBase::Core::GameTemplates::Maze {

class MazeGenerator;
class MazeTile;

// The maze mini-game beside a MiniGame: places one maze (a MazeGenerator in Play mode) and the
// start and end markers, grows the maze in, moves the indicator to each cell reached, and on
// completion either ends at once (sparkle, sound, EndGame) or first runs an object along the
// correct route. Reference fields that name an asset template are instantiated under this
// object; scene objects are used as they are. The generator's seven events are relayed.
class MazeGameManager : public engine::Behaviour {
public:
    int _mazeIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> _mazeObjects;
    engine::Ref<engine::GameObject> _startObject;
    engine::Ref<engine::GameObject> _endObject;
    engine::Ref<engine::ParticleSystem> _sparkleParticle;
    engine::Ref<engine::AudioClip> _gameOverSound;
    engine::Ref<engine::GameObject> _indicator;
    bool _moveObjectOnMaze = false;
    engine::Ref<engine::GameObject> _objectToMoveTemplate;
    float _moveStartDelay = 0.0f;  // seconds
    float _moveSpeed = 1.0f;       // world units per second; must be above 0
    bool _rotateObject = false;
    engine::Event<> _onMovementStart;
    engine::Event<> _onMovementEnd;
    engine::Event<MazeTile*> OnPointerDown;
    engine::Event<MazeTile*> OnPointerUp;
    engine::Event<MazeTile*> OnMazeStart;
    engine::Event<MazeTile*> OnMazeComplete;
    engine::Event<MazeTile*> OnCorrectTileEnter;
    engine::Event<MazeTile*> OnIncorrectTileEnter;
    engine::Event<MazeTile*, MazeTile*> OnTileChanged;

    void Awake() override;
    void Start() override;
    void OnGameInit();
    void OnGameComplete(MazeTile* tile);

    engine::GameObject* mazeTransform() const { return _mazeTransform.get(); }
    MazeGenerator* mazeGenerator() const { return _mazeGenerator.get(); }

private:
    engine::GameObject* Place(const engine::Ref<engine::GameObject>& reference);
    engine::Routine GrowInRoutine();
    engine::Routine MoveObjectRoutine();
    static void Face(engine::Transform& runner, engine::Vector3 from, engine::Vector3 to);

    engine::Ref<engine::GameObject> _mazeTransform;
    engine::Vector3 _initialScale{1, 1, 1};
    engine::Ref<MazeGenerator> _mazeGenerator;
    engine::Vector3 _endObjectPosition;
    bool _refused = false;
};

}  // namespace YolBase::Core::GameTemplates::Maze
