/*
 * Serves fixed HTTP replies on the loopback address, so network code can be tested without leaving
 * the machine. The constructor opens the port and starts one thread, which handles connections one
 * after another until the destructor sets the stop flag. Connections to "/hang" stay open and
 * unanswered until then.
 */
#include "support/local_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace test {

namespace {
// Port 0 lets the system choose a free port, and getsockname then reads back which one it was.
int bindLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("cannot bind");
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}
}  // namespace

LocalHttpServer::LocalHttpServer() {
    listener_ = bindLoopback(port_);
    // Listening starts before the thread does, so a client that connects right after construction
    // waits in the queue instead of being refused.
    listen(listener_, 16);
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    stopping_ = true;
    // The join comes first: after it no other thread touches hanging_ or the listener, and both
    // can be closed without the lock.
    thread_.join();
    for (int fd : hanging_) close(fd);
    close(listener_);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LocalHttpServer::refusedUrl() {
    int port = 0;
    const int fd = bindLoopback(port);
    close(fd);  // bound but never listening: the port is free and refuses
    return "http://127.0.0.1:" + std::to_string(port) + "/ok";
}

void LocalHttpServer::serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The 20 ms timeout brings the loop back to the stop flag even when nobody connects.
        if (poll(&p, 1, 20) <= 0) continue;
        const int c = accept(listener_, nullptr, nullptr);
        if (c < 0) continue;
        ++requests_;
        std::string request;
        char buf[1024];
        // Reads until the blank line that ends the request headers, or until the client closes.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        const std::size_t sp = request.find(' ');
        // Takes the text between the first two spaces: in "GET /ok HTTP/1.1" they are at 3 and 7,
        // which gives "/ok".
        const std::string path = sp == std::string::npos ? "" : request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
        if (path == "/hang") {
            std::lock_guard lock(mutex_);
            hanging_.push_back(c);
            continue;
        }
        const std::string reply = path == "/ok" ? "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n"
                                                : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        send(c, reply.data(), reply.size(), 0);
        close(c);
    }
}

}  // namespace test
