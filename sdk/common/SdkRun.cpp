/*
 * Holds one process-wide cancellation source behind a mutex. Work takes the current token, and
 * ending a run swaps in a fresh source before cancelling the old one, so tokens handed out after
 * the swap belong to the next run.
 */
#include "sdk/common/SdkRun.h"

#include <memory>
#include <mutex>

#include "engine/base/Statics.h"

namespace sdk::common {
namespace {
struct State {
    std::mutex mutex;
    engine::CancellationTokenSource source;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

ENGINE_STATICS_RESET(SdkRun) {
    SdkRun::End();
}

engine::CancellationToken SdkRun::Token() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.source.Token();
}

void SdkRun::End() {
    engine::CancellationTokenSource old;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        old = std::move(s.source);
        s.source = engine::CancellationTokenSource();
    }
    // Outside the lock: cancel callbacks may ask for the new token.
    old.Cancel();
}

}  // namespace sdk::common
