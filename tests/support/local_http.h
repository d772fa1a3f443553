#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

// A tiny HTTP server on 127.0.0.1 at a free port, for the network code's tests:
// "/ok" answers 204, "/missing" answers 404, "/hang" never answers.
class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    std::string url(const std::string& path) const;
    // An address on 127.0.0.1 where nothing listens.
    static std::string refusedUrl();
    int requests() const { return requests_; }

private:
    void serve();
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::vector<int> hanging_;
    std::thread thread_;
};

}  // namespace test
