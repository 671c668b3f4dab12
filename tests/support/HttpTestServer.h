#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of code that talks HTTP: it listens on a free
// port, serves each connection on its own thread with the handler the test gives, answers with
// "Connection: close", and records every request it received.
//
//     HttpTestServer server([](const HttpTestRequest& r) { return HttpTestReply{200, r.body}; });
//     client.get(server.url("/path?x=1"));
//
// A handler may call server.holdUntilReleased() to keep a request waiting (for tests of slow
// servers, ordering and shutdown); release() or the server's destruction lets it go on.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

struct HttpTestRequest {
    std::string method;  // "GET", "POST", ...
    std::string target;  // path and query as sent, e.g. "/echo?a=1"
    std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased, in order
    std::string body;
    const std::string* header(const std::string& lowerName) const;
    // The target up to the query, and the query's and the body's name=value pairs, decoded as a
    // form decoder does (percent escapes, '+' as a space), in order.
    std::string path() const;
    std::vector<std::pair<std::string, std::string>> query() const;
    std::vector<std::pair<std::string, std::string>> form() const;
};

// "a%20b+c" -> "a b c"; a '%' without two hex digits stays as it is.
std::string formDecode(const std::string& text);
// "a=1&b=x%26y" -> {{"a", "1"}, {"b", "x&y"}}; a pair without '=' has an empty value.
std::vector<std::pair<std::string, std::string>> decodeFormPairs(const std::string& text);

struct HttpTestReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // extra response headers
    bool chunked = false;  // send the body with chunked transfer coding instead of a length
    std::string raw;       // when not empty: sent as is instead of a response (malformed answers)
};

class HttpTestServer {
public:
    using Handler = std::function<HttpTestReply(const HttpTestRequest&)>;

    explicit HttpTestServer(Handler handler);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // "http://127.0.0.1:<port>" + pathAndQuery.
    std::string url(const std::string& pathAndQuery) const;

    // Requests fully received so far, in order of arrival.
    std::vector<HttpTestRequest> requests() const;

    // For handlers: waits until release() (or the server stops). heldCount() counts the waiting.
    void holdUntilReleased();
    void release();
    int heldCount() const;

private:
    void acceptLoop();
    void serve(int fd);

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    std::condition_variable holdChanged_;
    bool stopping_ = false;
    int released_ = 0;  // release() count: each lets every request held before it go
    int held_ = 0;
    std::vector<int> clientFds_;
    std::vector<std::thread> clientThreads_;
    std::vector<HttpTestRequest> requests_;
};

// A loopback port with nothing listening on it (connections are refused).
int closedLoopbackPort();

}  // namespace testing_support
