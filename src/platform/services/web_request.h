#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "scene/system.h"

namespace sw {

// One GET as the main thread sees it: it fills in at the start of the frame after it ended.
struct WebResponse {
    bool done = false;
    std::string error;  // empty: finished without an error; an HTTP error status is an error
    long status = 0;    // the HTTP status, 0 if none came back
};
using WebResponsePtr = std::shared_ptr<const WebResponse>;

// Plain GET requests that never block a frame. The transfer runs elsewhere; its outcome is
// handed to the main thread in the frame's first step, in the order the requests finished.
class WebRequest : public System {
public:
    ~WebRequest() override;
    WebResponsePtr get(const std::string& url, int timeoutMs);
    // The connectivity probe: one at a time. Asked again while one to the same address is
    // still running, it answers with that one, so a player stepping through levels on a slow
    // network does not gather a waiting transfer per level.
    WebResponsePtr probe(const std::string& url, int timeoutMs);
    void readEvents() override;
    const std::vector<std::string>& requested() const { return requested_; }

protected:
    // Starts the transfer; `finish` may be called from any thread, exactly once.
    struct Finished {
        std::shared_ptr<WebResponse> response;
        std::string error;
        long status = 0;
    };
    void finish(Finished f);
    virtual void start(const std::string& url, int timeoutMs, std::shared_ptr<WebResponse> response) = 0;
    // Runs a transfer on a thread of its own; finished threads are joined in a later frame.
    void spawn(std::function<void()> transfer);
    // Joins the transfers still running; a subclass's destructor calls it before its members go.
    void joinAll();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Worker> workers_;
    std::mutex mutex_;
    std::vector<Finished> finished_;
    std::vector<std::string> requested_;
    WebResponsePtr probe_;
    std::string probeUrl_;
};

// libcurl, one worker thread per request, with the given timeout for the whole transfer. The
// library is opened by the first request's thread, not at start: with TLS, Kerberos, LDAP and
// SSH behind it, it is a quarter of what the loader would otherwise bring in before main.
class CurlWebRequest : public WebRequest {
public:
    CurlWebRequest();
    // The library's file names to try, in order (tests name one that is not there).
    explicit CurlWebRequest(std::vector<std::string> library);
    ~CurlWebRequest() override;

protected:
    void start(const std::string& url, int timeoutMs, std::shared_ptr<WebResponse> response) override;

private:
    struct Curl;
    // Opened once, by whichever transfer comes first; null if it cannot be, with loadError_.
    const Curl* curl();

    std::vector<std::string> library_;
    std::once_flag loadOnce_;
    std::unique_ptr<Curl> curl_;
    std::string loadError_;
    std::atomic<bool> stopping_{false};  // the game is closing: transfers give up at once
};

// Headless runs and tests that must stay on the machine: every request fails at once.
class OfflineWebRequest : public WebRequest {
protected:
    void start(const std::string& url, int timeoutMs, std::shared_ptr<WebResponse> response) override;
};

}  // namespace sw
