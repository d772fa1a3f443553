#include "services/web_request.h"

#include <curl/curl.h>

namespace sw {

WebRequest::~WebRequest() { joinAll(); }

void WebRequest::joinAll() {
    for (Worker& w : workers_)
        if (w.thread.joinable()) w.thread.join();
    workers_.clear();
}

void WebRequest::spawn(std::function<void()> transfer) {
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

void WebRequest::finish(Finished f) {
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(f));
}

void WebRequest::readEvents() {
    std::vector<Finished> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(finished_);
    }
    // A thread that has finished is joined here, so a long game does not collect them.
    std::erase_if(workers_, [](Worker& w) {
        if (!*w.done) return false;
        w.thread.join();
        return true;
    });
    for (Finished& f : ready) {
        f.response->error = f.error.empty() && f.status >= 400 ? "HTTP status " + std::to_string(f.status) : f.error;
        f.response->status = f.status;
        f.response->done = true;
    }
}

namespace {
std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }
int keepGoing(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}
}  // namespace

CurlWebRequest::CurlWebRequest() { curl_global_init(CURL_GLOBAL_DEFAULT); }

CurlWebRequest::~CurlWebRequest() {
    stopping_ = true;
    joinAll();
    curl_global_cleanup();
}

void CurlWebRequest::start(const std::string& url, int timeoutMs, std::shared_ptr<WebResponse> response) {
    spawn([this, url, timeoutMs, response = std::move(response)]() mutable {
        Finished f{std::move(response), {}, 0};
        CURL* curl = curl_easy_init();
        if (!curl) {
            f.error = "cannot start a web request";
            finish(std::move(f));
            return;
        }
        char message[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        // Only the web: a setting must never make the probe read a file or talk another protocol.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, keepGoing);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
        const CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &f.status);
        if (code != CURLE_OK) f.error = message[0] ? message : curl_easy_strerror(code);
        curl_easy_cleanup(curl);
        finish(std::move(f));
    });
}

void OfflineWebRequest::start(const std::string&, int, std::shared_ptr<WebResponse> response) {
    finish({std::move(response), "this run does not reach the network", 0});
}

}  // namespace sw
