#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/event/Event.h"

namespace YolBase::Core::Scripts {

// Opens the loading curtain for the game flow. The curtain keeps a raw pointer to its end event
// until the reveal ends, so the events live here for the run instead of on a driver that may be
// destroyed while the curtain is still opening.
class CurtainReveal {
public:
    // Opens the curtain and runs `onOpened` once it is open, unless `owner` has died by then.
    // Without a curtain in the run touch is freed and `onOpened` runs at once.
    static void Open(const engine::Object& owner, std::function<void()> onOpened);
    // Opens the curtain (or frees touch when there is none) after a failure, so the child is
    // never left facing a closed curtain with touch blocked.
    static void LiftAfterFailure();

    static void Reset();

private:
    struct Slot {
        engine::Event<> event;
        bool inFlight = false;
    };
    static Slot& FreeSlot();
    static inline std::vector<std::unique_ptr<Slot>> slots_;
};

}  // namespace YolBase::Core::Scripts
