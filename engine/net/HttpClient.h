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
// Two modes: send() queues the request for the one queued worker, which runs requests one after
// another in the order they were sent; sendImmediate() runs the request on a thread of its own at
// once. Either way the callback is handed to runOnEngineThread and runs at the engine's next tick,
// never on a worker.
//
// Success: `succeed` is true when the transfer completed and the status code is 2xx (200..299).
// Any other status is a failure that still carries the code and the body, with the error text
// "HTTP status <code>". A transfer that failed (refused connection, timeout, bad URL, body over
// the size cap) has an empty body and an error text saying why; its code is 0 when no answer
// arrived, else the status of the answer that broke off.
//
// Requests carry only what libcurl sends by itself (Host, Accept; for POST Content-Length and the
// form content type); a POST body is sent as given. Only http:// and https:// URLs are accepted,
// also for redirects, which are followed up to 5 times.
//
// Shutdown: destroyInstance() stops the workers (a transfer in progress is aborted at once) and
// joins them. Requests still queued or in flight are dropped, and so are completions that were
// handed to the engine thread but have not run yet: after destroyInstance() no callback of that
// client runs. Call it on the engine thread.
#include <atomic>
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

    // The client, created on first use.
    static HttpClient* getInstance();
    // Stops and deletes the client (see Shutdown above); the next getInstance() makes a new one.
    static void destroyInstance();

    void send(HttpRequest request);
    void sendImmediate(HttpRequest request);

    // Settings apply to requests sent afterwards. Timeouts in milliseconds (at least 1); the
    // total timeout covers the whole transfer. A body larger than the cap fails the request.
    void setConnectTimeoutMs(long ms);
    long getConnectTimeoutMs() const;
    void setTotalTimeoutMs(long ms);
    long getTotalTimeoutMs() const;
    void setMaxResponseSize(size_t bytes);
    size_t getMaxResponseSize() const;

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Settings {
        long connectTimeoutMs = kDefaultConnectTimeoutMs;
        long totalTimeoutMs = kDefaultTotalTimeoutMs;
        size_t maxResponseSize = kDefaultMaxResponseSize;
    };
    struct Job {
        HttpRequest request;
        Settings settings;
    };
    struct Worker;
    // Shared with the completions on the engine queue, which run only while it is alive.
    struct Lifetime {
        std::atomic<bool> alive{true};
    };

    HttpClient();
    ~HttpClient();

    void start(HttpRequest request, bool immediate);
    void runQueue(Worker* worker);
    void runTransfer(Worker* worker, Job job);
    void deliver(HttpCallback callback, HttpResponse response);
    static bool launch(Worker& worker, std::function<void()> body);

    mutable std::mutex mutex_;
    std::condition_variable queueChanged_;
    std::deque<Job> queue_;
    Settings settings_;
    bool stopping_ = false;
    std::unique_ptr<Worker> queueWorker_;
    std::vector<std::unique_ptr<Worker>> immediateWorkers_;
    std::shared_ptr<Lifetime> lifetime_ = std::make_shared<Lifetime>();
};

}  // namespace engine
