#pragma once
#include <cstddef>

namespace engine {

// Memory for small engine objects that are made and dropped often and walked in creation order
// (components, tweens): slots of one size come from chunks in address order, so objects created
// one after another sit side by side, and a freed slot is reused by the next object of its size.
// Chunks are never given back. Each thread keeps the slots it freed for its next objects of that
// size first (a hundred tweens are made and killed in a frame, and the pools' lock costs more than
// the rest of the allocation); slots kept when a thread ends are not returned. Sanitizer builds
// take every object from the plain heap, so use-after-free is still caught. Thread-safe.
inline constexpr std::size_t POOLED_SIZE_LIMIT = 512;  // larger objects use the plain heap

void* PoolAllocate(std::size_t size);
void PoolFree(void* pointer, std::size_t size) noexcept;

}  // namespace engine
