/*
 * Carries a web request from Send to its callbacks. Send copies the settings into a transfer for
 * the network thread, or queues a ready-made failure; both paths end in a posted Deliver, which
 * stores the outcome and runs the callbacks. The flags sent_, done_ and aborted_ only go from
 * false to true, so an object serves one request and a retry needs a new one.
 */
#include "engine/platform/web/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/web/NetworkThread.h"
#include "engine/routine/MainThreadDispatcher.h"

namespace engine {
namespace {

std::atomic<bool> offline{false};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool HasWebScheme(const std::string& url) {
    const std::string head = Lower(url.substr(0, 8));
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

}  // namespace

ENGINE_STATICS_RESET(WebRequest) {
    WebRequest::SetOffline(false);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(Token{}, std::move(url), WebRequestKind::Text);
}
std::shared_ptr<WebRequest> WebRequest::GetBytes(std::string url) {
    return std::make_shared<WebRequest>(Token{}, std::move(url), WebRequestKind::Bytes);
}
std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    return std::make_shared<WebRequest>(Token{}, std::move(url), WebRequestKind::Texture);
}
std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
    return std::make_shared<WebRequest>(Token{}, std::move(url), WebRequestKind::Head);
}

WebRequest::WebRequest(Token, std::string url, WebRequestKind kind)
    : url_(std::move(url)), kind_(kind), progress_(std::make_shared<std::atomic<std::uint64_t>>(0)) {}

WebRequest::~WebRequest() = default;

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    // Header injection through a line break would smuggle a second header or request.
    if (name.find_first_of("\r\n:") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos) {
        Log::Error("WebRequest: refused request header '" + name + "' (line break or colon in it)");
        return;
    }
    requestHeaders_.emplace_back(name, value);
}

void WebRequest::Send() {
    if (sent_) {
        Log::Error("WebRequest: " + url_ + " was already sent");
        return;
    }
    // Set before the checks below, so a request refused for its scheme or for offline mode also
    // counts as sent and cannot be sent again.
    sent_ = true;
    if (IsOffline()) return FailSoon("Offline mode: no network access");
    if (!HasWebScheme(url_)) return FailSoon("Unsupported URL scheme (http or https only): " + url_);

    WebTransferSettings settings;
    settings.url = url_;
    settings.kind = kind_;
    settings.timeout = timeout;
    // A negative limit is raised to 0 here, so the network thread never receives one below zero.
    settings.maxBytes = std::max<std::int64_t>(0, maxBytes);
    settings.redirectLimit = redirectLimit;
    settings.headers = requestHeaders_;
    // The completion runs on the network thread; it hands its reference to the main thread
    // rather than dropping it there.
    transferId_ = NetworkThread::Instance().Start(
        std::move(settings), progress_, [self = shared_from_this()](WebTransferOutcome outcome) mutable {
            MainThreadDispatcher::Post([self = std::move(self), outcome = std::move(outcome)]() mutable {
                self->Deliver(std::move(outcome));
            });
        });
}

// Posts the failure instead of delivering it here, so callbacks added right after Send still see
// it arrive later. transferId_ stays 0 on this path.
void WebRequest::FailSoon(std::string error) {
    WebTransferOutcome outcome;
    outcome.result = WebRequestResult::ConnectionError;
    outcome.error = std::move(error);
    MainThreadDispatcher::Post([self = shared_from_this(), outcome = std::move(outcome)]() mutable {
        self->Deliver(std::move(outcome));
    });
}

void WebRequest::OnCompleted(std::function<void(WebRequest&)> callback) {
    if (!callback) return;
    // done_ is already true while Deliver runs its callbacks, so one registered from inside a
    // callback runs at once and does not join the list being walked.
    if (done_) {
        callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void WebRequest::Abort() {
    if (!sent_ || done_ || aborted_) return;
    aborted_ = true;
    // An id of 0 means no transfer was started: the posted failure is still on its way, and
    // aborted_ alone changes what it reports.
    if (transferId_ != 0) NetworkThread::Instance().Abort(transferId_);
}

std::uint64_t WebRequest::downloadedBytes() const {
    return progress_->load(std::memory_order_relaxed);
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
    auto it = headers_.find(Lower(name));
    return it == headers_.end() ? std::string() : it->second;
}

void WebRequest::Deliver(WebTransferOutcome outcome) {
    if (done_) return;
    // Abort may come after the network thread has already posted a finished outcome. Replacing it
    // here makes the request end as aborted even then, with no body, headers or status left over.
    if (aborted_) {
        outcome = {};
        outcome.result = WebRequestResult::ConnectionError;
        outcome.error = "Request aborted";
    }
    done_ = true;
    result_ = outcome.result;
    error_ = std::move(outcome.error);
    responseCode_ = outcome.responseCode;
    body_ = std::move(outcome.body);
    // Settles the counter on the size of the body kept, which is 0 after an abort.
    progress_->store(body_.size(), std::memory_order_relaxed);
    headers_.clear();
    // A repeated header keeps its first value, the one servers put first on purpose.
    for (auto& [name, value] : outcome.headers) headers_.emplace(std::move(name), std::move(value));

    // The list is moved out so that the callbacks, and whatever they captured, are released when
    // this call ends. A callback that captured its own request would otherwise keep it alive in a
    // cycle.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks) {
        // Caught per callback, so a std::exception from one does not keep the later ones from
        // running.
        try {
            callback(*this);
        } catch (const std::exception& e) {
            Log::Error("WebRequest completion for " + url_ + " threw: " + e.what());
        }
    }
}

void WebRequest::SetOffline(bool value) {
    offline.store(value);
}

bool WebRequest::IsOffline() {
    return offline.load();
}

void WebRequest::Shutdown() {
    NetworkThread::Instance().Shutdown();
}

}  // namespace engine
