/*
 * Supplies a component whose callbacks append a line to one shared list, so tests can compare call
 * order across objects. Its other members give tests references, events and methods to work with.
 */
#pragma once
// Test components that record their lifecycle calls into one shared journal.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"

namespace probe {

// A static inside an inline function is a single object across all source files that include this.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Probe : public engine::Behaviour {
public:
    std::string label;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Probe> peer;
    int value = 0;
    engine::Event<> onPoke;
    engine::Event<int> onNumber;

    // Writes the label if one is set, otherwise the object's name: A.Awake, for example.
    void Note(const std::string& what) { Journal().push_back((label.empty() ? gameObject().name : label) + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Poke() { Note("Poke"); }
    void SetValue(int v) { value = v; }
    void Throw() { throw engine::Error("boom"); }
    engine::Routine Count();
    // Off by default, so frames add no Update entries unless a test asks for them.
    bool logUpdates = false;
};

}  // namespace probe
