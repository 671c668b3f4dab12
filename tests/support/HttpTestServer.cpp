/*
 * Runs a loopback HTTP server whose answers come from a test's handler. The constructor binds a
 * port and starts one accept thread, which starts a thread per connection; that thread reads one
 * request, records it, calls the handler, writes the reply and closes the socket. One mutex guards
 * the client sockets, the client threads, the recorded requests and the hold counters, and it is
 * not held while a handler runs, so a handler may wait in a hold or read the server's state.
 * Destruction wakes the blocked threads first and joins them afterwards.
 */
#include "support/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace testing_support {
namespace {

// Port 0 lets the kernel choose a free port, and getsockname() reads back which one it chose.
// Setup failures abort the test program, so callers get a valid descriptor, which they must close.
int bindLoopback(int& port, bool listening) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) std::abort();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) std::abort();
    if (listening && ::listen(fd, 64) != 0) std::abort();
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // has hung up into an error return; without it SIGPIPE would by default end the whole test
        // program.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

std::string lower(std::string s) {
    // The cast to unsigned char matters: tolower() is undefined for negative values, which a plain
    // char can hold for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Compares names exactly, so `lowerName` must already be lower case. The first of several equal
// names wins, and the pointer refers into this request's own header list.
const std::string* HttpTestRequest::header(const std::string& lowerName) const {
    for (const auto& h : headers)
        if (h.first == lowerName) return &h.second;
    return nullptr;
}

std::string HttpTestRequest::path() const { return target.substr(0, target.find('?')); }

std::vector<std::pair<std::string, std::string>> HttpTestRequest::query() const {
    const size_t mark = target.find('?');
    return mark == std::string::npos ? std::vector<std::pair<std::string, std::string>>{} : decodeFormPairs(target.substr(mark + 1));
}

std::vector<std::pair<std::string, std::string>> HttpTestRequest::form() const { return decodeFormPairs(body); }

std::string formDecode(const std::string& text) {
    // Gives the digit's value, or -1 for anything else, which makes formDecode keep the '%' as it
    // is.
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, which is '/'; the loop then skips the two digits.
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits at '&' and '=' before decoding, so an escaped separator stays inside its name or value.
// Only the first '=' divides a piece: "a=b=c" gives {"a", "b=c"}. Empty text gives no pairs, but a
// trailing '&' adds a pair with an empty name and value.
std::vector<std::pair<std::string, std::string>> decodeFormPairs(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (text.empty()) return pairs;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(text.find('&', start), text.size());
        const std::string piece = text.substr(start, end - start);
        const size_t eq = piece.find('=');
        if (eq == std::string::npos) {
            pairs.emplace_back(formDecode(piece), "");
        } else {
            pairs.emplace_back(formDecode(piece.substr(0, eq)), formDecode(piece.substr(eq + 1)));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return pairs;
}

HttpTestServer::HttpTestServer(Handler handler) : handler_(std::move(handler)) {
    // The socket listens and port_ is set before the accept thread starts, so url() works and
    // clients can connect as soon as the constructor returns.
    listenFd_ = bindLoopback(port_, true);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
    std::vector<std::thread> threads;
    {
        // Setting stopping_ under the lock means the accept loop adds no client after this block.
        // Shutting down the known clients ends any recv() or send() their threads are blocked in.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        for (int fd : clientFds_) ::shutdown(fd, SHUT_RDWR);
    }
    holdChanged_.notify_all();
    ::shutdown(listenFd_, SHUT_RDWR);  // wakes accept()
    acceptThread_.join();
    ::close(listenFd_);
    {
        // The threads are moved out and joined without the lock, because serve() takes mutex_ to
        // finish and would otherwise deadlock with this join.
        std::lock_guard<std::mutex> lock(mutex_);
        threads.swap(clientThreads_);
    }
    for (auto& t : threads) t.join();
}

std::string HttpTestServer::url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

std::vector<HttpTestRequest> HttpTestServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void HttpTestServer::holdUntilReleased() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Remembers the release count at entry. A handler that enters at 0 goes on once release()
    // makes it 1; one that enters afterwards sees 1 and waits for the next release, so an earlier
    // release is not saved up for it.
    const int generation = released_;
    ++held_;
    holdChanged_.notify_all();
    holdChanged_.wait(lock, [&] { return stopping_ || released_ != generation; });
    --held_;
}

void HttpTestServer::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++released_;
    holdChanged_.notify_all();
}

int HttpTestServer::heldCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

void HttpTestServer::acceptLoop() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        // Locked only after accept4() returns, so waiting for a client blocks nobody else. A
        // connection that arrives during shutdown is closed here instead of getting a thread.
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            if (fd >= 0) ::close(fd);
            return;
        }
        if (fd < 0) continue;
        clientFds_.push_back(fd);
        clientThreads_.emplace_back([this, fd] { serve(fd); });
    }
}

// Collects bytes until the head and the announced body are there. A connection that ends earlier
// is neither recorded nor answered.
void HttpTestServer::serve(int fd) {
    std::string data;
    char buf[16384];
    size_t headEnd = std::string::npos;
    HttpTestRequest request;
    size_t contentLength = 0;
    bool complete = false;
    for (;;) {
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const std::string head = data.substr(0, headEnd);
                size_t lineEnd = head.find("\r\n");
                const std::string first = head.substr(0, lineEnd);
                const size_t sp1 = first.find(' ');
                const size_t sp2 = first.find(' ', sp1 + 1);
                request.method = first.substr(0, sp1);
                // For "POST /e HTTP/1.1" the spaces are at 4 and 7, so the method is the first 4
                // characters and the target the 2 from position 5.
                request.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
                while (lineEnd != std::string::npos && lineEnd < head.size()) {
                    const size_t start = lineEnd + 2;
                    lineEnd = head.find("\r\n", start);
                    const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
                    const size_t colon = line.find(':');
                    if (colon == std::string::npos) continue;
                    std::string value = line.substr(colon + 1);
                    value.erase(0, value.find_first_not_of(' '));
                    request.headers.emplace_back(lower(line.substr(0, colon)), value);
                }
                if (const std::string* cl = request.header("content-length")) contentLength = std::strtoul(cl->c_str(), nullptr, 10);
            }
        }
        // The 4 is the blank line's "\r\n\r\n". With headEnd 35 and a content length of 3, the
        // request is complete at 42 bytes. Without a Content-Length header the body is taken as
        // empty.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + contentLength) {
            request.body = data.substr(headEnd + 4, contentLength);
            complete = true;
            break;
        }
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        data.append(buf, static_cast<size_t>(n));
    }

    if (complete) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before the handler runs, so a test can already see a request that is still
            // being held.
            requests_.push_back(request);
        }
        const HttpTestReply reply = handler_(request);
        std::string out;
        if (!reply.raw.empty()) {
            out = reply.raw;
        } else {
            out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
            out += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
            for (const auto& h : reply.headers) out += h.first + ": " + h.second + "\r\n";
            if (reply.chunked) {
                out += "Transfer-Encoding: chunked\r\n\r\n";
                // Each chunk is its size in hex, then the data: a 5000-byte body goes out as
                // chunks of 4096 ("1000") and 904 ("388"). An empty body sends just the closing
                // zero chunk.
                for (size_t i = 0; i < reply.body.size(); i += 4096) {
                    const std::string piece = reply.body.substr(i, 4096);
                    char size[16];
                    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                    out += size + piece + "\r\n";
                }
                out += "0\r\n\r\n";
            } else {
                out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
            }
        }
        sendAll(fd, out);
    }
    // Closing and forgetting the descriptor happen under one lock. Otherwise the kernel could
    // reuse the number while it is still listed, and the destructor would shut down an unrelated
    // descriptor.
    std::lock_guard<std::mutex> lock(mutex_);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    clientFds_.erase(std::remove(clientFds_.begin(), clientFds_.end(), fd), clientFds_.end());
}

int closedLoopbackPort() {
    int port = 0;
    const int fd = bindLoopback(port, false);  // bound, never listening, then released
    ::close(fd);
    return port;
}

}  // namespace testing_support
