#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "engine/platform/web/WebRequest.h"

namespace engine {

// What the network thread needs to run one transfer; copied from the request at Send.
struct WebTransferSettings {
    std::string url;
    WebRequestKind kind = WebRequestKind::Text;
    double timeout = 0.0;  // seconds, 0: none
    std::int64_t maxBytes = WebRequest::DEFAULT_MAX_BYTES;
    int redirectLimit = WebRequest::DEFAULT_REDIRECT_LIMIT;
    std::vector<std::pair<std::string, std::string>> headers{};
};

// How a transfer ended, as the request will report it.
struct WebTransferOutcome {
    WebRequestResult result = WebRequestResult::ConnectionError;
    std::string error;
    long responseCode = 0;
    std::vector<std::uint8_t> body{};
    std::vector<std::pair<std::string, std::string>> headers{};  // final response, names lower case
};

// The one thread that runs every web transfer, on a libcurl multi handle. It never touches
// requests or logs: it hands each outcome to the transfer's completion function, called on the
// network thread, which posts it to the main thread. All members are thread-safe.
class NetworkThread {
public:
    using Completion = std::function<void(WebTransferOutcome)>;

    static NetworkThread& Instance();

    // Queues a transfer (starting the thread if needed) and returns its id (never 0). `progress`
    // receives the body bytes so far; `done` runs exactly once, unless Shutdown drops it. Both
    // are kept until the transfer ends.
    int Start(WebTransferSettings settings, std::shared_ptr<std::atomic<std::uint64_t>> progress,
              Completion done);
    // Ends a queued or running transfer at once; its completion reports "Request aborted".
    void Abort(int transferId);
    // Drops every transfer without completing it and joins the thread.
    void Shutdown();

    ~NetworkThread();

private:
    NetworkThread();
    struct Transfer;
    struct Command;
    struct MultiDeleter {
        void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
    };
    void Run();

    std::mutex mutex_;
    std::vector<Command> commands_;
    // Transfers left when the thread stopped; released by Shutdown on its caller's thread.
    std::vector<std::unique_ptr<Transfer>> dropped_;
    bool stopping_ = false;
    int nextId_ = 1;
    std::unique_ptr<CURLM, MultiDeleter> multi_;
    std::thread thread_;
};

}  // namespace engine
