#include "engine/routine/TaskPool.h"

#include <algorithm>
#include <deque>
#include <thread>

#include "engine/base/Statics.h"

namespace engine {
namespace {

struct Job {
    detail::TaskStatePtr state;
    std::function<void()> run;
};

thread_local bool onWorker = false;

class Pool {
public:
    ~Pool() { Shutdown(); }

    void Start(int count) {
        std::lock_guard lock(mutex_);
        StartLocked(count);
    }

    void Schedule(Job job) {
        {
            std::lock_guard lock(mutex_);
            if (!stopping_) {
                StartLocked(0);
                queue_.push_back(std::move(job));
                // Each woken worker takes one job; a worker waiting on a task helps only with jobs
                // that no woken worker is coming for.
                WakeIdleLocked();
                if (helping_ > 0 && queue_.size() > woken_) helpers_.notify_one();
                return;
            }
        }
        job.state->TryComplete(TaskStatus::Canceled);
    }

    void Shutdown() {
        if (onWorker) {
            Log::Error("TaskPool::Shutdown called from a worker thread; ignored");
            return;
        }
        std::vector<std::thread> workers;
        std::deque<Job> dropped;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
            workers.swap(workers_);
            dropped.swap(queue_);
            while (!idle_.empty()) WakeIdleLocked();
        }
        helpers_.notify_all();
        // Canceling may schedule continuations; Schedule cancels those too while stopping.
        for (auto& job : dropped) job.state->TryComplete(TaskStatus::Canceled);
        for (auto& worker : workers) worker.join();
        std::lock_guard lock(mutex_);
        // Jobs queued by workers that were finishing are canceled like the rest.
        dropped.swap(queue_);
        stopping_ = false;
        for (auto& job : dropped) job.state->TryComplete(TaskStatus::Canceled);
    }

    int WorkerCount() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(workers_.size());
    }

    // Wakes workers blocked in WaitHelping so they re-check the task they wait on; idle workers
    // have nothing to re-check and sleep on.
    void NotifyCompletion() {
        {
            std::lock_guard lock(mutex_);
            if (helping_ == 0) return;
        }
        helpers_.notify_all();
    }

    // A worker's blocking wait: runs queued jobs until `done` holds or the deadline passes.
    bool WaitHelping(const std::function<bool()>& done,
                     std::optional<std::chrono::steady_clock::time_point> deadline) {
        std::unique_lock lock(mutex_);
        while (!done()) {
            if (!queue_.empty()) {
                Job job = std::move(queue_.front());
                queue_.pop_front();
                lock.unlock();
                job.run();
                job = {};
                lock.lock();
                continue;
            }
            auto ready = [&] { return done() || !queue_.empty() || stopping_; };
            ++helping_;
            bool woken = true;
            if (deadline)
                woken = helpers_.wait_until(lock, *deadline, ready);
            else
                helpers_.wait(lock, ready);
            --helping_;
            if (!woken) return done();
            if (stopping_ && queue_.empty() && !done()) {
                // The pool is going away; fall back to a plain wait on the task.
                return false;
            }
        }
        return true;
    }

private:
    void StartLocked(int count) {
        if (!workers_.empty()) return;
        if (count <= 0) count = TaskPool::DefaultWorkerCount();
        for (int i = 0; i < count; ++i) workers_.emplace_back([this] { Loop(); });
    }

    void Loop() {
        onWorker = true;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (queue_.empty() && !stopping_) {
                Sleeper me;
                idle_.push_back(&me);
                me.wake.wait(lock, [&] { return me.woken; });
                --woken_;
            }
            if (stopping_) return;
            // A worker waiting on a task may have taken the job first.
            if (queue_.empty()) continue;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            job.run();
            job = {};
            lock.lock();
        }
    }

    std::mutex mutex_;
    // An idle worker sleeps on its own condition. The one that went idle last is woken first:
    // its core is the likeliest to still be its own and its caches warm.
    struct Sleeper {
        std::condition_variable wake;
        bool woken = false;
    };
    void WakeIdleLocked() {
        if (idle_.empty()) return;
        Sleeper* last = idle_.back();
        idle_.pop_back();
        last->woken = true;
        ++woken_;
        last->wake.notify_one();
    }
    std::vector<Sleeper*> idle_;
    size_t woken_ = 0;  // woken from idle_ and not yet running
    // Workers blocked on a task in WaitHelping.
    std::condition_variable helpers_;
    int helping_ = 0;
    std::deque<Job> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

// Canceling queued tasks may post main-thread continuations; a clean run drops those too.
ENGINE_STATICS_RESET(TaskPool) {
    TaskPool::Shutdown();
    MainThreadDispatcher::Clear();
}

// TaskPool

WorkerTask<void> TaskPool::Delay(int milliseconds, CancellationToken token) {
    auto state = std::make_shared<detail::TaskState<void>>();
    if (token.IsCancellationRequested()) {
        state->TryComplete(TaskStatus::Canceled);
        return WorkerTask<void>(state);
    }
    state->WatchToken(token, state);
    // The timer holds the state: a continuation may be the only other thing that waits on it.
    detail::RunAfter(std::chrono::milliseconds(std::max(0, milliseconds)), [state] {
        if (!state->TryStart()) return;
        state->value.emplace();
        state->TryComplete(TaskStatus::RanToCompletion);
    });
    return WorkerTask<void>(state);
}

void TaskPool::Start(int workerCount) {
    ThePool().Start(workerCount);
}
void TaskPool::Shutdown() {
    ThePool().Shutdown();
}
int TaskPool::WorkerCount() {
    return ThePool().WorkerCount();
}

int TaskPool::DefaultWorkerCount() {
    int hardware = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(2, hardware - 1);
}

bool TaskPool::IsWorkerThread() {
    return onWorker;
}

// Task state

namespace detail {

TaskStatus TaskStateBase::Status() const {
    std::lock_guard lock(mutex);
    return status;
}

std::exception_ptr TaskStateBase::Error() const {
    std::lock_guard lock(mutex);
    return error;
}

bool TaskStateBase::TryStart() {
    std::lock_guard lock(mutex);
    if (status != TaskStatus::WaitingToRun) return false;
    status = TaskStatus::Running;
    return true;
}

bool TaskStateBase::TryCancelBeforeStart() {
    {
        std::lock_guard lock(mutex);
        if (status != TaskStatus::WaitingToRun) return false;
    }
    return TryComplete(TaskStatus::Canceled);
}

bool TaskStateBase::TryComplete(TaskStatus finalStatus, std::exception_ptr finalError) {
    std::vector<std::function<void()>> next;
    CancellationToken watched;
    std::uint64_t registration = 0;
    {
        std::lock_guard lock(mutex);
        if (completed.load()) return false;
        status = finalStatus;
        error = std::move(finalError);
        completed = true;
        next.swap(continuations);
        std::swap(watched, token);
        std::swap(registration, tokenRegistration);
    }
    watched.Unregister(registration);
    changed.notify_all();
    ThePool().NotifyCompletion();
    for (auto& continuation : next) continuation();
    return true;
}

void TaskStateBase::AddContinuation(std::function<void()> next) {
    {
        std::lock_guard lock(mutex);
        if (!completed.load()) {
            continuations.push_back(std::move(next));
            return;
        }
    }
    next();
}

void TaskStateBase::WatchToken(const CancellationToken& watched, const TaskStatePtr& self) {
    if (!watched.CanBeCanceled()) return;
    std::weak_ptr<TaskStateBase> weak = self;
    auto id = watched.Register([weak] {
        if (auto state = weak.lock()) state->TryCancelBeforeStart();
    });
    if (id == 0) return;
    std::lock_guard lock(mutex);
    if (completed.load()) {
        // Ended while registering (the callback above, or a fast worker): nothing to watch.
        watched.Unregister(id);
        return;
    }
    token = watched;
    tokenRegistration = id;
}

bool TaskStateBase::Wait(std::optional<std::chrono::steady_clock::time_point> deadline) {
    if (completed.load()) return true;
    if (onWorker) {
        if (ThePool().WaitHelping([this] { return completed.load(); }, deadline)) return true;
        if (deadline && std::chrono::steady_clock::now() >= *deadline) return completed.load();
    }
    std::unique_lock lock(mutex);
    auto isDone = [&] { return completed.load(); };
    if (deadline) return changed.wait_until(lock, *deadline, isDone);
    changed.wait(lock, isDone);
    return true;
}

void Schedule(const TaskStatePtr& state, std::function<void()> job) {
    ThePool().Schedule(Job{state, std::move(job)});
}

std::string MessageOf(const std::exception_ptr& error) {
    if (!error) return "";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

}  // namespace detail
}  // namespace engine
