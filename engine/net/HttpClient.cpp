/*
 * Runs HTTP requests on worker threads and hands the answers back on the engine thread. A request
 * passes from start into the job list of one of two pools, is picked up by runWorker, carried out
 * by runTransfer and returned through deliver. One mutex guards the pools, the settings and the
 * stop flag, and it is not held while a transfer runs. Shutdown marks the client as dead, wakes
 * every worker and joins the threads, after which no callback is called any more.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"

namespace engine {

// One thread with its own curl multi handle: the multi handle lets shutdown wake a transfer that
// waits on the network (curl_multi_wakeup) instead of waiting for a timeout.
struct HttpClient::Worker {
    CURLM* multi = nullptr;
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::thread thread;

    Worker() : multi(curl_multi_init()) {}
    // The thread uses the multi handle, so it is joined before the handle is freed. Joining does
    // not tell the thread to end: stopping_ and stop() must come first. A worker whose thread
    // never started is not joinable and skips the join.
    ~Worker() {
        if (thread.joinable()) thread.join();
        if (multi) curl_multi_cleanup(multi);
    }
    void stop() {
        // The flag is set before the wakeup, so a transfer woken from its poll finds it when it
        // tests the loop condition.
        cancel = true;
        if (multi) curl_multi_wakeup(multi);
    }
};

HttpClient::Pool::Pool(size_t max, bool inOrder) : maxWorkers(max), inOrderPerEndpoint(inOrder) {}
HttpClient::Pool::~Pool() = default;

// Index of the job a free worker should take; a result not below jobs.size() means there is none.
// An unordered pool returns 0, which on an empty list fails that same test. Call with the client's
// mutex held.
size_t HttpClient::Pool::nextStartable() const {
    if (!inOrderPerEndpoint) return 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
        // The first job of an endpoint that no worker serves now; later ones of a busy endpoint
        // wait for it.
        if (std::find(busyEndpoints.begin(), busyEndpoints.end(), jobs[i].endpoint) == busyEndpoints.end()) return i;
    }
    return jobs.size();
}

// How many workers could be busy at once with the waiting jobs. In order, each endpoint counts
// once and a busy one not at all: jobs for A, A, B give 2, or 1 while A is being served.
size_t HttpClient::Pool::startableCount() const {
    if (!inOrderPerEndpoint) return jobs.size();
    // Pointers into the job list, valid because the caller holds the mutex and nothing changes the
    // list meanwhile.
    std::vector<const std::string*> seen;
    for (const Job& job : jobs) {
        const std::string& e = job.endpoint;
        if (std::find(busyEndpoints.begin(), busyEndpoints.end(), e) != busyEndpoints.end()) continue;
        if (std::find_if(seen.begin(), seen.end(), [&e](const std::string* s) { return *s == e; }) == seen.end())
            seen.push_back(&e);
    }
    return seen.size();
}

namespace {

std::mutex g_instanceMutex;
HttpClient* g_instance = nullptr;

bool hasPrefixNoCase(const std::string& s, const char* prefix) {
    // Only the text is lower-cased, so the prefix has to be given in lower case.
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// An empty text when the URL may be fetched, else why not.
std::string checkUrl(const std::string& url) {
    size_t schemeLength = 0;
    if (hasPrefixNoCase(url, "http://")) {
        schemeLength = 7;
    } else if (hasPrefixNoCase(url, "https://")) {
        schemeLength = 8;
    } else {
        return "only http:// and https:// URLs are supported";
    }
    if (url.size() == schemeLength) return "URL without a host";
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "URL with a space or control character";
    return {};
}

struct BodySink {
    std::string data;
    size_t cap = 0;
    bool overCap = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t length = size * count;
    // The stored size never exceeds the cap, so the subtraction cannot wrap, whereas adding the
    // two lengths could. With a cap of 10 and 8 bytes held, a chunk of 3 is refused because only 2
    // are left, and none of it is stored.
    if (length > sink->cap - sink->data.size()) {
        sink->overCap = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    sink->data.append(data, length);
    return length;
}

// Whether the answer's header block was complete: a status line starts one (redirects and 1xx
// answers bring several), an empty line ends it. An answer cut off before that is a failure even
// when curl saw nothing wrong.
struct HeaderState {
    bool ended = false;
};

size_t readHeader(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<HeaderState*>(user);
    const size_t length = size * count;
    // curl passes one header line per call. After a redirect the second status line sets the flag
    // back to false, so it finally tells about the last answer only.
    if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
        state->ended = false;
    } else if ((length == 2 && data[0] == '\r' && data[1] == '\n') || (length == 1 && data[0] == '\n')) {
        state->ended = true;
    }
    // Any other return value would make curl abort the transfer.
    return length;
}

// Hands a callback that will not run to the engine thread, so that what it holds is released
// there and not on a worker.
void releaseOnEngineThread(HttpCallback callback) {
    if (callback) runOnEngineThread([callback = std::move(callback)] {});
}

// "scheme://host:port" of a checked URL, lower-cased: what the queued mode keeps in order.
std::string endpointOf(const std::string& url) {
    const size_t start = url.find("://") + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    std::string endpoint = url.substr(0, end);
    // The last '@' of this part ends the user info, so an earlier one inside it does no harm.
    const size_t at = endpoint.rfind('@');
    if (at != std::string::npos && at >= start) endpoint.erase(start, at + 1 - start);  // no user info
    for (char& c : endpoint) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return endpoint;
}

std::string overCapText(size_t cap) { return "response body larger than " + std::to_string(cap) + " bytes"; }

}  // namespace

HttpClient* HttpClient::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) g_instance = new HttpClient();
    return g_instance;
}

void HttpClient::destroyInstance() {
    HttpClient* client = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        // The pointer is taken out under the lock but deleted outside it, because the destructor
        // waits for threads. A later getInstance creates a new client.
        std::swap(client, g_instance);
    }
    delete client;
}

HttpClient::HttpClient() {
    // curl's global setup runs once per process, even if the client is destroyed and created
    // again.
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpClient::~HttpClient() {
    std::vector<std::unique_ptr<Worker>> workers;
    std::deque<Job> dropped;  // released here, on the engine thread
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        lifetime_->alive = false;
        for (Pool* pool : {&queued_, &immediate_}) {
            // The workers are moved out under the lock and joined after it is released: a waiting
            // worker must take the mutex again to see stopping_ and leave.
            for (auto& w : pool->workers) workers.push_back(std::move(w));
            pool->workers.clear();
            for (auto& job : pool->jobs) dropped.push_back(std::move(job));
            pool->jobs.clear();
        }
    }
    // This wakes workers waiting for a job, while stop() below reaches those inside a transfer.
    queued_.changed.notify_all();
    immediate_.changed.notify_all();
    for (auto& w : workers) w->stop();
    workers.clear();  // the Worker destructors join the threads
}

void HttpClient::send(HttpRequest request) { start(std::move(request), queued_); }

void HttpClient::sendImmediate(HttpRequest request) { start(std::move(request), immediate_); }

void HttpClient::start(HttpRequest request, Pool& pool) {
    const std::string urlProblem = checkUrl(request.url);
    if (!urlProblem.empty()) {
        HttpResponse response;
        response.errorBuffer = urlProblem;
        response.tag = request.tag;
        // A refused URL is reported through the same path as a finished transfer, so the callback
        // is not called from inside send.
        deliver(std::move(request.callback), std::move(response));
        return;
    }

    bool launched = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        // The time limit starts when the request is queued, so waiting for a worker uses part of
        // it. The job also carries a copy of the settings, which later setter calls don't change.
        const auto deadline = Clock::now() + std::chrono::milliseconds(settings_.totalTimeoutMs);
        std::string endpoint = endpointOf(request.url);
        pool.jobs.push_back(Job{std::move(request), settings_, deadline, std::move(endpoint)});
        // A new worker only when there is more to start than idle workers to start it; the pool
        // never grows past its bound.
        if (pool.startableCount() > pool.idle && pool.workers.size() < pool.maxWorkers) {
            auto worker = std::make_unique<Worker>();
            Worker* w = worker.get();
            // The new thread begins by locking the mutex held here, so it cannot touch the pool
            // before its worker has been added.
            launched = launch(*worker, [this, p = &pool, w] { runWorker(p, w); });
            if (launched) {
                pool.workers.push_back(std::move(worker));
            } else if (pool.workers.empty()) {
                // With no worker at all the job would wait forever. It is still the last one, as
                // the lock has been held since it was added, so its request is taken back and
                // reported as failed below.
                request = std::move(pool.jobs.back().request);
                pool.jobs.pop_back();
            } else {
                launched = true;  // a running worker will take it
            }
        }
        pool.changed.notify_all();
    }
    if (!launched) {
        HttpResponse response;
        response.errorBuffer = "could not start a worker thread";
        response.tag = request.tag;
        deliver(std::move(request.callback), std::move(response));
    }
}

bool HttpClient::launch(Worker& worker, std::function<void()> body) {
    try {
        // std::thread throws std::system_error when the system cannot give it a thread; that
        // becomes a plain false for the caller.
        worker.thread = std::thread(std::move(body));
        return true;
    } catch (const std::system_error& e) {
        logTag("http", "could not start a worker thread: %s", e.what());
        return false;
    }
}

void HttpClient::runWorker(Pool* pool, Worker* worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Idle counts only workers waiting for a job, and start compares it with the startable
        // jobs to decide whether another thread is needed.
        ++pool->idle;
        pool->changed.wait(lock, [this, pool] { return stopping_ || pool->nextStartable() < pool->jobs.size(); });
        --pool->idle;
        if (stopping_) return;
        // The lock has been held since the wait ended, so this index is still valid.
        const size_t next = pool->nextStartable();
        Job job = std::move(pool->jobs[next]);
        pool->jobs.erase(pool->jobs.begin() + static_cast<std::ptrdiff_t>(next));
        // Copied because the job is moved into the transfer, while the endpoint is needed
        // afterwards to mark it free.
        const std::string endpoint = job.endpoint;
        if (pool->inOrderPerEndpoint) pool->busyEndpoints.push_back(endpoint);
        // Sending, other workers and shutdown all need this mutex, so it must be free during the
        // transfer.
        lock.unlock();
        runTransfer(worker, std::move(job));
        lock.lock();
        if (pool->inOrderPerEndpoint) {
            auto& busy = pool->busyEndpoints;
            // Present exactly once: this worker added it, and nextStartable passes over busy
            // endpoints.
            busy.erase(std::find(busy.begin(), busy.end(), endpoint));
            pool->changed.notify_all();  // the endpoint's next request may start
        }
    }
}

void HttpClient::runTransfer(Worker* worker, Job job) {
    HttpRequest& request = job.request;
    HttpResponse response;
    response.tag = request.tag;

    // What is left of the total limit after the wait: with 30000 ms allowed and 5000 ms spent in
    // the queue, the transfer gets 25000 ms.
    const long remainingMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(job.deadline - Clock::now()).count());
    // Has to be caught here because curl reads a timeout of 0 as no limit.
    if (remainingMs <= 0) {
        response.errorBuffer = "timed out waiting for a free worker after " +
                               std::to_string(job.settings.totalTimeoutMs) + " ms";
        deliver(std::move(request.callback), std::move(response));
        return;
    }

    CURL* easy = curl_easy_init();
    if (!easy || !worker->multi) {
        if (easy) curl_easy_cleanup(easy);
        response.errorBuffer = "could not create a transfer";
        deliver(std::move(request.callback), std::move(response));
        return;
    }

    // curl keeps pointers to this buffer, the header state and the sink, so they must live until
    // the easy handle is cleaned up.
    char errorText[CURL_ERROR_SIZE] = {0};
    HeaderState headerState;
    BodySink sink;
    sink.cap = job.settings.maxResponseSize;
    curl_slist* headers = nullptr;

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Keeps curl from using signals for its timeouts, which does not work with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // The connect limit is cut to the time that is left: a limit of 10000 ms with 4000 ms
    // remaining becomes 4000.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(job.settings.connectTimeoutMs, remainingMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, remainingMs);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, readHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &headerState);
    // Lets curl refuse a body whose announced length is too large before reading it; writeBody
    // catches those that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.cap));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes. curl does not copy POSTFIELDS, so
        // the body must stay unchanged in the job until the transfer is over.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        // curl would add "Expect: 100-continue" to large bodies and wait for the server's go.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    CURLcode result = CURLE_OK;
    bool done = false;
    if (curl_multi_add_handle(worker->multi, easy) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        done = true;
    } else {
        // Runs curl until this transfer reports its end, nothing is running any more, or shutdown
        // sets the cancel flag.
        while (!done && !worker->cancel) {
            int running = 0;
            if (curl_multi_perform(worker->multi, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            int pending = 0;
            while (CURLMsg* msg = curl_multi_info_read(worker->multi, &pending)) {
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
                    result = msg->data.result;
                    done = true;
                }
            }
            // Leaving with done still false is reported further down as a transfer that did not
            // complete.
            if (done || running == 0) break;
            // Returns when there is network activity, curl's next timeout, or a wakeup.
            curl_multi_poll(worker->multi, nullptr, 0, 1000, nullptr);
        }
        // The easy handle must leave the multi handle before it is cleaned up; the multi handle
        // stays with the worker for its next job.
        curl_multi_remove_handle(worker->multi, easy);
    }

    long code = 0;
    // Read before the cleanup, which frees the handle that holds it.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);

    if (worker->cancel) {  // shutting down: nothing is delivered
        releaseOnEngineThread(std::move(request.callback));
        return;
    }

    response.responseCode = code;
    // The checks run from the outside in: an unfinished transfer, a curl error, incomplete
    // headers, then the status code. Only a code from 200 to 299 that passes them all counts as
    // success.
    if (!done) {
        response.errorBuffer = "transfer did not complete";
    } else if (result != CURLE_OK) {
        // Both ways of hitting the size limit give the same text, in place of curl's general write
        // error.
        if (sink.overCap || result == CURLE_FILESIZE_EXCEEDED) {
            response.errorBuffer = overCapText(sink.cap);
        } else {
            // The buffer stays empty when curl has no details, and then the general text for the
            // code is used.
            response.errorBuffer = errorText[0] ? errorText : curl_easy_strerror(result);
            // Whichever step ran out of time (resolving, connecting, the transfer), say so alike.
            if (result == CURLE_OPERATION_TIMEDOUT && response.errorBuffer.find("timed out") == std::string::npos)
                response.errorBuffer = "timed out: " + response.errorBuffer;
        }
    } else if (!headerState.ended) {
        response.errorBuffer = "answer cut off inside its headers";
    } else if (code >= 200 && code < 300) {
        response.succeed = true;
        response.body = std::move(sink.data);
    } else {
        response.errorBuffer = "HTTP status " + std::to_string(code);
        // An answer such as 404 fails with "HTTP status 404" but keeps its body, so the caller can
        // read the server's explanation.
        response.body = std::move(sink.data);
    }
    deliver(std::move(request.callback), std::move(response));
}

void HttpClient::deliver(HttpCallback callback, HttpResponse response) {
    if (!callback) return;
    // The closure also runs (and does nothing) after shutdown, so the callback and what it holds
    // are always released on the engine thread.
    runOnEngineThread([life = lifetime_, callback = std::move(callback), response = std::move(response)] {
        if (life->alive) callback(response);
    });
}

void HttpClient::setConnectTimeoutMs(long ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    // At least 1 ms, because curl gives 0 a meaning of its own. Requests already queued keep the
    // value they were queued with.
    settings_.connectTimeoutMs = std::max(1L, ms);
}

long HttpClient::getConnectTimeoutMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.connectTimeoutMs;
}

void HttpClient::setTotalTimeoutMs(long ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    // At least 1 ms, so that a deadline always lies after the moment of queueing.
    settings_.totalTimeoutMs = std::max(1L, ms);
}

long HttpClient::getTotalTimeoutMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.totalTimeoutMs;
}

void HttpClient::setMaxResponseSize(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.maxResponseSize = bytes;
}

size_t HttpClient::getMaxResponseSize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.maxResponseSize;
}

}  // namespace engine
