#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct WebTransferOutcome;

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// What the request asks for and keeps. Texture keeps the raw bytes and says so; turning them
// into a texture belongs to the render module.
enum class WebRequestKind { Head, Text, Bytes, Texture };

// One HTTP(S) request, run by the engine's single network thread (libcurl) and completed on the
// main thread through MainThreadDispatcher, so every result field and callback is main-thread
// state: nothing changes between two dispatcher runs. Only http and https URLs are accepted, TLS
// peers are always verified, redirects are followed up to redirectLimit.
//
// Requests are shared objects: the network side keeps the request alive until its completion
// has been delivered, so `WebRequest::Get(url)->Send()` with a callback may be fired and
// forgotten. Main thread only, except where stated.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
    struct Token {};

public:
    static constexpr std::int64_t DEFAULT_MAX_BYTES = std::int64_t(64) << 20;
    static constexpr int DEFAULT_REDIRECT_LIMIT = 5;

    static std::shared_ptr<WebRequest> Get(std::string url);  // body kept as text
    static std::shared_ptr<WebRequest> GetBytes(std::string url);
    static std::shared_ptr<WebRequest> GetTexture(std::string url);
    static std::shared_ptr<WebRequest> Head(std::string url);
    // Use the factories; requests must live in a shared_ptr.
    WebRequest(Token, std::string url, WebRequestKind kind);
    ~WebRequest();

    // Settings, read once by Send.
    double timeout = 0.0;                       // seconds for the whole transfer; 0: no limit
    std::int64_t maxBytes = DEFAULT_MAX_BYTES;  // a longer body ends as DataProcessingError
    int redirectLimit = DEFAULT_REDIRECT_LIMIT;
    void SetRequestHeader(const std::string& name, const std::string& value);

    // Starts the request. It completes on a later MainThreadDispatcher::RunPending, never inside
    // this call, even when it fails at once (bad scheme, offline). Sending twice is logged and
    // ignored.
    void Send();
    // Runs `callback` on the main thread when the request completes (at once if it already has).
    // The request keeps the callback until then.
    void OnCompleted(std::function<void(WebRequest&)> callback);
    // Ends a sent request as ConnectionError "Request aborted" (delivered like any result);
    // ignored once done or before Send.
    void Abort();

    const std::string& url() const { return url_; }
    WebRequestKind kind() const { return kind_; }
    bool isTexture() const { return kind_ == WebRequestKind::Texture; }
    bool isDone() const { return done_; }
    // For routine waits, as AsyncOperation.
    bool keepWaiting() const { return !done_; }
    WebRequestResult result() const { return result_; }
    // Empty on success.
    const std::string& error() const { return error_; }
    // HTTP status of the last response; 0 when none arrived.
    long responseCode() const { return responseCode_; }
    // Body bytes received so far; readable while in progress (the network thread updates it).
    std::uint64_t downloadedBytes() const;
    const std::vector<std::uint8_t>& data() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    // A header of the final response, by case-insensitive name; empty when absent.
    std::string GetResponseHeader(const std::string& name) const;
    // Every header of the final response, names in lower case.
    const std::map<std::string, std::string>& GetResponseHeaders() const { return headers_; }

    // Offline mode (--offline): every later request fails as ConnectionError without touching
    // the network. Any thread.
    static void SetOffline(bool offline);
    static bool IsOffline();
    // Stops the network thread (the host calls it at exit); requests still running are
    // dropped undelivered. A later Send starts the thread again.
    static void Shutdown();

private:
    void Deliver(WebTransferOutcome outcome);
    void FailSoon(std::string error);

    const std::string url_;
    const WebRequestKind kind_;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    bool sent_ = false;
    bool done_ = false;
    bool aborted_ = false;
    int transferId_ = 0;
    WebRequestResult result_ = WebRequestResult::InProgress;
    std::string error_;
    long responseCode_ = 0;
    std::vector<std::uint8_t> body_;
    std::map<std::string, std::string> headers_;
    std::shared_ptr<std::atomic<std::uint64_t>> progress_;
    std::vector<std::function<void(WebRequest&)>> callbacks_;
};

}  // namespace engine
