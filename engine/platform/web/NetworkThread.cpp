/*
 * Runs HTTP transfers on one background thread with curl's multi interface. Start and Abort append
 * commands under mutex_ and wake the thread; Run takes them in batches, drives curl and passes
 * each ended transfer's outcome to its completion on that thread. A Transfer owns its curl handle,
 * buffers and completion, and moves from the command queue to Run's map. Shutdown joins the thread
 * and frees what is left without calling its completions; a later Start launches a new thread.
 */
#include "engine/platform/web/NetworkThread.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace engine {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Loopback never goes through a proxy; the user's own no_proxy list is kept.
std::string NoProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        // The lower-case name wins, and an empty variable counts as unset; no_proxy=intranet adds
        // ",intranet".
        if (const char* value = std::getenv(name); value && *value) {
            list += ",";
            list += value;
            break;
        }
    }
    return list;
}

}  // namespace

struct NetworkThread::Command {
    enum class Kind { Start, Abort } kind = Kind::Start;
    int id = 0;
    std::unique_ptr<Transfer> transfer;  // Start only
};

// curl holds raw pointers to this object and its errorText, so it must keep its address while the
// handle lives; that is why it is passed around by unique_ptr.
struct NetworkThread::Transfer {
    int id = 0;
    WebTransferSettings settings;
    std::shared_ptr<std::atomic<std::uint64_t>> progress;
    Completion done;
    CURL* easy = nullptr;
    curl_slist* requestHeaders = nullptr;
    std::vector<std::uint8_t> body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string statusLine;
    bool oversize = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first, since it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (requestHeaders) curl_slist_free_all(requestHeaders);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // With a cap of 100 and 90 bytes held, a chunk of 20 makes 110 and is refused whole; a
        // total of exactly 100 passes.
        if (std::int64_t(self->body.size() + bytes) > self->settings.maxBytes) {
            self->oversize = true;
            return 0;  // makes curl end the transfer with CURLE_WRITE_ERROR
        }
        self->body.insert(self->body.end(), data, data + bytes);
        // Relaxed order is enough for a bare count; the body itself is handed over in Complete,
        // not through this value.
        self->progress->store(self->body.size(), std::memory_order_relaxed);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        std::string line(data, bytes);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new response (after a redirect or a 100 Continue) replaces the previous headers.
            self->headers.clear();
            self->statusLine = Trim(line);
        } else if (auto colon = line.find(':'); colon != std::string::npos) {
            // Splits at the first colon, so a value may contain more of them: "Content-Type:
            // text/html" becomes content-type and text/html. Repeated headers stay separate, in
            // order of arrival.
            self->headers.emplace_back(Lower(Trim(line.substr(0, colon))), Trim(line.substr(colon + 1)));
        }
        return bytes;
    }

    // False when curl refused the setup (out of memory, or an option this libcurl lacks).
    bool Configure() {
        easy = curl_easy_init();
        if (!easy) return false;
        bool ok = true;
        // After the first refusal the rest are skipped. The value's type is kept by auto because
        // curl_easy_setopt reads it as a variable argument: numeric options need a real long,
        // hence 1L and the casts below. A negative redirect limit becomes 0 (none followed), since
        // curl reads -1 as unlimited; a timeout of 0 or less becomes 0, which means no limit.
        auto set = [&](CURLoption option, auto value) {
            ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
        };
        set(CURLOPT_URL, settings.url.c_str());
        set(CURLOPT_PRIVATE, static_cast<void*>(this));
        set(CURLOPT_ERRORBUFFER, errorText);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, long(std::max(0, settings.redirectLimit)));
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        set(CURLOPT_TIMEOUT_MS, long(std::max(0.0, settings.timeout) * 1000.0));
        set(CURLOPT_ACCEPT_ENCODING, "");
        set(CURLOPT_USERAGENT, "bakery/1.0");
        const std::string noProxy = NoProxyList();
        set(CURLOPT_NOPROXY, noProxy.c_str());
        set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        set(CURLOPT_HEADERDATA, static_cast<void*>(this));
        if (settings.kind == WebRequestKind::Head) {
            set(CURLOPT_NOBODY, 1L);
        } else {
            set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
            set(CURLOPT_WRITEDATA, static_cast<void*>(this));
            // Refuses a declared oversize body before any of it arrives.
            set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(settings.maxBytes));
        }
        for (const auto& [name, value] : settings.headers)
            requestHeaders = curl_slist_append(requestHeaders, (name + ": " + value).c_str());
        // curl does not copy this list, so it lives until the destructor.
        if (requestHeaders) set(CURLOPT_HTTPHEADER, requestHeaders);
        return ok;
    }

    WebTransferOutcome Finish(CURLcode code) {
        WebTransferOutcome outcome;
        long status = 0;
        if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        outcome.responseCode = status;
        const std::string detail =
            errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
        switch (code) {
            case CURLE_OK:
                // CURLE_OK says only that the exchange completed, so a 404 lands here and is
                // reported with its status line, or as "HTTP 404" without one.
                if (status >= 400) {
                    outcome.result = WebRequestResult::ProtocolError;
                    outcome.error = statusLine.empty() ? "HTTP " + std::to_string(status) : statusLine;
                } else {
                    outcome.result = WebRequestResult::Success;
                }
                break;
            case CURLE_WRITE_ERROR:
            case CURLE_FILESIZE_EXCEEDED:
                // Two routes lead to the cap message: a declared length over the cap gives
                // CURLE_FILESIZE_EXCEEDED, and a body that grows past it makes OnBody stop with
                // oversize set.
                if (oversize || code == CURLE_FILESIZE_EXCEEDED) {
                    outcome.result = WebRequestResult::DataProcessingError;
                    outcome.error = "Response body exceeds the size cap of " +
                                    std::to_string(settings.maxBytes) + " bytes";
                } else {
                    outcome.result = WebRequestResult::DataProcessingError;
                    outcome.error = detail;
                }
                break;
            case CURLE_TOO_MANY_REDIRECTS:
                outcome.result = WebRequestResult::ProtocolError;
                outcome.error = "Redirect limit exceeded (" + std::to_string(settings.redirectLimit) + ")";
                break;
            case CURLE_OPERATION_TIMEDOUT:
                outcome.result = WebRequestResult::ConnectionError;
                outcome.error = "Request timeout: " + detail;
                break;
            default:
                outcome.result = WebRequestResult::ConnectionError;
                outcome.error = detail;
                break;
        }
        // Error responses keep body and headers so the caller can read them; a body cut off by a
        // connection error or the cap is not passed on.
        if (outcome.result == WebRequestResult::Success ||
            outcome.result == WebRequestResult::ProtocolError) {
            outcome.body = std::move(body);
            outcome.headers = std::move(headers);
        }
        return outcome;
    }

    void Complete(WebTransferOutcome outcome) {
        // Emptied before the call, so the completion runs at most once. Run calls this without
        // mutex_ held, so the completion may use Start or Abort, but not Shutdown, which would
        // join its own thread.
        Completion callback = std::move(done);
        done = nullptr;
        if (callback) callback(std::move(outcome));
    }
};

NetworkThread& NetworkThread::Instance() {
    static NetworkThread instance;
    return instance;
}

NetworkThread::NetworkThread() {
    // Thread-safe in this libcurl, but done once here, before any transfer exists.
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

NetworkThread::~NetworkThread() {
    Shutdown();
}

int NetworkThread::Start(WebTransferSettings settings, std::shared_ptr<std::atomic<std::uint64_t>> progress,
                         Completion done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->settings = std::move(settings);
    transfer->progress = std::move(progress);
    transfer->done = std::move(done);
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    if (nextId_ <= 0) nextId_ = 1;
    transfer->id = id;
    // First use, or first after a Shutdown. multi_ has to exist before the thread starts, because
    // Run reads it without the lock.
    if (!thread_.joinable()) {
        multi_.reset(curl_multi_init());
        stopping_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    commands_.push_back({Command::Kind::Start, id, std::move(transfer)});
    // Without the wake-up the command could wait for up to a second in Run's poll.
    if (multi_) curl_multi_wakeup(multi_.get());
    return id;
}

// Only queues the request. Sharing the queue with Start keeps the order, so an Abort finds the
// transfer started before it; an id that already ended is ignored by Run.
void NetworkThread::Abort(int transferId) {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return;
    commands_.push_back({Command::Kind::Abort, transferId, nullptr});
    if (multi_) curl_multi_wakeup(multi_.get());
}

void NetworkThread::Shutdown() {
    std::thread thread;
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) return;
        stopping_ = true;
        if (multi_) curl_multi_wakeup(multi_.get());
        thread = std::move(thread_);
    }
    // Joined without the lock, which Run needs to see stopping_ and to hand over its leftovers.
    thread.join();
    std::vector<std::unique_ptr<Transfer>> dropped;
    std::vector<Command> commands;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(dropped_);
        commands.swap(commands_);
        multi_.reset();
    }
    // Completions are released here, on the caller's thread, outside the lock.
}

void NetworkThread::Run() {
    CURLM* multi = multi_.get();
    std::map<int, std::unique_ptr<Transfer>> running;
    auto end = [&](std::map<int, std::unique_ptr<Transfer>>::iterator it, WebTransferOutcome outcome) {
        // Taken out of the map first and held until the completion returns; the handle must leave
        // the multi before the destructor cleans it up.
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        running.erase(it);
        if (multi) curl_multi_remove_handle(multi, transfer->easy);
        transfer->Complete(std::move(outcome));
    };

    for (;;) {
        std::vector<Command> commands;
        {
            std::lock_guard lock(mutex_);
            // Tested before the swap, so commands still queued are left for Shutdown to free.
            if (stopping_) break;
            commands.swap(commands_);
        }
        for (Command& command : commands) {
            if (command.kind == Command::Kind::Start) {
                Transfer& transfer = *command.transfer;
                if (!multi || !transfer.Configure() ||
                    curl_multi_add_handle(multi, transfer.easy) != CURLM_OK) {
                    WebTransferOutcome failed;
                    failed.error = "Could not set up the request";
                    transfer.Complete(std::move(failed));
                    continue;
                }
                running.emplace(command.id, std::move(command.transfer));
            } else if (auto it = running.find(command.id); it != running.end()) {
                WebTransferOutcome aborted;
                aborted.error = "Request aborted";
                end(it, std::move(aborted));
            }
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            void* owner = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            // Copied now because the message is invalid once the handle is removed.
            const CURLcode code = message->data.result;
            auto it = std::find_if(running.begin(), running.end(),
                                   [&](const auto& entry) { return entry.second.get() == owner; });
            // Finish runs while the argument is built, before end erases the entry.
            if (it != running.end()) end(it, it->second->Finish(code));
        }
        // Sleeps until a socket is ready, a command wakes it, or curl's own timers are due.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    std::lock_guard lock(mutex_);
    for (auto& [id, transfer] : running) {
        if (multi) curl_multi_remove_handle(multi, transfer->easy);
        dropped_.push_back(std::move(transfer));
    }
}

}  // namespace engine
