#pragma once
#include <cstddef>

#include "engine/base/SizePools.h"

namespace engine::tween::detail {

// What a tween animates: reads its start from the target, writes values along the way. The
// tween calls these only while its target is alive, so a plugin may keep a plain reference to
// the target component it was made for.
class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    // Pooled like the tweens that own them.
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* pointer, std::size_t size) noexcept { PoolFree(pointer, size); }
    // Reads the start value (when the tween starts, after its delay); `relative` makes the end
    // value an offset from that start.
    virtual void Capture(bool relative) = 0;
    // From(): the current value becomes the end, the given end value (an offset from the current
    // value when `relative`) becomes the start, and is written at once.
    virtual void CaptureFrom(bool relative) = 0;
    // Writes the value at eased progress `eased` (may leave 0..1 with Back and Elastic eases);
    // `linear` is the same progress before easing. Incremental loops pass `loop`, the number of
    // whole changes to add; 0 otherwise.
    virtual void Apply(float eased, float linear, int loop) = 0;
    // Length of the change in the value's own units, for speed-based tweens.
    virtual float Distance() const = 0;
};

}  // namespace engine::tween::detail
