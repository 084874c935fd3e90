#pragma once
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/base/Error.h"

namespace engine {

// A pool of reusable elements. Get hands out an idle element (or a new one from `create`) after
// `onGet`; Release takes it back after `onRelease`, or drops it through `onDestroy` when
// `maxSize` elements already wait. With `collectionCheck`, releasing an element that already
// waits raises engine::Error. The pool owns nothing: it holds element values (Refs, handles), and
// the hooks decide what creating and destroying mean. Main thread only.
template <class T>
class ObjectPool {
public:
    using Hook = std::function<void(T&)>;

    explicit ObjectPool(std::function<T()> create, Hook onGet = {}, Hook onRelease = {}, Hook onDestroy = {},
                        bool collectionCheck = true, int defaultCapacity = 10, int maxSize = 10000)
        : create_(std::move(create)),
          onGet_(std::move(onGet)),
          onRelease_(std::move(onRelease)),
          onDestroy_(std::move(onDestroy)),
          collectionCheck_(collectionCheck),
          maxSize_(maxSize) {
        if (maxSize <= 0) throw Error("ObjectPool: the maximum size must be greater than 0");
        idle_.reserve(size_t(std::max(defaultCapacity, 0)));
    }

    T Get() {
        T element;
        if (idle_.empty()) {
            element = create_();
            ++countAll_;
        } else {
            element = std::move(idle_.back());
            idle_.pop_back();
        }
        if (onGet_) onGet_(element);
        return element;
    }

    void Release(T element) {
        if (collectionCheck_ && std::find(idle_.begin(), idle_.end(), element) != idle_.end())
            throw Error("ObjectPool: an element was released to the pool twice");
        if (onRelease_) onRelease_(element);
        if (int(idle_.size()) < maxSize_) {
            idle_.push_back(std::move(element));
        } else {
            --countAll_;
            if (onDestroy_) onDestroy_(element);
        }
    }

    // Drops every idle element through `onDestroy`.
    void Clear() {
        for (T& element : idle_) {
            if (onDestroy_) onDestroy_(element);
        }
        countAll_ -= int(idle_.size());
        idle_.clear();
    }

    int CountAll() const { return countAll_; }
    int CountInactive() const { return int(idle_.size()); }
    int CountActive() const { return countAll_ - CountInactive(); }

private:
    std::function<T()> create_;
    Hook onGet_, onRelease_, onDestroy_;
    bool collectionCheck_;
    int maxSize_;
    int countAll_ = 0;
    std::vector<T> idle_;
};

}  // namespace engine
