/*
 * Drives the web client against real loopback servers and checks its results, error kinds and
 * limits. A request is configured, sent, and worked on by a network thread; the outcome is then
 * queued on the main thread dispatcher and becomes visible only when RunPending runs. The tests
 * therefore play the frame loop themselves, mostly through SendAndWait. Options such as maxBytes
 * and timeout are set before Send. The server counts the requests it receives, which lets a test
 * prove that nothing was sent.
 */
#include "engine/platform/web/WebRequest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/Statics.h"
#include "engine/routine/MainThreadDispatcher.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// 2 << 20 is 2,097,152 bytes, or 2 MiB: above the 1 MiB cap and below the 4 MiB cap used in the
// size test.
constexpr std::size_t BIG_BODY = 2 << 20;

// A loopback HTTP server on a free port, serving the cases the tests need.
class LoopbackServer {
public:
    // Takes ownership of a prepared server, so a test can pass one with TLS or with extra routes.
    // The standard routes are added to it before it starts to listen.
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : server_(std::move(server)) {
        // One request per connection, so stopping never waits out a kept-alive socket.
        server_->set_keep_alive_max_count(1);
        // Runs before route matching, so the hops of a redirect are counted too. Returning
        // Unhandled lets the normal handler answer.
        server_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++hits;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server_->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Greeting", "yes");
            res.set_content("hello, bakery", "text/plain");
        });
        server_->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // Holds the answer back until the destructor sets release_, or for 5 s at most. The
        // predicate covers spurious wake-ups and a release that came before the wait began.
        server_->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, 5s, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        server_->Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(BIG_BODY, 'x'), "application/octet-stream");
        });
        server_->Get("/stream", [](const httplib::Request&, httplib::Response& res) {
            // Chunked, so no length is announced and only the running count can stop it.
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 // The provider is called again with the number of
                                                 // bytes sent so far. Pieces of 64 KiB reach 2 MiB
                                                 // after 32 calls, so the next call ends the body at
                                                 // exactly BIG_BODY.
                                                 if (offset >= BIG_BODY) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string piece(64 * 1024, 'y');
                                                 // A failed write returns false, which ends the
                                                 // transfer when the client has hung up.
                                                 return sink.write(piece.data(), piece.size());
                                             });
        });
        server_->Get("/redirect",
                     [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // Redirects to itself, so only the client's own limit can end the chain.
        server_->Get("/loop",
                     [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // Binding happens before the thread starts, so the port number is known before a URL can
        // be built from it.
        port = server_->bind_to_any_port("127.0.0.1");
        // The listening call blocks, hence the thread. The constructor then waits for the server
        // to run, so a test can connect at once and the destructor stops a server that has really
        // started.
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(1ms);
    }

    // The order matters: waiting /slow handlers are released first so that they can finish, then
    // the server stops, and only then is the thread joined. Joining before the stop would wait on
    // a server that is still listening.
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_->stop();
        thread_.join();
    }

    std::string Url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
    }

    int port = 0;
    // Atomic because the server's threads count while the test thread reads and resets.
    std::atomic<int> hits{0};

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    // Guarded by mutex_ and paired with released_.
    bool release_ = false;
};

// A port on 127.0.0.1 that nothing listens on: bound once to learn a free number, then closed.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port field is still zero, which asks the system to choose a free port. getsockname then
    // reads back the number it chose.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    // The address holds the port in network byte order, so it is converted for use in a URL.
    return ntohs(address.sin_port);
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test thread acts as the main thread, which the dispatcher test later checks from
        // inside a callback.
        MainThreadDispatcher::SetMainThread();
        Statics::ResetAll();
    }
    void TearDown() override { Statics::ResetAll(); }

    // Plays the frame loop's part: runs the dispatcher until the request is done.
    static bool RunUntilDone(const WebRequest& request, std::chrono::milliseconds limit = 5000ms) {
        // The steady clock is not affected by changes to the system time. The deadline turns a
        // request that hangs into a failed test instead of an endless loop.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
            MainThreadDispatcher::RunPending();
            std::this_thread::sleep_for(1ms);
        }
        return request.isDone();
    }

    std::shared_ptr<WebRequest> SendAndWait(std::shared_ptr<WebRequest> request) {
        request->Send();
        // A non-fatal check, since a fatal one cannot be used in a function that returns a value.
        // The request is handed back even after a timeout so that the caller can inspect it.
        EXPECT_TRUE(RunUntilDone(*request)) << request->url();
        return request;
    }

    // Built anew for each test, so hits starts at zero, and destroyed only after TearDown has run.
    LoopbackServer server;
};

TEST_F(WebRequestTest, GetDeliversTheBodyHeadersAndCode) {
    auto text = SendAndWait(WebRequest::Get(server.Url("/hello")));
    EXPECT_EQ(text->result(), WebRequestResult::Success);
    EXPECT_EQ(text->error(), "");
    EXPECT_EQ(text->responseCode(), 200);
    EXPECT_EQ(text->text(), "hello, bakery");
    // "hello, bakery" is 13 characters long, one byte each.
    EXPECT_EQ(text->downloadedBytes(), 13u);
    // Header names are matched without regard to case, and an absent header reads as an empty
    // string.
    EXPECT_EQ(text->GetResponseHeader("x-GREETING"), "yes");
    EXPECT_EQ(text->GetResponseHeader("X-Absent"), "");

    // The body is plain text and still succeeds, so a texture request delivers the raw bytes
    // without decoding them as an image.
    auto texture = SendAndWait(WebRequest::GetTexture(server.Url("/hello")));
    EXPECT_TRUE(texture->isTexture());
    EXPECT_EQ(std::string(texture->data().begin(), texture->data().end()), "hello, bakery");

    // The server answers a HEAD request through its GET route, so the headers match while the body
    // stays empty.
    auto head = SendAndWait(WebRequest::Head(server.Url("/hello")));
    EXPECT_EQ(head->result(), WebRequestResult::Success);
    EXPECT_EQ(head->responseCode(), 200);
    EXPECT_TRUE(head->data().empty());
    EXPECT_EQ(head->GetResponseHeader("X-Greeting"), "yes");
}

TEST_F(WebRequestTest, ResultsArriveOnlyThroughTheDispatcherOnTheMainThread) {
    auto request = WebRequest::Get(server.Url("/hello"));
    int calls = 0;
    bool onMain = false;
    request->OnCompleted([&](WebRequest& done) {
        ++calls;
        onMain = MainThreadDispatcher::IsMainThread();
        EXPECT_TRUE(done.isDone());
    });
    request->Send();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Only watches the queue and does not run it, which freezes the moment when the network work
    // is finished but not yet delivered.
    while (MainThreadDispatcher::PendingCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(MainThreadDispatcher::PendingCount(), 1u);
    EXPECT_FALSE(request->isDone()) << "finished on the network thread, not yet delivered";
    EXPECT_TRUE(request->keepWaiting());
    EXPECT_EQ(request->result(), WebRequestResult::InProgress);
    EXPECT_EQ(calls, 0);

    MainThreadDispatcher::RunPending();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    int late = 0;
    // No RunPending follows, so the callback must have run inside OnCompleted itself.
    request->OnCompleted([&](WebRequest&) { ++late; });
    EXPECT_EQ(late, 1) << "a callback added after completion runs at once";
}

TEST_F(WebRequestTest, HttpErrorIsAProtocolErrorWithItsCode) {
    auto request = SendAndWait(WebRequest::Get(server.Url("/missing")));
    EXPECT_EQ(request->result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(request->responseCode(), 404);
    EXPECT_NE(request->error().find("404"), std::string::npos) << request->error();
    // The body of an error response is kept, so callers can read what the server said.
    EXPECT_EQ(request->text(), "no such page");
}

TEST_F(WebRequestTest, RedirectsAreFollowedUpToTheLimit) {
    auto followed = SendAndWait(WebRequest::Get(server.Url("/redirect")));
    EXPECT_EQ(followed->result(), WebRequestResult::Success);
    EXPECT_EQ(followed->text(), "hello, bakery");
    EXPECT_EQ(followed->GetResponseHeader("X-Greeting"), "yes") << "headers are the final response's";

    // The request above already added two hits, one for /redirect and one for /hello, so the count
    // starts over.
    server.hits = 0;
    auto loop = SendAndWait(WebRequest::Get(server.Url("/loop")));
    EXPECT_EQ(loop->result(), WebRequestResult::ProtocolError);
    EXPECT_NE(loop->error().find("Redirect limit"), std::string::npos) << loop->error();
    // The original request plus one for each redirect that may be followed. The redirect after
    // that is reported as an error and not sent.
    EXPECT_EQ(server.hits, WebRequest::DEFAULT_REDIRECT_LIMIT + 1);
}

TEST_F(WebRequestTest, BodyOverTheSizeCapIsADataProcessingError) {
    // With a declared length the transfer is refused up front; a chunked one is cut off.
    for (const char* path : {"/big", "/stream"}) {
        SCOPED_TRACE(path);
        auto request = WebRequest::GetBytes(server.Url(path));
        // 1 << 20 is 1 MiB, half the size of the body.
        request->maxBytes = 1 << 20;
        SendAndWait(request);
        EXPECT_EQ(request->result(), WebRequestResult::DataProcessingError);
        EXPECT_NE(request->error().find("size cap"), std::string::npos) << request->error();
        // Bytes that arrived before the cut are dropped, so a caller never sees a partial body.
        EXPECT_TRUE(request->data().empty());
    }
    auto fits = WebRequest::GetBytes(server.Url("/stream"));
    fits->maxBytes = 4 << 20;
    SendAndWait(fits);
    EXPECT_EQ(fits->result(), WebRequestResult::Success);
    EXPECT_EQ(fits->data().size(), BIG_BODY);
}

TEST_F(WebRequestTest, ConnectionFailuresAreConnectionErrors) {
    // Nothing answers on that port, so no HTTP status exists and the response code stays 0.
    auto refused = SendAndWait(WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"));
    EXPECT_EQ(refused->result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(refused->error().empty());
    EXPECT_EQ(refused->responseCode(), 0);

    auto slow = WebRequest::Get(server.Url("/slow"));
    // The server would hold this answer for 5 s. Finishing in under 3 s shows that the 0.3 s
    // timeout ended the wait.
    slow->timeout = 0.3;
    const auto start = std::chrono::steady_clock::now();
    SendAndWait(slow);
    EXPECT_EQ(slow->result(), WebRequestResult::ConnectionError);
    EXPECT_NE(slow->error().find("timeout"), std::string::npos) << slow->error();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);

    auto aborted = WebRequest::Get(server.Url("/slow"));
    aborted->Send();
    // An aborted request still completes through the dispatcher and reports its own error text.
    // The 3 s limit below is shorter than the server's 5 s hold, so simply waiting for the answer
    // would fail the check.
    aborted->Abort();
    ASSERT_TRUE(RunUntilDone(*aborted, 3000ms));
    EXPECT_EQ(aborted->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(aborted->error(), "Request aborted");
}

TEST_F(WebRequestTest, OfflineModeAndForeignSchemesNeverTouchTheNetwork) {
    WebRequest::SetOffline(true);
    auto offline = SendAndWait(WebRequest::Get(server.Url("/hello")));
    EXPECT_EQ(offline->result(), WebRequestResult::ConnectionError);
    EXPECT_NE(offline->error().find("Offline"), std::string::npos);
    // The switch is static. Left on, it could hide the scheme errors that the loop below expects.
    WebRequest::SetOffline(false);

    // The ftp URL names the port of the running server, so the scheme is the reason for its
    // refusal. The last entry has no scheme at all.
    const std::string urls[] = {"file:///etc/hostname",
                                "ftp://127.0.0.1:" + std::to_string(server.port) + "/", "hello"};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        request->Send();
        EXPECT_FALSE(request->isDone()) << "even an immediate failure is delivered later";
        ASSERT_TRUE(RunUntilDone(*request));
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_NE(request->error().find("Unsupported URL scheme"), std::string::npos) << request->error();
    }
    // Covers the offline request as well as the three refused URLs: the server saw none of them.
    EXPECT_EQ(server.hits, 0);
}

TEST_F(WebRequestTest, RedirectToAForeignSchemeIsNotFollowed) {
    auto redirecting = std::make_unique<httplib::Server>();
    redirecting->Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/hostname");
    });
    // The prepared route is registered first, and the constructor adds the standard ones beside
    // it.
    LoopbackServer other(std::move(redirecting));
    auto request = SendAndWait(WebRequest::Get(other.Url("/to-file")));
    // A refused redirect target counts as a connection error, unlike the redirect limit, which is
    // a protocol error.
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_TRUE(request->data().empty());
}

#ifdef TEST_TLS_DIR
TEST_F(WebRequestTest, UntrustedTlsCertificateIsRefused) {
    // The TLS server is passed through the same constructor, so it serves the same routes. Built
    // only when TEST_TLS_DIR is defined, which must be a string literal because it is joined to
    // the file names.
    LoopbackServer tls(
        std::make_unique<httplib::SSLServer>(TEST_TLS_DIR "/cert.pem", TEST_TLS_DIR "/key.pem"));
    auto request = SendAndWait(WebRequest::Get(tls.Url("/hello", "https")));
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    // The handshake fails before an HTTP request is sent, so the counting handler is never
    // reached.
    EXPECT_EQ(tls.hits, 0);
}
#endif

}  // namespace
}  // namespace engine
