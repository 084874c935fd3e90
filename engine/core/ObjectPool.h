#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/base/Error.h"

namespace engine {

// A stack of released items handed out again by Get, so callers stop creating and destroying
// the same kind of object over and over (the platform's generic pool). T is usually a pointer
// or Ref to a GameObject or component; the pool holds the released items only, and its hooks
// decide what getting, releasing and destroying one means. Main thread only.
template <class T>
class ObjectPool {
public:
    // Creation parameters; copied into the pool, so the struct need not outlive the call. The
    // hooks are kept for the pool's life and must stay callable that long.
    struct Settings {
        std::function<T()> createFunc;            // makes a new item when none is free (required)
        std::function<void(T&)> actionOnGet;      // before Get returns an item
        std::function<void(T&)> actionOnRelease;  // when an item comes back
        std::function<void(T&)> actionOnDestroy;  // an item the pool drops (full, or Clear)
        bool collectionCheck = true;              // refuse releasing an item already in the pool
        int defaultCapacity = 10;                 // free slots reserved up front
        int maxSize = 10000;                      // free items kept; a release beyond it destroys
    };

    using Hook = std::function<void(T&)>;

    // Throws engine::Error without createFunc and ArgumentOutOfRangeError for maxSize < 1.
    explicit ObjectPool(Settings settings);
    // The same with the settings in the platform's argument order.
    explicit ObjectPool(std::function<T()> createFunc, Hook actionOnGet = {}, Hook actionOnRelease = {},
                        Hook actionOnDestroy = {}, bool collectionCheck = true, int defaultCapacity = 10,
                        int maxSize = 10000)
        : ObjectPool(Settings{std::move(createFunc), std::move(actionOnGet), std::move(actionOnRelease),
                              std::move(actionOnDestroy), collectionCheck, defaultCapacity, maxSize}) {}

    // A free item (the one released last) or a new one from createFunc; then actionOnGet.
    T Get();
    // Gives an item back: actionOnRelease, then kept, or destroyed when maxSize items are already
    // free. With collectionCheck an item that is already free is refused with engine::Error and
    // nothing else happens.
    void Release(T element);
    // Destroys every free item; items out of the pool stay counted and may still come back.
    void Clear();

    int CountAll() const { return countAll_; }
    int CountActive() const { return countAll_ - CountInactive(); }
    int CountInactive() const { return int(free_.size()); }

private:
    Settings settings_;
    std::vector<T> free_;
    int countAll_ = 0;
};

template <class T>
ObjectPool<T>::ObjectPool(Settings settings) : settings_(std::move(settings)) {
    if (!settings_.createFunc) throw Error("An object pool needs a createFunc.");
    if (settings_.maxSize < 1) throw ArgumentOutOfRangeError("Max Size must be greater than 0");
    free_.reserve(size_t(std::clamp(settings_.defaultCapacity, 0, settings_.maxSize)));
}

template <class T>
T ObjectPool<T>::Get() {
    auto take = [this] {
        if (free_.empty()) {
            ++countAll_;
            return settings_.createFunc();
        }
        T last = std::move(free_.back());
        free_.pop_back();
        return last;
    };
    T element = take();
    if (settings_.actionOnGet) settings_.actionOnGet(element);
    return element;
}

template <class T>
void ObjectPool<T>::Release(T element) {
    if (settings_.collectionCheck && std::find(free_.begin(), free_.end(), element) != free_.end()) {
        throw Error("Trying to release an object that has already been released to the pool.");
    }
    if (settings_.actionOnRelease) settings_.actionOnRelease(element);
    if (CountInactive() < settings_.maxSize) {
        free_.push_back(std::move(element));
    } else {
        --countAll_;
        if (settings_.actionOnDestroy) settings_.actionOnDestroy(element);
    }
}

template <class T>
void ObjectPool<T>::Clear() {
    std::vector<T> dropped;
    dropped.swap(free_);
    countAll_ -= int(dropped.size());
    if (settings_.actionOnDestroy) {
        for (T& element : dropped) settings_.actionOnDestroy(element);
    }
}

}  // namespace engine
