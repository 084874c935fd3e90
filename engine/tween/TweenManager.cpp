#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Runtime.h"

namespace engine::tween {

namespace {
[[maybe_unused]] const int TWEEN_HOOK = FrameHooks::Add(
    FramePhase::Tweens,
    [] {
        TweenManager& manager = TweenManager::Get();
        if (manager.phaseEnabled) manager.Update(Time::deltaTime, Time::unscaledDeltaTime);
    },
    0, "tweens");
}  // namespace

ENGINE_STATICS_RESET(TweenManager) {
    TweenManager::Get().Reset();
}

detail::TweenCore& TweenManager::Create(bool sequence) {
    // Default- (not value-) initialized: every member has its initializer, and zeroing the whole
    // record first costs more than the rest of creating a tween.
    std::unique_ptr<detail::TweenCore> core(new detail::TweenCore);
    uint32_t slot;
    if (freeSlots_.empty()) {
        slot = uint32_t(slots_.size());
        slots_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    slots_[slot].core = core.get();
    core->id = uint64_t(slots_[slot].generation) << 32 | slot;
    core->isSequence = sequence;
    if (sequence) core->ease = Ease::Linear;
    core->holdFrame = HoldFrameForNow();
    detail::TweenCore& result = *core;
    pending_.push_back(std::move(core));
    ++liveCount_;
    return result;
}

detail::TweenCore* TweenManager::Find(uint64_t id) const {
    const uint64_t slot = id & 0xffffffffu;
    if (slot >= slots_.size()) return nullptr;
    const Slot& entry = slots_[slot];
    return entry.generation == uint32_t(id >> 32) ? entry.core : nullptr;
}

std::unique_ptr<detail::TweenCore> TweenManager::Adopt(detail::TweenCore& tween) {
    auto take =
        [&](std::vector<std::unique_ptr<detail::TweenCore>>& list) -> std::unique_ptr<detail::TweenCore> {
        // Most adoptions take a tween created a moment ago: search from the back.
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i].get() == &tween) {
                --liveCount_;
                ++removals_;
                return std::move(list[i]);  // leaves a null slot, removed at the next compaction
            }
        }
        return nullptr;
    };
    if (auto owned = take(pending_)) return owned;
    return take(active_);
}

void TweenManager::FreeSlot(uint64_t id) {
    const uint32_t slot = uint32_t(id & 0xffffffffu);
    Slot& entry = slots_[slot];
    if (entry.generation != uint32_t(id >> 32)) return;
    entry.core = nullptr;
    if (++entry.generation == 0) entry.generation = 1;  // 0 never matches: ids are never 0
    freeSlots_.push_back(slot);
}

void TweenManager::Unregister(detail::TweenCore& tween) {
    FreeSlot(tween.id);
    if (!tween.extras()) return;
    for (auto& item : tween.Items()) {
        if (item.tween && !item.tween->killed) {
            item.tween->killed = true;
            Unregister(*item.tween);
        }
    }
}

void TweenManager::Kill(detail::TweenCore& tween, bool complete, bool notify) {
    if (tween.killed) return;
    if (complete) {
        tween.Complete(false);
        if (tween.killed) return;  // completing auto-killed it
    }
    tween.killed = true;
    tween.playing = false;
    Unregister(tween);
    if (!tween.parent) {
        --liveCount_;
        ++removals_;
    }
    if (notify) tween.Fire(&detail::TweenExtras::onKill, "tween OnKill");
}

int TweenManager::ForEach(const std::function<bool(const detail::TweenCore&)>& filter,
                          const std::function<void(detail::TweenCore&)>& action) {
    std::vector<uint64_t> chosen;
    for (auto* list : {&active_, &pending_}) {
        for (auto& core : *list) {
            if (core && !core->killed && filter(*core)) chosen.push_back(core->id);
        }
    }
    // By id: an action may kill or create others, and a killed tween is never visited again.
    for (uint64_t id : chosen) {
        detail::TweenCore* core = Find(id);
        if (core && !core->parent) action(*core);
    }
    return int(chosen.size());
}

int TweenManager::HoldFrameForNow() const {
    return lastUpdateFrame_ == Time::frameCount ? -1 : Time::frameCount;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    lastUpdateFrame_ = Time::frameCount;
    for (auto& core : pending_) {
        if (core) active_.push_back(std::move(core));
    }
    pending_.clear();
    // Tweens created by callbacks meanwhile wait in pending_ for the next frame.
    const size_t count = active_.size();
    // Where the first dead entry is, so the sweep below starts there (the long-lived tweens sit in
    // front). Exact while every removal of the phase is a tween's own, seen right after its step;
    // any other (a callback killing or adopting another tween) sweeps the whole list.
    size_t firstDead = count;
    const uint64_t removalsBefore = removals_;
    uint64_t ownRemovals = 0;
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore* core = active_[i].get();
        if (!core || core->killed) {
            firstDead = std::min(firstDead, i);
            continue;
        }
        double step = core->realTime ? unscaledDeltaTime : deltaTime;
        if (core->holdFrame == Time::frameCount) step = 0.0;
        if (!core->AdvanceWithinLoop(step) &&
            !detail::GuardedTweenCall("tween", *core, [&] { core->Advance(step); }))
            Kill(*core, false, false);
        if (active_[i].get() != core || core->killed) {
            firstDead = std::min(firstDead, i);
            ++ownRemovals;
        }
    }
    if (removals_ - removalsBefore != ownRemovals) firstDead = 0;
    active_.erase(std::remove_if(active_.begin() + std::ptrdiff_t(firstDead), active_.end(),
                                 [](const auto& core) { return !core || core->killed; }),
                  active_.end());
}

int TweenManager::ActiveCount() const {
    return liveCount_;
}

void TweenManager::Reset() {
    active_.clear();
    pending_.clear();
    // Handles made before stay stale: every slot moves on to a new generation.
    freeSlots_.clear();
    for (size_t slot = slots_.size(); slot-- > 0;) FreeSlot(uint64_t(slots_[slot].generation) << 32 | slot);
    lastUpdateFrame_ = -1;
    liveCount_ = 0;
    phaseEnabled = true;
}

}  // namespace engine::tween
