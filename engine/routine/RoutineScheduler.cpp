/*
 * Runs coroutines hosted on Behaviours and resumes them in three kinds of step: update, end of
 * frame and fixed. A co_await reaches an await_transform, which in most cases stores a WaitState
 * in the promise and suspends. A later Run pass asks Ready whether that wait is over and calls
 * Resume, which runs the body to its next wait. Finish destroys the frame when a routine
 * completes, throws or is stopped, but the entry stays in entries_ until no pass is iterating,
 * because routines can start and stop others in mid-pass. Behaviour's Invoke family is built from
 * ordinary routines with prefixed names.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace detail {
RoutineEntry::~RoutineEntry() {
    // Covers an entry dropped without Finish, which clears the handle after destroying the frame.
    if (handle) handle.destroy();
}
}  // namespace detail

using detail::RoutineEntry;
using Kind = Routine::WaitState::Kind;

namespace {
RoutineScheduler* current = nullptr;
}

RoutineScheduler& RoutineScheduler::Get() {
    if (!current) {
        current = new RoutineScheduler();
        Runtime::Get().stopRoutinesOf = [](Behaviour& host) { RoutineScheduler::Get().StopAll(host); };
    }
    return *current;
}

// --- the promise's waits --------------------------------------------------------------------

Routine::promise_type::Awaiter Routine::promise_type::Suspend(WaitState state) {
    // These three stamps record when the wait began. Ready compares them with the current counters
    // to hold the wait over to a later frame or step.
    state.frame = Time::frameCount;
    state.atEndOfFrame = RoutineScheduler::Get().InEndOfFrameStep();
    state.fixedSteps = RoutineScheduler::Get().fixedStepCount();
    wait = std::move(state);
    return Awaiter{false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(const WaitForSeconds& w) {
    WaitState s;
    s.kind = Kind::Seconds;
    // The deadline is fixed when the wait begins: a 0.5 s wait begun at 10.0 is due at 10.5, and
    // the first update step to find it reached resumes the routine.
    s.deadline = Time::timeAsDouble + double(w.seconds);
    return Suspend(std::move(s));
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(const WaitForSecondsRealtime& w) {
    WaitState s;
    s.kind = Kind::Realtime;
    s.deadline = Time::realtimeSinceStartupAsDouble + double(w.seconds);
    return Suspend(std::move(s));
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(const WaitUntil& w) {
    WaitState s;
    s.kind = Kind::Until;
    // Not evaluated here. Ready first calls it in the update step of a later frame, so a condition
    // that is already true still costs a frame.
    s.predicate = w.predicate;
    return Suspend(std::move(s));
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(const WaitWhile& w) {
    WaitState s;
    s.kind = Kind::While;
    s.predicate = w.predicate;
    return Suspend(std::move(s));
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrameWait) {
    WaitState s;
    s.kind = Kind::NextFrame;
    return Suspend(std::move(s));
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    WaitState s;
    s.kind = Kind::EndOfFrame;
    return Suspend(std::move(s));
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
    WaitState s;
    s.kind = Kind::FixedUpdate;
    return Suspend(std::move(s));
}

Routine::promise_type::Awaiter Routine::promise_type::Poll(std::function<bool()> done) {
    WaitState s;
    s.kind = Kind::Poll;
    s.predicate = std::move(done);
    return Suspend(std::move(s));
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine&& nested) {
    // With nothing to run, or no entry to act as parent, the co_await simply continues.
    if (!nested || !entry) return Awaiter{true};
    // The child runs to its first wait right here, while the parent is still marked as running.
    auto child = RoutineScheduler::Get().StartNested(*entry, std::move(nested));
    // A nested routine that has already ended is the one wait that does not suspend.
    if (!child || child->finished) return Awaiter{true};
    WaitState s;
    s.kind = Kind::Child;
    s.child = child;
    return Suspend(std::move(s));
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(const RoutineHandle& started) {
    std::shared_ptr<RoutineEntry> target = started.entry();
    // Unlike a nested routine, an already ended one still suspends, because a Poll is not examined
    // before the next frame.
    if (!target || target->finished) return Poll([] { return true; });
    // Held weakly so that waiting does not keep the target alive. An expired target counts as
    // ended.
    std::weak_ptr<RoutineEntry> weak = target;
    return Poll([weak] {
        auto locked = weak.lock();
        return !locked || locked->finished;
    });
}

bool RoutineHandle::IsRunning() const {
    auto locked = entry_.lock();
    return locked && !locked->finished;
}

// --- the scheduler --------------------------------------------------------------------------

RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine, const std::string& name) {
    // For an empty routine or an inactive host the caller gets a null handle. In the latter case
    // the `routine` parameter still owns the frame and destroys it.
    if (!routine) return RoutineHandle();
    if (!host.gameObject().activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the the game object '" + host.gameObject().name +
                   "' is inactive!");
        return RoutineHandle();
    }
    auto entry = std::make_shared<RoutineEntry>();
    entry->handle = routine.Release();
    entry->host = Ref<Behaviour>(&host);
    entry->name = name;
    // Must be set before the first Resume, since awaiting a nested routine looks up its parent
    // through it.
    entry->handle.promise().entry = entry.get();
    entries_.push_back(entry);
    RoutineHandle handle(entry);
    // Keeps the handle non-null after the entry is gone, so a routine that ended at once can be
    // told from one that never started.
    handle.MarkStarted();
    // Runs the body to its first wait before Start returns. A routine without waits has already
    // finished by then.
    Resume(*entry);
    return handle;
}

std::shared_ptr<RoutineEntry> RoutineScheduler::StartNested(RoutineEntry& parent, Routine routine) {
    auto entry = std::make_shared<RoutineEntry>();
    entry->handle = routine.Release();
    entry->host = parent.host;
    entry->handle.promise().entry = entry.get();
    // The parent arrives as a plain reference, so its shared pointer is looked up in entries_.
    for (auto& candidate : entries_) {
        if (candidate.get() == &parent) entry->parent = candidate;
    }
    // Finish follows this link, so ending the parent also ends the child.
    parent.child = entry;
    entries_.push_back(entry);
    Resume(*entry);
    return entry;
}

bool RoutineScheduler::Alive(const RoutineEntry& entry) const {
    Behaviour* host = entry.host.get();
    // Deactivating the host ends its routines instead of pausing them: the next pass to reach them
    // finishes them, and reactivation does not bring them back.
    if (!host || !host->gameObject().activeInHierarchy()) return false;
    const Ref<Object>& owner = entry.handle.promise().owner;
    // Assigned but now null means the owning object has died. A routine that is not a member of an
    // Object has no assigned owner and passes.
    if (owner.IsAssigned() && !owner) return false;
    return true;
}

void RoutineScheduler::Finish(RoutineEntry& entry) {
    if (entry.finished) return;
    // Set before anything is destroyed, because destructors of the frame's locals may call back
    // into the scheduler and must find this entry already ended.
    entry.finished = true;
    // The child goes first, as it may refer to locals in the parent's frame.
    if (entry.child) Finish(*entry.child);
    entry.child.reset();
    if (entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void RoutineScheduler::Resume(RoutineEntry& entry) {
    // Resuming a coroutine that is not suspended is undefined behaviour, so a re-entrant call has
    // to stop here.
    if (entry.finished || entry.running) return;
    if (!Alive(entry) || entry.stopRequested) {
        Finish(entry);
        return;
    }
    entry.running = true;
    // An exception in the body does not come out of this call. The promise stores it, and it is
    // reported below.
    entry.handle.resume();
    entry.running = false;
    auto& promise = entry.handle.promise();
    if (promise.error) {
        std::exception_ptr error = promise.error;
        promise.error = nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            LogCallbackException("routine", entry.host.get(), e.what());
        } catch (...) {
            LogCallbackException("routine", entry.host.get(), "unknown exception");
        }
        Finish(entry);
        return;
    }
    // Checked after the body has run because it may have stopped itself or deactivated its host. A
    // completed coroutine stays suspended at its end until its frame is destroyed.
    if (entry.handle.done() || entry.stopRequested || !Alive(entry)) Finish(entry);
}

bool RoutineScheduler::Ready(RoutineEntry& entry, Phase phase) {
    auto& wait = entry.handle.promise().wait;
    // A wait begun in frame 7 can pass the update step from frame 8 on, even for zero seconds, so
    // a loop of short waits cannot spin within one frame.
    const bool laterFrame = Time::frameCount > wait.frame;
    try {
        switch (wait.kind) {
            case Kind::EndOfFrame:
                // A wait begun earlier in the frame ends at that same frame's end. One begun
                // during the end-of-frame step holds until the next frame, or the routine could
                // resume twice in one frame.
                return phase == Phase::EndOfFrame && (laterFrame || !wait.atEndOfFrame);
            case Kind::FixedUpdate:
                // RunFixedStep raises the counter before its pass. A wait begun in or after step 5
                // stores 5 and resumes in step 6.
                return phase == Phase::Fixed && fixedSteps_ > wait.fixedSteps;
            default:
                break;
        }
        if (phase != Phase::Update || !laterFrame) return false;
        switch (wait.kind) {
            case Kind::Seconds:
                return Time::Reached(Time::timeAsDouble, wait.deadline);
            case Kind::Realtime:
                return Time::Reached(Time::realtimeSinceStartupAsDouble, wait.deadline);
            case Kind::Until: return wait.predicate();
            case Kind::While: return !wait.predicate();
            case Kind::NextFrame:
            case Kind::None: return true;
            case Kind::Child: return !wait.child || wait.child->finished;
            case Kind::Poll: return wait.predicate();
            default: return false;
        }
    } catch (const std::exception& e) {
        LogCallbackException("routine wait", entry.host.get(), e.what());
        // A throwing predicate ends the routine. Finish destroys the promise that `wait` refers
        // to, so nothing may read it afterwards.
        Finish(entry);
        return false;
    }
}

void RoutineScheduler::Run(Phase phase) {
    Phase previous = phase_;
    phase_ = phase;
    // A counter and a saved phase, not a flag, so that a pass started from inside another leaves
    // the outer one intact.
    ++iterating_;
    // Routines started during the pass lie beyond `count` and are left for a later pass, having
    // already run to their first wait. The second bound in the loop covers a Reset that empties
    // entries_ meanwhile.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        // This copy keeps the entry alive if the vector reallocates or is cleared while the
        // routine runs.
        std::shared_ptr<RoutineEntry> entry = entries_[i];
        if (entry->finished || entry->running) continue;
        if (!Alive(*entry) || entry->stopRequested) {
            Finish(*entry);
            continue;
        }
        // The second test is needed because a predicate called by Ready can stop this very
        // routine.
        if (Ready(*entry, phase) && !entry->finished) {
            entry->child.reset();
            Resume(*entry);
        }
    }
    --iterating_;
    phase_ = previous;
    // Erasing shifts indices, so only the outermost pass may compact.
    if (iterating_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->finished; }),
                   entries_.end());
}

void RoutineScheduler::RunUpdateStep() { Run(Phase::Update); }
void RoutineScheduler::RunEndOfFrameStep() { Run(Phase::EndOfFrame); }
void RoutineScheduler::RunFixedStep() {
    ++fixedSteps_;
    Run(Phase::Fixed);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    std::shared_ptr<RoutineEntry> entry = handle.entry();
    if (!entry || entry->finished) return;
    // A frame must not be destroyed while it executes, so a running routine is only flagged and
    // Resume finishes it when control returns.
    if (entry->running) {
        entry->stopRequested = true;  // ends at its next wait
        return;
    }
    // A routine waiting on a running child (the child stops its parent) ends when it would resume.
    entry->stopRequested = true;
    bool childRunning = false;
    // Looks down the whole chain. If A waits on B, B waits on C, and C is running when it stops A,
    // finishing A now would destroy C's frame while it executes. A keeps its flag and Run finishes
    // it on a later visit.
    for (auto* at = entry->child.get(); at; at = at->child.get()) childRunning |= at->running;
    if (!childRunning) Finish(*entry);
}

void RoutineScheduler::StopAll(Behaviour& host) {
    // Uses an index and a fresh size each time because destroying a frame can run destructors that
    // start routines and grow entries_.
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto entry = entries_[i];
        if (!entry->finished && entry->host.get() == &host) Stop(RoutineHandle(entry));
    }
}

void RoutineScheduler::StopByName(Behaviour& host, const std::string& name) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto entry = entries_[i];
        // Nested routines get no name in StartNested, so they end through their parent and not by
        // a match here.
        if (!entry->finished && entry->host.get() == &host && entry->name == name) Stop(RoutineHandle(entry));
    }
}

void RoutineScheduler::StopByPrefix(Behaviour& host, const std::string& prefix) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto entry = entries_[i];
        // rfind from position 0 can match only at the start, which makes this a starts-with test.
        if (!entry->finished && entry->host.get() == &host && entry->name.rfind(prefix, 0) == 0) {
            Stop(RoutineHandle(entry));
        }
    }
}

bool RoutineScheduler::AnyByPrefix(const Behaviour& host, const std::string& prefix) const {
    for (auto& entry : entries_) {
        if (!entry->finished && entry->host.get() == &host && entry->name.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

size_t RoutineScheduler::RunningCount() const {
    // Finished entries linger until Compact, so the size of entries_ would count too many.
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

void RoutineScheduler::Reset() {
    for (auto& entry : entries_) {
        // A running routine is skipped because its frame is executing. Whoever resumed it still
        // holds the entry, and the frame is destroyed when the last pointer goes.
        if (!entry->running) Finish(*entry);
    }
    entries_.clear();
    fixedSteps_ = 0;
}

// --- Behaviour's routine operations ----------------------------------------------------------

RoutineHandle Behaviour::StartRoutine(Routine routine) { return RoutineScheduler::Get().Start(*this, std::move(routine)); }

RoutineHandle Behaviour::StartRoutine(const std::string& methodName) {
    const reflect::TypeInfo* type = reflect::TypeRegistry::Get().OfObject(*this);
    if (type) {
        for (auto& [method, declaring] : type->FindMethods(methodName)) {
            // Takes the first match that is a routine without an argument and skips other
            // overloads of the name.
            if (method->routine && method->argType == reflect::ArgType::None) {
                Routine routine = method->routine(declaring->Self(this), reflect::Value());
                // The name stored here is what StopRoutine(methodName) later matches.
                return RoutineScheduler::Get().Start(*this, std::move(routine), methodName);
            }
        }
    }
    Log::Error("Coroutine '" + methodName + "' couldn't be started!");
    return RoutineHandle();
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Get().Stop(handle); }
void Behaviour::StopRoutine(const std::string& methodName) { RoutineScheduler::Get().StopByName(*this, methodName); }
void Behaviour::StopAllRoutines() { RoutineScheduler::Get().StopAll(*this); }

namespace {
// Keeps invokes apart from routines started by name: StopRoutine("Fire") leaves a pending
// Invoke("Fire") alone. No C++ method name can begin with this control character.
const std::string INVOKE_PREFIX = "\x01invoke:";

// Parameters are taken by value because the frame outlives the Invoke call that supplied them.
Routine InvokeRoutine(Ref<Behaviour> target, std::string method, float delay, float repeat) {
    co_await WaitForSeconds(delay);
    for (;;) {
        if (Behaviour* self = target.get()) reflect::InvokeMethod(*self, method, reflect::Value(), reflect::ArgType::None);
        // A repeat of zero or less makes this a single call.
        if (repeat <= 0.0f) co_return;
        // Counted from the time of this call, not from a fixed schedule. With delay 2 and repeat
        // 0.5 from time 10, the first call is due at 12; if a slow frame makes it at 12.1, the
        // next is due at 12.6.
        co_await WaitForSeconds(repeat);
    }
}
}  // namespace

void Behaviour::Invoke(const std::string& methodName, float delaySeconds) {
    // Each call starts its own routine, so invoking a method twice queues two calls.
    RoutineScheduler::Get().Start(*this, InvokeRoutine(Ref<Behaviour>(this), methodName, delaySeconds, 0.0f),
                                  INVOKE_PREFIX + methodName);
}

void Behaviour::InvokeRepeating(const std::string& methodName, float delaySeconds, float repeatRate) {
    RoutineScheduler::Get().Start(*this, InvokeRoutine(Ref<Behaviour>(this), methodName, delaySeconds, repeatRate),
                                  INVOKE_PREFIX + methodName);
}

void Behaviour::CancelInvoke() { RoutineScheduler::Get().StopByPrefix(*this, INVOKE_PREFIX); }

void Behaviour::CancelInvoke(const std::string& methodName) {
    // Matches the full name, ending both single and repeating invokes of this method.
    RoutineScheduler::Get().StopByName(*this, INVOKE_PREFIX + methodName);
}

bool Behaviour::IsInvoking(const std::string& methodName) const {
    return RoutineScheduler::Get().AnyByPrefix(*this, INVOKE_PREFIX + methodName);
}
bool Behaviour::IsInvoking() const { return RoutineScheduler::Get().AnyByPrefix(*this, INVOKE_PREFIX); }

ENGINE_STATICS_RESET(RoutineScheduler) { RoutineScheduler::Get().Reset(); }

}  // namespace engine
