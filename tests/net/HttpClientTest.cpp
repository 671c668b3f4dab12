/*
 * Runs engine::HttpClient against HTTP servers inside the test process, from plain requests to
 * cut-off answers, timeouts and shutdown. A test sends requests whose callbacks fill a shared
 * Outcome, while route() picks the server's answer by target. Completions wait in the
 * engine-thread queue, so a callback runs when the test drains that queue, usually through
 * waitUntil(). The hold routes freeze requests in flight, which lets a test check what else still
 * moves. The client is a singleton, so the fixture destroys it around each test to keep settings
 * and requests from carrying over.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "engine/core/Scheduler.h"
#include "support/HttpTestServer.h"
#include "support/ProcessLimits.h"

namespace {

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;
using testing_support::HttpTestReply;
using testing_support::HttpTestRequest;
using testing_support::HttpTestServer;

// What one request's callback saw.
struct Outcome {
    // Needs no lock: the callback sets it while the test's own thread drains the queue, and that
    // same thread reads it.
    bool done = false;
    HttpResponse response;
    std::thread::id thread;
};

// Polls `pred` until it holds or 20 seconds have passed; with `drain` the engine-thread queue is
// run on every turn, as the engine's frame loop would.
template <class Pred>
bool waitUntil(Pred pred, bool drain = true) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        // Draining comes before the check, so a completion that is already queued counts on this
        // turn.
        if (drain) engine::drainEngineThreadQueue();
        if (pred()) return true;
        // Tested after `pred`, so the condition gets one last look even when the deadline passed
        // during the sleep.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The routes of the test server:
//   /echo...        200, body "<method>\n<target>\n<request body>"
//   /status/<n>     status n, body "status <n>"
//   /big/<n>        n bytes with a length; /chunked/<n> the same in chunks
//   /hold...        waits for release(), then 200 "held"
//   /redirect       302 to /echo?from=redirect; /redirect-ftp 302 to an ftp URL
//   /garbage        bytes that are not an HTTP answer
//   /cut/<n>        answer n of kCutAnswers, sent as is before the connection closes
HttpTestReply reply(int status, std::string body) {
    HttpTestReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// Answers that break off, and one that ends with the connection as HTTP/1.1 allows.
const char* const kCutAnswers[] = {
    "HTTP/1.1 200 OK\r\n",
    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n",
    "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc",
    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab",
    "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nall of it",
};

// Matches by prefix where a target carries a number or a query, so "/hold?1" and "/hold?2" take
// the same route yet stay distinguishable in server.requests(). The redirects must match exactly.
HttpTestReply route(HttpTestServer& server, const HttpTestRequest& r) {
    const std::string& t = r.target;
    auto startsWith = [&t](const char* p) { return t.rfind(p, 0) == 0; };
    if (startsWith("/echo")) return reply(200, r.method + "\n" + t + "\n" + r.body);
    if (startsWith("/status/")) {
        // 8 is the length of "/status/", so "/status/404" leaves "404". The offsets 5 and 9 in the
        // other routes are prefix lengths too and must change with them.
        const int code = std::stoi(t.substr(8));
        return reply(code, "status " + std::to_string(code));
    }
    if (startsWith("/big/")) return reply(200, std::string(std::stoul(t.substr(5)), 'x'));
    if (startsWith("/chunked/")) {
        HttpTestReply chunked = reply(200, std::string(std::stoul(t.substr(9)), 'y'));
        chunked.chunked = true;
        return chunked;
    }
    if (startsWith("/hold")) {
        // Blocks this handler until a test calls release(); heldCount() lets the test see that the
        // request has got this far.
        server.holdUntilReleased();
        return reply(200, "held");
    }
    if (t == "/redirect" || t == "/redirect-ftp") {
        HttpTestReply redirect = reply(302, "");
        // The first location is relative, so the client has to resolve it against the URL it asked
        // for.
        redirect.headers.emplace_back("Location", t == "/redirect" ? "/echo?from=redirect" : "ftp://127.0.0.1/x");
        return redirect;
    }
    if (startsWith("/cut/")) {
        HttpTestReply cut;
        // The index is not checked here; the test that uses this route keeps it below the size of
        // kCutAnswers.
        cut.raw = kCutAnswers[std::stoul(t.substr(5))];
        return cut;
    }
    if (t == "/garbage") {
        HttpTestReply garbage;
        garbage.raw = "this is not an HTTP answer\r\n\r\n";
        return garbage;
    }
    return reply(404, "no route");
}

// Gives each test its own server and a newly created client. getInstance() is first called inside
// a test, after SetUp() has removed any earlier instance.
class HttpClientTest : public ::testing::Test {
protected:
    // The handler refers to `server` while that member is still being built, which works because
    // it is read when a request arrives, not when the lambda is made.
    HttpClientTest() : server([this](const HttpTestRequest& r) { return route(server, r); }) {}

    void SetUp() override {
        HttpClient::destroyInstance();  // fresh client with default settings
        // Empties the queue, so tests that count pending functions start from zero.
        engine::drainEngineThreadQueue();
    }
    void TearDown() override {
        // The client goes first, which aborts its transfers; the held handlers are let go
        // afterwards, when no callback is left to receive their answers.
        HttpClient::destroyInstance();
        server.release();
        engine::drainEngineThreadQueue();
    }

    // Fills `req` without sending it, so a caller can still change it, as the shutdown test does
    // with the callback. The outcome is shared between the callback and the test and lives until
    // both have let go of it.
    std::shared_ptr<Outcome> makeRequest(HttpRequest& req, std::string url, HttpMethod method = HttpMethod::Get,
                                         std::string body = {}, std::string tag = {}) {
        auto outcome = std::make_shared<Outcome>();
        req.url = std::move(url);
        req.method = method;
        req.body = std::move(body);
        req.tag = std::move(tag);
        req.callback = [outcome](const HttpResponse& r) {
            outcome->done = true;
            // Copied, so that the test can read the response after the callback has returned.
            outcome->response = r;
            outcome->thread = std::this_thread::get_id();
        };
        return outcome;
    }

    std::shared_ptr<Outcome> send(std::string url, HttpMethod method = HttpMethod::Get, std::string body = {},
                                  std::string tag = {}) {
        HttpRequest req;
        auto outcome = makeRequest(req, std::move(url), method, std::move(body), std::move(tag));
        HttpClient::getInstance()->send(std::move(req));
        return outcome;
    }

    std::shared_ptr<Outcome> sendImmediate(std::string url) {
        HttpRequest req;
        auto outcome = makeRequest(req, std::move(url));
        HttpClient::getInstance()->sendImmediate(std::move(req));
        return outcome;
    }

    // Sends, waits for the completion and returns what it saw.
    HttpResponse fetch(std::string url, HttpMethod method = HttpMethod::Get, std::string body = {}) {
        auto outcome = send(std::move(url), method, std::move(body));
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a
        // timeout the caller gets a default HttpResponse.
        EXPECT_TRUE(waitUntil([&] { return outcome->done; })) << "no completion";
        return outcome->response;
    }

    // A set ignores order and repeats, so the tests compare which headers were sent, not how
    // often.
    static std::set<std::string> headerNames(const HttpTestRequest& r) {
        std::set<std::string> names;
        for (const auto& h : r.headers) names.insert(h.first);
        return names;
    }

    HttpTestServer server;
};

TEST_F(HttpClientTest, GetCompletesOnTheEngineThreadOnlyWhenTheQueueRuns) {
    auto outcome = send(server.url("/echo?a=1&b=two"), HttpMethod::Get, {}, "board");

    // The answer arrives and waits in the engine-thread queue until the next tick.
    ASSERT_TRUE(waitUntil([] { return engine::pendingEngineThreadFunctions() > 0; }, false));
    // The wait above ran with `drain` off; with it on, the callback would already have run and
    // this check could not tell a queued completion from a direct call.
    EXPECT_FALSE(outcome->done);
    engine::drainEngineThreadQueue();
    ASSERT_TRUE(outcome->done);

    EXPECT_EQ(std::this_thread::get_id(), outcome->thread);
    const HttpResponse& r = outcome->response;
    EXPECT_TRUE(r.succeed);
    EXPECT_EQ(200, r.responseCode);
    EXPECT_EQ("", r.errorBuffer);
    EXPECT_EQ("GET\n/echo?a=1&b=two\n", r.body);
    EXPECT_EQ("board", r.tag);

    const auto received = server.requests();
    ASSERT_EQ(1u, received.size());
    // The whole set is compared, so a header that the HTTP library adds by itself fails the test
    // as much as a missing one.
    EXPECT_EQ((std::set<std::string>{"host", "accept"}), headerNames(received[0]));
}

TEST_F(HttpClientTest, PostSendsTheBodyExactlyAsGiven) {
    // The second body holds a NUL byte, so it is built with its length of 7; without it the string
    // would end after "bin". The empty body must still be sent as a form with a content length.
    const std::string bodies[] = {
        "info={\"uid\":\"7\",\"name\":\"\xC3\xA9\"}",
        std::string("bin\0\xFF\x01|", 7),
        "",
        std::string(2 * 1024 * 1024 + 3, 'p'),  // large enough for curl to think of "Expect"
    };
    for (const std::string& body : bodies) {
        const HttpResponse r = fetch(server.url("/echo/commit?uid=7&tag=All"), HttpMethod::Post, body);
        EXPECT_TRUE(r.succeed) << r.errorBuffer;
        EXPECT_EQ("POST\n/echo/commit?uid=7&tag=All\n" + body, r.body) << "body of " << body.size() << " bytes";
        // fetch() has waited for the completion, so the last recorded request is the one just
        // sent.
        const HttpTestRequest last = server.requests().back();
        // An "Expect" header on the 2 MB body, or chunked sending in place of a length, would show
        // up here as an extra name.
        EXPECT_EQ((std::set<std::string>{"host", "accept", "content-length", "content-type"}), headerNames(last));
        ASSERT_NE(nullptr, last.header("content-type"));
        EXPECT_EQ("application/x-www-form-urlencoded", *last.header("content-type"));
    }
}

// An HTTP error is still a complete answer: `succeed` is false, but code and body are passed on,
// unlike in the transport failures below.
TEST_F(HttpClientTest, NonSuccessStatusesCarryCodeAndBody) {
    for (int code : {404, 500, 302 /* a redirect without a target */}) {
        const HttpResponse r = fetch(server.url("/status/" + std::to_string(code)));
        EXPECT_FALSE(r.succeed) << code;
        EXPECT_EQ(code, r.responseCode);
        EXPECT_EQ("status " + std::to_string(code), r.body);
        EXPECT_EQ("HTTP status " + std::to_string(code), r.errorBuffer);
    }
}

TEST_F(HttpClientTest, TransportFailuresHaveNoCodeAndSayWhy) {
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort()) + "/x",  // refused
        server.url("/garbage"),
        server.url("/redirect-ftp"),
    };
    for (const std::string& url : urls) {
        const HttpResponse r = fetch(url);
        EXPECT_FALSE(r.succeed) << url;
        EXPECT_FALSE(r.errorBuffer.empty()) << url;
        EXPECT_EQ("", r.body) << url;
        // The FTP redirect fails only after a real 302 has arrived, so its code is left unchecked;
        // the other two never get a status.
        if (url.find("redirect") == std::string::npos) {
            EXPECT_EQ(0, r.responseCode) << url;
        }
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowed) {
    const HttpResponse r = fetch(server.url("/redirect"));
    EXPECT_TRUE(r.succeed) << r.errorBuffer;
    EXPECT_EQ("GET\n/echo?from=redirect\n", r.body);
}

// The cap is inclusive: 1000 bytes pass and 1001 fail. Chunked answers announce no total, so there
// the excess shows only while the body is being read. A failed request hands over no partial body.
TEST_F(HttpClientTest, BodiesOverTheCapFail) {
    HttpClient::getInstance()->setMaxResponseSize(1000);
    struct Case {
        const char* path;
        bool succeed;
    } cases[] = {{"/big/1000", true}, {"/big/1001", false}, {"/chunked/1000", true}, {"/chunked/1001", false},
                 {"/chunked/100000", false}};
    for (const Case& c : cases) {
        const HttpResponse r = fetch(server.url(c.path));
        EXPECT_EQ(c.succeed, r.succeed) << c.path << ": " << r.errorBuffer;
        if (c.succeed) {
            EXPECT_EQ(1000u, r.body.size());
        } else {
            EXPECT_EQ("response body larger than 1000 bytes", r.errorBuffer) << c.path;
            EXPECT_EQ("", r.body);
        }
    }
}

TEST_F(HttpClientTest, UnsupportedUrlsFailAtOnceButStillCompleteOnTheEngineThread) {
    const char* urls[] = {"ftp://127.0.0.1/x", "file:///etc/passwd", "", "127.0.0.1/x", "http://",
                          "javascript:alert(1)", "http://127.0.0.1/a b", "http://127.0.0.1/\r\nX: y"};
    for (const char* url : urls) {
        HttpRequest req;
        auto outcome = makeRequest(req, url, HttpMethod::Get, {}, "t");
        HttpClient::getInstance()->sendImmediate(std::move(req));
        EXPECT_FALSE(outcome->done) << url;
        // There is no wait before this drain, so the failure must already be queued when
        // sendImmediate() returns. The result 1 shows that exactly one completion was run.
        EXPECT_EQ(1u, engine::drainEngineThreadQueue()) << url;
        ASSERT_TRUE(outcome->done) << url;
        EXPECT_FALSE(outcome->response.succeed);
        EXPECT_EQ(0, outcome->response.responseCode);
        EXPECT_FALSE(outcome->response.errorBuffer.empty());
        EXPECT_EQ("t", outcome->response.tag);
    }
    // With a null callback there is nothing to report to, so the rejected URL must leave the queue
    // empty.
    HttpClient::getInstance()->send(HttpRequest{"gopher://x", HttpMethod::Get, {}, {}, nullptr});  // no callback
    EXPECT_EQ(0u, engine::drainEngineThreadQueue());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, QueuedRequestsToOneServerRunOneAfterAnotherWhileImmediateOnesDoNotWait) {
    auto first = send(server.url("/hold?1"));
    auto second = send(server.url("/echo?2"));
    auto third = send(server.url("/echo?3"));
    // From here on the first request is known to occupy the server's queue, so the other two are
    // certainly behind it.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));

    // The queue is blocked behind the held request; an immediate request goes past it.
    auto immediate = sendImmediate(server.url("/echo?now"));
    ASSERT_TRUE(waitUntil([&] { return immediate->done; }));
    EXPECT_TRUE(immediate->response.succeed);
    EXPECT_FALSE(first->done || second->done || third->done);
    ASSERT_EQ(2u, server.requests().size());  // /echo?2 has not been sent yet

    server.release();
    // Waiting for the third is enough: queued requests to one server run in order, so the first
    // two must be done by then.
    ASSERT_TRUE(waitUntil([&] { return third->done; }));
    EXPECT_TRUE(first->done && second->done);
    EXPECT_EQ("held", first->response.body);
    EXPECT_EQ("GET\n/echo?3\n", third->response.body);

    std::vector<std::string> order;
    for (const auto& r : server.requests()) order.push_back(r.target);
    EXPECT_EQ((std::vector<std::string>{"/hold?1", "/echo?now", "/echo?2", "/echo?3"}), order);
}

TEST_F(HttpClientTest, CompletionsFromOneServerArriveInSendingOrder) {
    std::vector<int> order;
    for (int i = 0; i < 8; ++i) {
        HttpRequest req;
        req.url = server.url("/echo?i=" + std::to_string(i));
        // `i` is captured by value because the loop goes on changing it; `order` needs no lock, as
        // the callbacks run on this thread.
        req.callback = [&order, i](const HttpResponse& r) {
            EXPECT_TRUE(r.succeed);
            order.push_back(i);
        };
        HttpClient::getInstance()->send(std::move(req));
    }
    ASSERT_TRUE(waitUntil([&] { return order.size() == 8; }));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}), order);
}

TEST_F(HttpClientTest, AnAnswerCutOffInsideItsHeadersOrBodyFails) {
    const size_t count = sizeof kCutAnswers / sizeof kCutAnswers[0];
    for (size_t i = 0; i < count; ++i) {
        const HttpResponse r = fetch(server.url("/cut/" + std::to_string(i)));
        // Only the last answer is complete. Answers 0 and 1 stop inside the headers, 2 promises 10
        // bytes and sends 3, and 3 opens a chunk of 5 bytes and sends 2. Answer 4 gives no length
        // but says "Connection: close", so the end of the connection ends its body.
        const bool whole = i == count - 1;
        EXPECT_EQ(whole, r.succeed) << kCutAnswers[i];
        EXPECT_EQ(whole ? "all of it" : "", r.body) << kCutAnswers[i];
        EXPECT_EQ(whole, r.errorBuffer.empty()) << r.errorBuffer;
    }
}

TEST_F(HttpClientTest, ASilentServerDoesNotHoldUpRequestsToOtherServers) {
    // A country-code server that never answers, then the leaderboard's requests.
    HttpTestServer silent([&silent](const HttpTestRequest&) {
        silent.holdUntilReleased();
        return reply(200, "country");
    });
    auto country = send(silent.url("/country"));
    ASSERT_TRUE(waitUntil([&] { return silent.heldCount() == 1; }));
    auto again = send(silent.url("/country?again"));  // waits its turn on that server
    auto board = send(server.url("/echo?board"));
    auto upload = send(server.url("/echo?upload"));
    ASSERT_TRUE(waitUntil([&] { return board->done && upload->done; }));
    EXPECT_EQ("GET\n/echo?board\n", board->response.body);
    EXPECT_EQ("GET\n/echo?upload\n", upload->response.body);
    EXPECT_FALSE(country->done || again->done);
    // Just "/country" has arrived; the second request to that server has not been sent.
    EXPECT_EQ(1u, silent.requests().size());

    // Released on every turn, because the second request reaches the holding handler only after
    // the first has been answered, and a single release could come too early for it.
    ASSERT_TRUE(waitUntil([&] {
        silent.release();
        return again->done;
    }));
    EXPECT_EQ("country", country->response.body);
    EXPECT_TRUE(again->response.succeed);
}

// The timeout counts from sending, so time spent waiting in a queue uses it up too. Of the 200
// requests 50 are immediate and 150 queued; run serially, the queued ones alone would take 75 s
// and miss waitUntil()'s limit of 20 s.
TEST_F(HttpClientTest, EveryRequestCompletesWithinItsTimeoutOfBeingSent) {
    // 200 requests to a silent endpoint, 0.5 s each: one after another that would be 100 s.
    HttpClient::getInstance()->setTotalTimeoutMs(500);
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < 200; ++i) {
        outcomes.push_back(i % 4 ? send(server.url("/hold?" + std::to_string(i)))
                                 : sendImmediate(server.url("/hold?" + std::to_string(i))));
    }
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(outcomes.begin(), outcomes.end(), [](const auto& o) { return o->done; });
    }));
    for (const auto& o : outcomes) {
        EXPECT_FALSE(o->response.succeed);
        // Requests that expire before their turn must give the same reason as those cut off in
        // flight.
        EXPECT_NE(std::string::npos, o->response.errorBuffer.find("timed out")) << o->response.errorBuffer;
    }
}

TEST_F(HttpClientTest, ManyRequestsShareABoundedSetOfThreadsAndConnections) {
    // Taken while the server runs but before the first getInstance(), so the differences below
    // include the client's own threads and descriptors.
    const int threadsBefore = testing_support::threadCount();
    const int descriptorsBefore = testing_support::openFileDescriptorCount();
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < 60; ++i) {
        outcomes.push_back(i % 3 ? sendImmediate(server.url("/hold?" + std::to_string(i)))
                                 : send(server.url("/hold?" + std::to_string(i))));
    }
    // Each request in flight is a worker thread and a server thread, a connection at both ends
    // and a worker's wake-up pipe; nothing grows with the number of requests sent.
    const int workers = int(HttpClient::kQueuedWorkers + HttpClient::kImmediateWorkers);
    const int runningAtOnce = 1 + int(HttpClient::kImmediateWorkers);  // the queued ones share one server
    auto expectBounded = [&] {
        // Two threads per worker plus one to spare. A worker's connection ends and pipe take 4
        // descriptors, so 6 leaves some slack: 4 workers, for example, may add 9 threads and 24
        // descriptors.
        EXPECT_LE(testing_support::threadCount() - threadsBefore, 2 * workers + 1);
        EXPECT_LE(testing_support::openFileDescriptorCount() - descriptorsBefore, 6 * workers);
    };
    expectBounded();
    // Of the 60 requests 40 are immediate and 20 queued. The held count stops at one queued
    // request plus one for each immediate worker.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == runningAtOnce; }));
    expectBounded();

    // They all get their turn.
    ASSERT_TRUE(waitUntil([&] {
        // Repeated, since each release makes room for further requests, which are then held in
        // their turn.
        server.release();
        return std::all_of(outcomes.begin(), outcomes.end(), [](const auto& o) { return o->done; });
    }));
    for (const auto& o : outcomes) EXPECT_TRUE(o->response.succeed) << o->response.errorBuffer;
}

TEST_F(HttpClientTest, TotalTimeoutEndsASlowRequest) {
    HttpClient::getInstance()->setTotalTimeoutMs(300);
    const HttpResponse r = fetch(server.url("/hold"));
    EXPECT_FALSE(r.succeed);
    // The handler is still holding its answer, so no status ever arrived.
    EXPECT_EQ(0, r.responseCode);
    EXPECT_NE(std::string::npos, r.errorBuffer.find("timed out")) << r.errorBuffer;
}

TEST_F(HttpClientTest, ShutdownAbortsTransfersDropsTheirCompletionsAndReleasesThemHere) {
    // Each callback holds a probe that notes the thread it is destroyed on.
    struct Releases {
        // Guards the list because a probe might be destroyed on a worker thread, which is the very
        // thing this test looks for.
        std::mutex mutex;
        std::vector<std::thread::id> threads;
    };
    struct Probe {
        std::shared_ptr<Releases> releases;
        ~Probe() {
            std::lock_guard<std::mutex> lock(releases->mutex);
            releases->threads.push_back(std::this_thread::get_id());
        }
    };
    auto releases = std::make_shared<Releases>();
    auto watched = [releases](std::shared_ptr<Outcome> outcome) {
        // Copies of the callback share one probe, so its destructor notes a thread once, when the
        // last copy is gone.
        auto probe = std::make_shared<Probe>();
        probe->releases = releases;
        return [outcome, probe](const HttpResponse& r) {
            outcome->done = true;
            outcome->response = r;
        };
    };
    auto sendWatched = [&](const std::string& path, bool immediate) {
        HttpRequest req;
        auto outcome = makeRequest(req, server.url(path));
        // Replaces the callback that makeRequest() installed with one that also carries a probe.
        req.callback = watched(outcome);
        if (immediate) {
            HttpClient::getInstance()->sendImmediate(std::move(req));
        } else {
            HttpClient::getInstance()->send(std::move(req));
        }
        return outcome;
    };

    // One answer already waiting in the engine-thread queue ...
    std::vector<std::shared_ptr<Outcome>> outcomes{sendWatched("/echo?early", true)};
    ASSERT_TRUE(waitUntil([] { return engine::pendingEngineThreadFunctions() > 0; }, false));
    // ... three transfers in flight (one queued, two immediate, running side by side) and one
    // queued behind the first.
    outcomes.push_back(sendWatched("/hold?q", false));
    outcomes.push_back(sendWatched("/echo?later", false));
    outcomes.push_back(sendWatched("/hold?i", true));
    outcomes.push_back(sendWatched("/hold?j", true));
    // Held are q, i and j, while "/echo?later" waits behind q. Draining stays off so that the
    // early completion remains in the queue.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 3; }, false));

    HttpClient::destroyInstance();  // returns without waiting for the held answers
    engine::drainEngineThreadQueue();
    // This includes the early request, whose answer had already arrived: destroying the client
    // cancels queued completions too.
    for (const auto& o : outcomes) EXPECT_FALSE(o->done);
    {
        std::lock_guard<std::mutex> lock(releases->mutex);
        // Expects five entries, all with this thread's id. A callback kept alive would leave the
        // list short, and one released on a worker would show another id.
        EXPECT_EQ(releases->threads, std::vector<std::thread::id>(outcomes.size(), std::this_thread::get_id()));
    }
    // The workers are joined, so nothing can be posted later either.
    EXPECT_EQ(0u, engine::pendingEngineThreadFunctions());
    server.release();

    // A new client works.
    const HttpResponse r = fetch(server.url("/echo?again"));
    EXPECT_TRUE(r.succeed);
    EXPECT_EQ("GET\n/echo?again\n", r.body);
}

}  // namespace
