#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Behaviour;

namespace detail {
struct RoutineEntry {
    Routine::Handle handle;
    Ref<Behaviour> host;
    std::string name;                       // for StopRoutine(name)
    std::weak_ptr<RoutineEntry> parent;     // set for a nested routine awaited directly
    std::shared_ptr<RoutineEntry> child;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    ~RoutineEntry();
};
}  // namespace detail

// Resumes every routine of the run in one global order, the order they were started in.
// The frame loop calls RunUpdateStep at step 7, RunEndOfFrameStep at step 9 and
// RunFixedStep after each fixed step. Timed waits compare their deadline with the double clock
// within Time::EPSILON, so a wait of n frames' worth of seconds resumes n frames later.
// A routine awaiting a nested routine is a wait like any other: it is tested at the routine step
// of a later frame than the one it suspended in, and the parent comes before its child in the
// global order. So a parent resumes one frame after its child ends, per level: with three levels
// the outermost resumes two frames after the innermost ends. (A nested routine that has already
// ended when awaited does not suspend at all.)
class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    // Runs the routine synchronously up to its first wait; returns a null handle when the host
    // is not active in the hierarchy (logged).
    RoutineHandle Start(Behaviour& host, Routine routine, const std::string& name = "");
    void Stop(const RoutineHandle& handle);
    void StopAll(Behaviour& host);
    void StopByName(Behaviour& host, const std::string& name);
    // Routines of `host` whose start name begins with `prefix`.
    void StopByPrefix(Behaviour& host, const std::string& prefix);
    bool AnyByPrefix(const Behaviour& host, const std::string& prefix) const;
    bool IsRunning(const detail::RoutineEntry& entry) const { return !entry.finished; }

    void RunUpdateStep();
    void RunEndOfFrameStep();
    void RunFixedStep();

    // Routines that have not ended (tests).
    size_t RunningCount() const;
    // Ends every routine at once (tests and shutdown).
    void Reset();

    // Starts a nested routine for its awaiting parent (used by the promise).
    std::shared_ptr<detail::RoutineEntry> StartNested(detail::RoutineEntry& parent, Routine routine);
    bool InEndOfFrameStep() const { return phase_ == Phase::EndOfFrame; }
    long fixedStepCount() const { return fixedSteps_; }

private:
    enum class Phase { Other, Update, EndOfFrame, Fixed };
    void Resume(detail::RoutineEntry& entry);
    bool Alive(const detail::RoutineEntry& entry) const;
    bool Ready(detail::RoutineEntry& entry, Phase phase);
    void Finish(detail::RoutineEntry& entry);
    void Run(Phase phase);
    void Compact();

    std::vector<std::shared_ptr<detail::RoutineEntry>> entries_;
    Phase phase_ = Phase::Other;
    long fixedSteps_ = 0;
    int iterating_ = 0;
};

}  // namespace engine
