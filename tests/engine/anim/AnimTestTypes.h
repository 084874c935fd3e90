#pragma once
// Components, a state behaviour and an asset type that the animation tests animate and record.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace animtest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Receives clip events and has fields that clips animate through the registry.
class Receiver : public engine::Behaviour {
public:
    float level = 0.0f;
    int count = 0;
    std::string tag = "r";
    void OnMark(int value) { Journal().push_back(tag + ".OnMark(" + std::to_string(value) + ")"); }
    void OnNote(const std::string& text) { Journal().push_back(tag + ".OnNote(" + text + ")"); }
    void OnPing() { Journal().push_back(tag + ".OnPing"); }
    void Explode() { throw engine::Error("receiver exploded"); }
};

// An asset a setter curve swaps (as a sprite would be).
class FakeSprite : public engine::Object {};

// A component whose colour and sprite are animated through AnimationBindings setters.
class Tint : public engine::Component {
public:
    engine::Color color;
    FakeSprite* sprite = nullptr;
};

// Records its calls as "<label>.<Call> <short-name hash> <normalized time> <layer>".
class Recorder : public engine::StateMachineBehaviour {
public:
    struct Call {
        std::string what;
        int shortNameHash;
        float normalizedTime;
        float length;
        int layer;
    };
    std::string label;
    int enters = 0;  // run-time: kept between plays of the state
    static std::vector<Call>& Calls() {
        static std::vector<Call> calls;
        return calls;
    }
    void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& info, int layer) override {
        ++enters;
        Note("Enter", info, layer);
    }
    void OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& info, int layer) override {
        Note("Update", info, layer);
    }
    void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo& info, int layer) override {
        Note("Exit", info, layer);
    }

private:
    void Note(const char* what, const engine::AnimatorStateInfo& info, int layer) {
        Calls().push_back({label + "." + what, info.shortNameHash, info.normalizedTime, info.length, layer});
    }
};

// A controller from JSON text; fails the calling test when it does not load.
std::shared_ptr<engine::AnimatorController> Controller(const std::string& text);

}  // namespace animtest
