#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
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
    ~Worker() {
        if (thread.joinable()) thread.join();
        if (multi) curl_multi_cleanup(multi);
    }
    void stop() {
        cancel = true;
        if (multi) curl_multi_wakeup(multi);
    }
};

namespace {

std::mutex g_instanceMutex;
HttpClient* g_instance = nullptr;

bool hasPrefixNoCase(const std::string& s, const char* prefix) {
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
    if (length > sink->cap - sink->data.size()) {
        sink->overCap = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    sink->data.append(data, length);
    return length;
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
        std::swap(client, g_instance);
    }
    delete client;
}

HttpClient::HttpClient() {
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpClient::~HttpClient() {
    std::unique_ptr<Worker> queueWorker;
    std::vector<std::unique_ptr<Worker>> immediate;
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        lifetime_->alive = false;
        queueWorker = std::move(queueWorker_);
        immediate = std::move(immediateWorkers_);
        dropped.swap(queue_);
    }
    queueChanged_.notify_all();
    if (queueWorker) queueWorker->stop();
    for (auto& w : immediate) w->stop();
    // The Worker destructors join the threads.
}

void HttpClient::send(HttpRequest request) { start(std::move(request), false); }

void HttpClient::sendImmediate(HttpRequest request) { start(std::move(request), true); }

void HttpClient::start(HttpRequest request, bool immediate) {
    const std::string urlProblem = checkUrl(request.url);
    if (!urlProblem.empty()) {
        HttpResponse response;
        response.errorBuffer = urlProblem;
        response.tag = request.tag;
        deliver(std::move(request.callback), std::move(response));
        return;
    }

    std::vector<std::unique_ptr<Worker>> finished;  // joined when this function returns
    bool launched = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        if (!immediate) {
            queue_.push_back(Job{std::move(request), settings_});
            if (!queueWorker_) {
                auto worker = std::make_unique<Worker>();
                Worker* w = worker.get();
                launched = launch(*worker, [this, w] { runQueue(w); });
                if (launched) {
                    queueWorker_ = std::move(worker);
                    queueChanged_.notify_one();
                } else {
                    request = std::move(queue_.back().request);
                    queue_.pop_back();
                }
            } else {
                queueChanged_.notify_one();
            }
        } else {
            auto done = std::stable_partition(immediateWorkers_.begin(), immediateWorkers_.end(),
                                              [](const auto& w) { return !w->finished.load(); });
            for (auto it = done; it != immediateWorkers_.end(); ++it) finished.push_back(std::move(*it));
            immediateWorkers_.erase(done, immediateWorkers_.end());

            auto worker = std::make_unique<Worker>();
            Worker* w = worker.get();
            auto job = std::make_shared<Job>(Job{std::move(request), settings_});
            launched = launch(*worker, [this, w, job] {
                runTransfer(w, std::move(*job));
                w->finished = true;
            });
            if (launched) {
                immediateWorkers_.push_back(std::move(worker));
            } else {
                request = std::move(job->request);
            }
        }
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
        worker.thread = std::thread(std::move(body));
        return true;
    } catch (const std::system_error& e) {
        logTag("http", "could not start a worker thread: %s", e.what());
        return false;
    }
}

void HttpClient::runQueue(Worker* worker) {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        runTransfer(worker, std::move(job));
    }
}

void HttpClient::runTransfer(Worker* worker, Job job) {
    HttpRequest& request = job.request;
    HttpResponse response;
    response.tag = request.tag;

    CURL* easy = curl_easy_init();
    if (!easy || !worker->multi) {
        if (easy) curl_easy_cleanup(easy);
        response.errorBuffer = "could not create a transfer";
        deliver(std::move(request.callback), std::move(response));
        return;
    }

    char errorText[CURL_ERROR_SIZE] = {0};
    BodySink sink;
    sink.cap = job.settings.maxResponseSize;
    curl_slist* headers = nullptr;

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.settings.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.settings.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.cap));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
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
            if (done || running == 0) break;
            // Returns when there is network activity, curl's next timeout, or a wakeup.
            curl_multi_poll(worker->multi, nullptr, 0, 1000, nullptr);
        }
        curl_multi_remove_handle(worker->multi, easy);
    }

    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);

    if (worker->cancel) return;  // shutting down: nothing is delivered

    response.responseCode = code;
    if (!done) {
        response.errorBuffer = "transfer did not complete";
    } else if (result != CURLE_OK) {
        if (sink.overCap || result == CURLE_FILESIZE_EXCEEDED) {
            response.errorBuffer = overCapText(sink.cap);
        } else {
            response.errorBuffer = errorText[0] ? errorText : curl_easy_strerror(result);
        }
    } else if (code >= 200 && code < 300) {
        response.succeed = true;
        response.body = std::move(sink.data);
    } else {
        response.errorBuffer = "HTTP status " + std::to_string(code);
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
    settings_.connectTimeoutMs = std::max(1L, ms);
}

long HttpClient::getConnectTimeoutMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_.connectTimeoutMs;
}

void HttpClient::setTotalTimeoutMs(long ms) {
    std::lock_guard<std::mutex> lock(mutex_);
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
