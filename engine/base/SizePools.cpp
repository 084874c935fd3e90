/*
 * Serves small requests from free lists by size and larger ones from the plain heap. PoolAllocate
 * tries the calling thread's list, then the shared pool's free list, then the unused end of the
 * pool's current chunk. PoolFree fills the thread's list up to its cap and sends further slots to
 * the shared pool. Both calls must get the same size for an object, since the size alone picks the
 * list and decides between pool and heap.
 */
#include "engine/base/SizePools.h"

#include <algorithm>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_PLAIN_HEAP 1
#endif
#endif

namespace engine {

#ifndef ENGINE_PLAIN_HEAP
namespace {
class SizePools {
public:
    static constexpr std::size_t GRAIN = 16;  // keeps the default new alignment

    void* Allocate(std::size_t size) {
        // Rounds up to steps of 16 bytes: sizes 17 to 32 share index 2 and get 32-byte slots.
        const std::size_t index = (size + GRAIN - 1) / GRAIN;
        std::lock_guard<std::mutex> lock(mutex_);
        Pool& pool = pools_[index];
        if (pool.free) {
            FreeSlot* slot = pool.free;
            pool.free = slot->next;
            return slot;
        }
        const std::size_t slotSize = index * GRAIN;
        // The pointers start out null, so the first request for a size also gets its chunk here.
        if (pool.next + slotSize > pool.end) {
            // For the largest slot, 512 bytes, 16 slots are 8192 bytes, so the 64 KiB floor
            // decides and the chunk holds 128 slots.
            const std::size_t chunk = std::max<std::size_t>(64 * 1024, slotSize * 16);
            pool.next = static_cast<char*>(::operator new(chunk, std::align_val_t(64)));
            pool.end = pool.next + chunk;
        }
        void* slot = pool.next;
        pool.next += slotSize;
        return slot;
    }
    void Free(void* pointer, std::size_t size) noexcept {
        const std::size_t index = (size + GRAIN - 1) / GRAIN;
        std::lock_guard<std::mutex> lock(mutex_);
        auto* slot = static_cast<FreeSlot*>(pointer);
        slot->next = pools_[index].free;
        pools_[index].free = slot;
    }

private:
    // The link is written over the freed object's own memory, so a free slot needs no extra
    // bookkeeping.
    struct FreeSlot {
        FreeSlot* next;
    };
    struct Pool {
        FreeSlot* free = nullptr;
        char* next = nullptr;
        char* end = nullptr;
    };
    std::mutex mutex_;
    // 512 / 16 + 1 gives 33 entries, so index 32, used for sizes 497 to 512, is in range.
    Pool pools_[POOLED_SIZE_LIMIT / GRAIN + 1];
};

SizePools& Pools() {
    static SizePools* pools = new SizePools();  // never destroyed: pooled objects may outlive statics
    return *pools;
}

// The slots this thread freed, kept for its next objects of their size before the shared pools.
// Trivially destructible on purpose: it is still used while statics (the tween manager) die.
constexpr int KEPT_PER_SIZE = 256;
struct ThreadSlots {
    struct Slot {
        Slot* next;
    };
    Slot* heads[POOLED_SIZE_LIMIT / SizePools::GRAIN + 1];
    int counts[POOLED_SIZE_LIMIT / SizePools::GRAIN + 1];
};
thread_local constinit ThreadSlots threadSlots{};
}  // namespace
#endif

void* PoolAllocate(std::size_t size) {
#ifndef ENGINE_PLAIN_HEAP
    if (size <= POOLED_SIZE_LIMIT) {
        const std::size_t index = (size + SizePools::GRAIN - 1) / SizePools::GRAIN;
        // No lock is needed because the list belongs to this thread.
        if (ThreadSlots::Slot* slot = threadSlots.heads[index]) {
            threadSlots.heads[index] = slot->next;
            --threadSlots.counts[index];
            return slot;
        }
        return Pools().Allocate(size);
    }
#endif
    return ::operator new(size);
}

void PoolFree(void* pointer, std::size_t size) noexcept {
    if (!pointer) return;
#ifndef ENGINE_PLAIN_HEAP
    if (size <= POOLED_SIZE_LIMIT) {
        const std::size_t index = (size + SizePools::GRAIN - 1) / SizePools::GRAIN;
        // A slot joins the list of the thread that frees it, whichever thread allocated it; the
        // cap limits how many one thread withholds from the others.
        if (threadSlots.counts[index] < KEPT_PER_SIZE) {
            auto* slot = static_cast<ThreadSlots::Slot*>(pointer);
            slot->next = threadSlots.heads[index];
            threadSlots.heads[index] = slot;
            ++threadSlots.counts[index];
            return;
        }
        return Pools().Free(pointer, size);
    }
#endif
    // Unsized: clang declares the sized global delete only with -fsized-deallocation.
    ::operator delete(pointer);
}

}  // namespace engine
