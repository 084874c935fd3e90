#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Error.h"

namespace engine {

// Raised by CancellationToken::ThrowIfCancellationRequested; a worker task that ends with it
// counts as canceled, not faulted.
class OperationCanceledError : public Error {
public:
    explicit OperationCanceledError(const std::string& message = "The operation was canceled.")
        : Error(message) {}
};

namespace detail {
struct CancellationState;
}

// A cheap, copyable view of a CancellationTokenSource: work checks it, only the source cancels.
// A default-constructed token (None) can never be canceled. Thread-safe.
class CancellationToken {
public:
    static const CancellationToken None;

    constexpr CancellationToken() = default;

    bool IsCancellationRequested() const;
    // False for None: work may skip polling a token that can never fire.
    bool CanBeCanceled() const { return state_ != nullptr; }
    void ThrowIfCancellationRequested() const;

    // Calls `callback` once when cancellation is requested, on the thread that cancels (the
    // timer thread for CancelAfter); at once, on this thread, when already canceled. The token
    // keeps the callback until it runs or is unregistered. Returns an id for Unregister, 0 when
    // nothing was kept (None, or already canceled).
    std::uint64_t Register(std::function<void()> callback) const;
    // Forgets a callback that has not started yet; returns whether it was still registered.
    bool Unregister(std::uint64_t id) const;

    // Blocks up to `timeout` or until canceled; returns whether cancellation was requested.
    bool WaitForCancellation(std::chrono::milliseconds timeout) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

inline const CancellationToken CancellationToken::None{};

// Owns the right to cancel. Move-only; destroying or disposing it stops its timer and unlinks it
// from its parents, while tokens already handed out stay readable (and stay canceled if they were).
class CancellationTokenSource {
public:
    CancellationTokenSource();
    // Cancels itself after `millisecondsDelay` (see CancelAfter).
    explicit CancellationTokenSource(int millisecondsDelay);
    CancellationTokenSource(CancellationTokenSource&&) noexcept;
    CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    ~CancellationTokenSource();

    // Requests cancellation and runs the registered callbacks on this thread; an exception from a
    // callback is logged and the others still run. Cancelling twice, or after Dispose, does nothing.
    void Cancel();
    // Cancels once `milliseconds` of real time have passed (a later call replaces the deadline;
    // a negative value clears it). The deadline is also checked whenever the token is read, so
    // readers never see a late cancel.
    void CancelAfter(int milliseconds);
    bool IsCancellationRequested() const;
    CancellationToken Token() const;
    void Dispose();

    // A source that is canceled when any of `tokens` is, or by its own Cancel.
    static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);
    template <class... Tokens>
    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& first,
                                                           const Tokens&... rest) {
        return CreateLinkedTokenSource({first, rest...});
    }

private:
    struct Link {
        CancellationToken parent;
        std::uint64_t registration;
    };
    void Unlink();
    std::shared_ptr<detail::CancellationState> state_;
    std::vector<Link> links_;
    bool disposed_ = false;
};

namespace detail {
// Runs `work` on the shared timer thread once `delay` has passed. The timer owns the function
// until then; `work` must be quick (it runs on the one thread all timers share).
void RunAfter(std::chrono::milliseconds delay, std::function<void()> work);
}  // namespace detail

}  // namespace engine
