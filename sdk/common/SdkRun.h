#pragma once
#include "engine/routine/CancellationToken.h"

namespace sdk::common {

// The lifetime of the SDK stand-ins' pending work. Every delayed answer watches this token, so
// when a run ends (a test's statics reset) nothing scheduled in it reaches the next one.
class SdkRun {
public:
    // The current run's token; thread-safe.
    static engine::CancellationToken Token();
    // Cancels everything still pending and starts a new run (the statics reset does this).
    static void End();
};

}  // namespace sdk::common
