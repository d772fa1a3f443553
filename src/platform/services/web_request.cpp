/*
 * Runs web requests off the main thread and publishes their outcomes on it. get() hands back an
 * unfinished response at once, start() does the transfer, finish() queues the result, and
 * readEvents() copies it into the response. Workers and the main thread meet in finished_, guarded
 * by mutex_, and in each worker's done flag; the response's fields are written on the main thread
 * alone, so the game reads them without a lock.
 */
#include "services/web_request.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include "core/shared_library.h"
#endif

namespace sw {

WebRequest::~WebRequest() { joinAll(); }

// Blocks until each transfer has returned. Destroying a std::thread that is still joinable would
// end the program. A second call finds no workers and does nothing.
void WebRequest::joinAll() {
    for (Worker& w : workers_)
        if (w.thread.joinable()) w.thread.join();
    workers_.clear();
}

void WebRequest::spawn(std::function<void()> transfer) {
    // Shared between the thread and its Worker, so the flag stays in place when workers_ grows or
    // erases entries and moves the rest.
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([transfer = std::move(transfer), done] {
                            transfer();
                            *done = true;
                        }),
                        done});
}

WebResponsePtr WebRequest::get(const std::string& url, int timeoutMs) {
    auto response = std::make_shared<WebResponse>();
    requested_.push_back(url);
    start(url, timeoutMs, response);
    return response;
}

WebResponsePtr WebRequest::probe(const std::string& url, int timeoutMs) {
    // The running probe keeps its own timeout; timeoutMs is ignored here. It counts as running
    // until readEvents() has published its result. A probe to another address replaces this one,
    // but the earlier transfer still runs to its end.
    if (probe_ && !probe_->done && probeUrl_ == url) return probe_;
    probe_ = get(url, timeoutMs);
    probeUrl_ = url;
    return probe_;
}

void WebRequest::finish(Finished f) {
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(f));
}

void WebRequest::readEvents() {
    std::vector<Finished> ready;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short, so a worker in finish() does not wait while the responses
        // are filled in.
        ready.swap(finished_);
    }
    // A thread that has finished is joined here, so a long game does not collect them.
    std::erase_if(workers_, [](Worker& w) {
        // Joining a thread that still runs would stall the frame. One that has queued its result
        // but not yet set the flag is left for a later call.
        if (!*w.done) return false;
        w.thread.join();
        return true;
    });
    for (Finished& f : ready) {
        // An error text from the transfer wins; without one, a status of 404 becomes "HTTP status
        // 404".
        f.response->error = f.error.empty() && f.status >= 400 ? "HTTP status " + std::to_string(f.status) : f.error;
        f.response->status = f.status;
        f.response->done = true;
    }
}

// A page uses the browser's fetch instead (web/fetch_web_request.cpp).
#ifndef __EMSCRIPTEN__
namespace {
// Drops the body, since only the outcome is kept. libcurl takes any other return value than the
// full byte count as a write error and fails the transfer.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }
// libcurl calls this during a transfer, and a result other than 0 aborts it.
int keepGoing(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

#ifdef __ANDROID__
const char* const kCurlLibrary = "libcurl.so";
#else
const char* const kCurlLibrary = "libcurl.so.4";
#endif

// libcurl's global start and end count their calls but must not run on two threads at once.
std::mutex& curlGlobalLock() {
    static std::mutex lock;
    return lock;
}
}  // namespace

// The types come from curl's header through decltype, which does not evaluate its operand, so the
// program needs no link to the library.
struct CurlWebRequest::Curl {
    decltype(&curl_global_init) global_init;
    decltype(&curl_global_cleanup) global_cleanup;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_easy_cleanup) easy_cleanup;
};

CurlWebRequest::CurlWebRequest() : CurlWebRequest(std::vector<std::string>{kCurlLibrary}) {}

CurlWebRequest::CurlWebRequest(std::vector<std::string> library) : library_(std::move(library)) {}

CurlWebRequest::~CurlWebRequest() {
    // The order matters: the flag makes running transfers give up, the join waits until no worker
    // uses the members or the library, and only then may libcurl be shut down. Without the flag,
    // closing could last as long as the longest timeout.
    stopping_ = true;
    joinAll();
    // Set only after global_init succeeded, so the cleanup pairs with exactly one start.
    if (curl_) {
        std::lock_guard lock(curlGlobalLock());
        curl_->global_cleanup();
    }
}

// Threads that arrive during the first load wait in call_once and then see its result without a
// lock. A failure is final for this object: later requests get the same loadError_.
const CurlWebRequest::Curl* CurlWebRequest::curl() {
    std::call_once(loadOnce_, [this] {
        SharedLibrary lib;
        Curl c{};
        const bool found = lib.open(library_) && lib.find(c.global_init, "curl_global_init") &&
                           lib.find(c.global_cleanup, "curl_global_cleanup") &&
                           lib.find(c.easy_init, "curl_easy_init") && lib.find(c.easy_setopt, "curl_easy_setopt") &&
                           lib.find(c.easy_perform, "curl_easy_perform") &&
                           lib.find(c.easy_getinfo, "curl_easy_getinfo") &&
                           lib.find(c.easy_strerror, "curl_easy_strerror") &&
                           lib.find(c.easy_cleanup, "curl_easy_cleanup");
        if (!found) {
            loadError_ = "web requests need libcurl, which cannot be loaded: " + lib.error();
            return;
        }
        std::lock_guard lock(curlGlobalLock());
        if (const CURLcode code = c.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
            loadError_ = std::string("libcurl cannot start: ") + c.easy_strerror(code);
            return;
        }
        curl_ = std::make_unique<Curl>(c);
    });
    return curl_.get();
}

void CurlWebRequest::start(const std::string& url, int timeoutMs, std::shared_ptr<WebResponse> response) {
    // The thread may use this because the destructor joins it; the address is copied, as the
    // caller's string may be gone by then.
    spawn([this, url, timeoutMs, response = std::move(response)]() mutable {
        Finished f{std::move(response), {}, 0};
        const Curl* lib = curl();
        CURL* curl = lib ? lib->easy_init() : nullptr;
        // Each way out must call finish(), or the response would never be done.
        if (!curl) {
            f.error = lib ? "cannot start a web request" : loadError_;
            finish(std::move(f));
            return;
        }
        char message[CURL_ERROR_SIZE] = {};
        lib->easy_setopt(curl, CURLOPT_URL, url.c_str());
        // Keeps libcurl from using signals for its timeouts, which does not go with several
        // threads.
        lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // The option is read as a long from a variadic call, hence the cast. libcurl takes 0 as no
        // limit.
        lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
        lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
        lib->easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        lib->easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        // Only the web: a setting must never make the probe read a file or talk another protocol.
        lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        lib->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
        // Progress calls are off by default; without this keepGoing would not run and closing
        // could not interrupt a transfer.
        lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, keepGoing);
        lib->easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
        const CURLcode code = lib->easy_perform(curl);
        // Read before the cleanup frees the handle, and after failures too, so a 404 keeps its
        // status beside its error.
        lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &f.status);
        if (code != CURLE_OK) f.error = message[0] ? message : lib->easy_strerror(code);
        lib->easy_cleanup(curl);
        finish(std::move(f));
    });
}

#endif

// Queues the failure on the caller's own thread, yet the response still turns done only in
// readEvents(), as with a real transfer.
void OfflineWebRequest::start(const std::string&, int, std::shared_ptr<WebResponse> response) {
    finish({std::move(response), "this run does not reach the network", 0});
}

}  // namespace sw
