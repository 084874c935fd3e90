/*
 * Builds a sequence's timeline as a list of items sorted by start time, each holding an owned
 * tween or a callback. The public methods work out a time and pass it to Add or InsertCallback,
 * which ask Editable whether the sequence still accepts changes and then place the item with
 * InsertSorted. Three values must stay in step: the item starts, the sequence's duration, and
 * lastInsertTime, which Join reads.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

namespace {
// Moving lastInsertTime along with the items keeps a later Join aligned with the tween it refers
// to.
void Shift(detail::TweenCore& sequence, double seconds) {
    for (auto& item : sequence.Items()) item.start += seconds;
    sequence.duration += float(seconds);
    sequence.Extras().lastInsertTime += seconds;
}

void InsertSorted(detail::TweenCore& sequence, detail::SequenceItem item) {
    // An item inside the present timeline leaves the duration alone; one that ends later extends
    // it.
    sequence.duration = std::max(sequence.duration, float(item.End()));
    auto& items = sequence.Items();
    // upper_bound places a new item after those with the same start, so items at equal times keep
    // the order in which they were added.
    auto at =
        std::upper_bound(items.begin(), items.end(), item.start,
                         [](double start, const detail::SequenceItem& other) { return start < other.start; });
    items.insert(at, std::move(item));
}
}  // namespace

detail::TweenCore* Sequence::Editable(const char* operation) const {
    detail::TweenCore* core = Core();
    if (!core) {
        Log::Error(std::string("Sequence.") + operation + ": the sequence is no longer active");
        return nullptr;
    }
    // Time spent in the delay counts as started, even though OnStart has not fired yet.
    if (core->startFired || core->delayElapsed > 0.0 || core->parent) {
        Log::Error(std::string("Sequence.") + operation +
                   ": a sequence cannot change once it has started or is nested");
        return nullptr;
    }
    return core;
}

void Sequence::Add(const char* operation, double at, const Tween& tween, bool prepend) {
    detail::TweenCore* sequence = Editable(operation);
    if (!sequence) return;
    const std::string what = std::string("Sequence.") + operation + ": ";
    detail::TweenCore* child = TweenManager::Get().Find(tween.handle_);
    if (!child) {
        Log::Error(what + "the tween is not active");
        return;
    }
    // Editable has already refused a nested sequence, so with this test neither side has a parent
    // and no cycle can form.
    if (child == sequence || child->parent) {
        Log::Error(what + "the tween already belongs to a sequence");
        return;
    }
    if (child->startFired || child->delayElapsed > 0.0 || child->elapsed > 0.0) {
        Log::Error(what + "the tween has already started");
        return;
    }
    // Ownership moves only after the checks above, so a tween they refuse stays with the manager.
    // From here on `owned` keeps the child alive until the item takes it.
    std::unique_ptr<detail::TweenCore> owned = TweenManager::Get().Adopt(*child);
    if (!owned) {
        Log::Error(what + "the tween is not owned by the tween manager");
        return;
    }
    // This has to come before FullDuration is read for a prepend, since an endless length could
    // not be used to shift the timeline.
    if (child->Infinite()) {
        Log::Warning(what + "infinite loops inside a sequence run once");
        child->loops = 1;
    }
    if (child->speedBased) {
        Log::Warning(what + "a speed-based tween inside a sequence reads its duration as seconds");
        child->speedBased = false;
    }
    child->parent = sequence;
    // The delay becomes part of the item's start below, so it is marked as done to keep it from
    // being waited for twice.
    child->delayDone = true;
    child->playing = true;
    // The older items move first, so the new one is not shifted with them. A delay of 0.5 and a
    // length of 2 move them by 2.5 seconds, and the new item starts at 0.5.
    if (prepend) Shift(*sequence, double(child->delay) + child->FullDuration());
    detail::SequenceItem item;
    item.start = at + child->delay;
    item.tween = std::move(owned);
    InsertSorted(*sequence, std::move(item));
    // The time is stored without the delay: a tween appended at 3 with a delay of 0.5 starts at
    // 3.5, but a Join after it is placed from 3.
    sequence->Extras().lastInsertTime = at;
}

Sequence& Sequence::Append(const Tween& tween) {
    // The duration can be read only from a live core. Without one, Editable is called just to log
    // the error under this method's name.
    if (auto* core = Core())
        Add("Append", core->duration, tween, false);
    else
        Editable("Append");
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    Add("Prepend", 0.0, tween, true);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto* core = Core())
        Add("Join", core->Extras().lastInsertTime, tween, false);
    else
        Editable("Join");
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    // A negative time is moved to 0, the start of the timeline.
    Add("Insert", std::max(0.0f, atSeconds), tween, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // lastInsertTime stays as it is, so a Join after an interval still lines up with the last
    // tween and not with the end of the gap.
    if (auto* core = Editable("AppendInterval")) core->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* core = Editable("PrependInterval")) Shift(*core, std::max(0.0f, seconds));
    return *this;
}

// The callback sits at the present duration and adds no length, so a tween appended next starts at
// the same time, after it in the list.
Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (auto* core = Core()) return InsertCallback(core->duration, std::move(callback));
    Editable("AppendCallback");
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
    if (auto* core = Editable("InsertCallback")) {
        detail::SequenceItem item;
        // A time beyond the end extends the sequence to reach it. lastInsertTime is not touched,
        // so callbacks do not affect where Join places a tween.
        item.start = std::max(0.0f, atSeconds);
        item.callback = std::move(callback);
        InsertSorted(*core, std::move(item));
    }
    return *this;
}

}  // namespace engine::tween
