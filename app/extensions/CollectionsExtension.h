#pragma once
#include <iterator>
#include <vector>

#include "engine/base/Error.h"
#include "engine/base/Random.h"

namespace Library::Extensions {

class CollectionsExtension {
public:
    // The element at an index uniform in [0, count); an empty list is an out-of-range error.
    template <class T>
    static const T& GetRandomElement(const std::vector<T>& list) {
        if (list.empty()) throw engine::ArgumentOutOfRangeError("GetRandomElement on an empty collection");
        return list[size_t(engine::Random::Range(0, int(list.size())))];
    }
};

}  // namespace Library::Extensions

namespace NEL::GameUtils {

class CollectionsExtension {
public:
    // Counts the sequence, then returns its k-th element with k uniform in [0, count).
    template <class Sequence>
    static auto GetRandomElement(const Sequence& sequence) -> decltype(*std::begin(sequence)) {
        int count = int(std::distance(std::begin(sequence), std::end(sequence)));
        if (count == 0) throw engine::ArgumentOutOfRangeError("GetRandomElement on an empty collection");
        auto it = std::begin(sequence);
        std::advance(it, engine::Random::Range(0, count));
        return *it;
    }
};

}  // namespace NEL::GameUtils
