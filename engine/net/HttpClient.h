#pragma once
// HTTP GET and POST with libcurl on worker threads; completions run on the engine thread.
//
//     HttpRequest req;
//     req.url = "https://example.org/index/commit?uid=7";
//     req.method = HttpMethod::Post;
//     req.body = "info={...}";
//     req.callback = [](const HttpResponse& r) { if (r.succeed) use(r.body); };
//     HttpClient::getInstance()->send(std::move(req));
//
// Two modes, each with a small pool of worker threads. send() queues the request for the queued
// workers (kQueuedWorkers): requests to one endpoint (scheme, host and port) run one after
// another in the order they were sent, so a registration, an upload and a board load reach their
// server in that order, while requests to other endpoints run beside them, so one silent server
// (say the country-code one) cannot hold up the leaderboard's. sendImmediate() hands the request
// to the immediate workers (kImmediateWorkers), meant for downloads that wait for nothing
// (avatars): each starts as soon as a worker is free, in no fixed order. Either way the callback
// is handed to runOnEngineThread and runs at the engine's next tick, never on a worker.
//
// Bounds: at most kQueuedWorkers + kImmediateWorkers threads (each with one connection at a time)
// run however many requests are sent, and each request completes within its total timeout of
// being sent, waiting for its turn included: one still waiting when its time is up fails without
// being sent, with an error text saying it timed out.
//
// Success: `succeed` is true when the transfer completed and the status code is 2xx (200..299).
// Any other status is a failure that still carries the code and the body, with the error text
// "HTTP status <code>". A transfer that failed (refused connection, timeout, bad URL, body over
// the size cap, an answer cut off inside its headers or body) has an empty body and an error text
// saying why (a timeout's text, at whatever step it struck, contains "timed out"); its code is 0
// when no answer arrived, else the status of the answer that broke off.
//
// Requests carry only what libcurl sends by itself (Host, Accept; for POST Content-Length and the
// form content type); a POST body is sent as given. Only http:// and https:// URLs are accepted,
// also for redirects, which are followed up to 5 times.
//
// Shutdown: destroyInstance() stops the workers (a transfer in progress is aborted at once) and
// joins them. Requests still queued or in flight are dropped, and so are completions that were
// handed to the engine thread but have not run yet: after destroyInstance() no callback of that
// client runs. Callbacks are always destroyed on the engine thread, never on a worker: those of
// aborted transfers are handed to runOnEngineThread to be released at its next tick. Call it on
// the engine thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpResponse {
    bool succeed = false;
    long responseCode = 0;   // the HTTP status, 0 when no answer arrived
    std::string errorBuffer;  // why it failed; empty on success
    std::string body;         // the response body bytes (also for non-2xx answers)
    std::string tag;          // the request's tag
};

using HttpCallback = std::function<void(const HttpResponse&)>;

struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::string body;  // bytes sent as the POST body; ignored for GET
    std::string tag;   // handed back in the response
    HttpCallback callback;  // may be empty
};

class HttpClient {
public:
    static constexpr long kDefaultConnectTimeoutMs = 10000;
    static constexpr long kDefaultTotalTimeoutMs = 30000;
    static constexpr size_t kDefaultMaxResponseSize = 8u * 1024u * 1024u;
    static constexpr size_t kQueuedWorkers = 3;
    static constexpr size_t kImmediateWorkers = 6;

    // The client, created on first use.
    static HttpClient* getInstance();
    // Stops and deletes the client (see Shutdown above); the next getInstance() makes a new one.
    static void destroyInstance();

    void send(HttpRequest request);
    void sendImmediate(HttpRequest request);

    // Settings apply to requests sent afterwards. Timeouts in milliseconds (at least 1); the
    // total timeout covers the whole request from send() on: waiting for a worker, connecting and
    // the transfer. A body larger than the cap fails the request.
    void setConnectTimeoutMs(long ms);
    long getConnectTimeoutMs() const;
    void setTotalTimeoutMs(long ms);
    long getTotalTimeoutMs() const;
    void setMaxResponseSize(size_t bytes);
    size_t getMaxResponseSize() const;

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    using Clock = std::chrono::steady_clock;
    struct Settings {
        long connectTimeoutMs = kDefaultConnectTimeoutMs;
        long totalTimeoutMs = kDefaultTotalTimeoutMs;
        size_t maxResponseSize = kDefaultMaxResponseSize;
    };
    struct Job {
        HttpRequest request;
        Settings settings;
        Clock::time_point deadline;
        std::string endpoint;  // scheme://host:port, for the queued mode's order
    };
    struct Worker;
    // The requests of one mode and the workers that run them.
    struct Pool {
        Pool(size_t max, bool inOrderPerEndpoint);
        ~Pool();
        // The index of the first job a free worker may take now; jobs.size() when none.
        size_t nextStartable() const;
        // How many workers could start something now (one per endpoint in the queued mode).
        size_t startableCount() const;

        const size_t maxWorkers;
        const bool inOrderPerEndpoint;
        std::deque<Job> jobs;
        std::vector<std::unique_ptr<Worker>> workers;
        std::vector<std::string> busyEndpoints;  // served by a worker now (queued mode)
        size_t idle = 0;                         // workers waiting for a job
        std::condition_variable changed;
    };
    // Shared with the completions on the engine queue, which run only while it is alive.
    struct Lifetime {
        std::atomic<bool> alive{true};
    };

    HttpClient();
    ~HttpClient();

    void start(HttpRequest request, Pool& pool);
    void runWorker(Pool* pool, Worker* worker);
    void runTransfer(Worker* worker, Job job);
    void deliver(HttpCallback callback, HttpResponse response);
    static bool launch(Worker& worker, std::function<void()> body);

    mutable std::mutex mutex_;
    Settings settings_;
    bool stopping_ = false;
    Pool queued_{kQueuedWorkers, true};
    Pool immediate_{kImmediateWorkers, false};
    std::shared_ptr<Lifetime> lifetime_ = std::make_shared<Lifetime>();
};

}  // namespace engine
