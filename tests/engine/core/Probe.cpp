/*
 * Registers the test component's fields and methods with the engine's reflection under the name
 * Tests.Probe, and defines its endless routine.
 */
#include "Probe.h"

#include "engine/reflect/TypeRegistry.h"

namespace probe {

// Adds one before its first wait and once more each time it resumes, and never finishes by itself.
engine::Routine Probe::Count() {
    for (;;) {
        ++value;
        co_await engine::NextFrame;
    }
}

ENGINE_REFLECT(Probe, "Tests.Probe") {
    type.Base<engine::Behaviour>();
    type.Field("label", &Probe::label);
    type.Field("other", &Probe::other);
    type.Field("peer", &Probe::peer);
    type.Field("value", &Probe::value);
    type.Field("onPoke", &Probe::onPoke);
    type.Field("onNumber", &Probe::onNumber);
    type.Method("Poke", &Probe::Poke);
    type.Method("SetValue", &Probe::SetValue);
    type.Method("Throw", &Probe::Throw);
    type.Method("Count", &Probe::Count);
}

}  // namespace probe
