#include "sdk/common/DeliveryQueue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/routine/MainThreadDispatcher.h"
#include "engine/routine/TaskPool.h"
#include "sdk/common/SdkRun.h"

namespace sdk::common {

struct DeliveryQueue::Shared {
    struct Item {
        bool ready = false;
        DeliveryThread thread = DeliveryThread::Worker;
        std::function<void()> callback;
        engine::CancellationToken token;
    };
    std::mutex mutex;
    std::uint64_t nextSequence = 0;
    std::uint64_t nextRelease = 0;
    std::map<std::uint64_t, Item> items;
    bool releasing = false;
    // A main-thread item has been posted and has not run yet: later items wait for it.
    bool mainInFlight = false;

    // Called on a worker once an item's delay is over.
    void MarkReady(const std::shared_ptr<Shared>& self, std::uint64_t sequence, bool dropped) {
        {
            std::lock_guard lock(mutex);
            auto found = items.find(sequence);
            if (found == items.end()) return;
            found->second.ready = true;
            if (dropped) found->second.callback = nullptr;
        }
        Drain(self);
    }

    // Releases, in sequence, every item whose turn has come. One thread releases at a time, so
    // worker callbacks never overlap; a main-thread item holds back the rest until it has run.
    void Drain(const std::shared_ptr<Shared>& self) {
        std::unique_lock lock(mutex);
        if (releasing || mainInFlight) return;
        releasing = true;
        for (;;) {
            auto it = items.find(nextRelease);
            if (it == items.end() || !it->second.ready) break;
            Item item = std::move(it->second);
            items.erase(it);
            ++nextRelease;
            if (!item.callback || item.token.IsCancellationRequested()) continue;
            if (item.thread == DeliveryThread::Main) {
                mainInFlight = true;
                lock.unlock();
                PostToMain(self, std::move(item));
                lock.lock();
                break;
            }
            lock.unlock();
            RunGuarded(item.callback);
            lock.lock();
        }
        releasing = false;
    }

    static void PostToMain(const std::shared_ptr<Shared>& self, Item item) {
        engine::MainThreadDispatcher::Post([self, token = item.token, callback = std::move(item.callback)] {
            if (!token.IsCancellationRequested()) RunGuarded(callback);
            {
                std::lock_guard lock(self->mutex);
                self->mainInFlight = false;
            }
            // Whatever waited behind it goes on from a worker.
            engine::TaskPool::Run([self] { self->Drain(self); }, token);
        });
    }

    static void RunGuarded(const std::function<void()>& callback) {
        try {
            callback();
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("SDK callback failed: ") + error.what());
        } catch (...) {
            engine::Log::Error("SDK callback failed.");
        }
    }
};

DeliveryQueue::DeliveryQueue() : shared_(std::make_shared<Shared>()) {}

void DeliveryQueue::Deliver(float delaySeconds, DeliveryThread thread, std::function<void()> callback) const {
    engine::CancellationToken token = SdkRun::Token();
    std::uint64_t sequence;
    {
        std::lock_guard lock(shared_->mutex);
        sequence = shared_->nextSequence++;
        shared_->items[sequence] = Shared::Item{false, thread, std::move(callback), token};
    }
    int milliseconds = int(std::lround(std::max(0.0f, delaySeconds) * 1000.0f));
    std::shared_ptr<Shared> shared = shared_;
    // Even without a delay the item is released from a worker, never inside this call.
    engine::TaskPool::Delay(milliseconds, token)
        .ContinueWith([shared, sequence](const engine::WorkerTask<void>& wait) {
            shared->MarkReady(shared, sequence, wait.IsCanceled());
        });
}

}  // namespace sdk::common
