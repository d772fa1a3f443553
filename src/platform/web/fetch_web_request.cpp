#include "web/fetch_web_request.h"

#include <emscripten.h>

#include <algorithm>
#include <map>

namespace sw {

namespace {
// The requests the browser is carrying, by the number handed to it.
std::map<int, std::pair<FetchWebRequest*, std::shared_ptr<WebResponse>>> pending;
int nextId = 1;

// The browser's fetch. An address of another site is asked without CORS ("no-cors"), as a
// connectivity check needs: its answer cannot be read, so reaching it is the success, and its
// status is not known (0). A network failure, or no answer within the time, is the error.
EM_JS(void, jsFetch, (int id, const char* url, int timeoutMs), {
    const address = UTF8ToString(url);
    const abort = new AbortController();
    const timer = setTimeout(function() { abort.abort(); }, timeoutMs);
    const sameSite = new URL(address, location.href).origin === location.origin;
    fetch(address, {mode: sameSite ? 'same-origin' : 'no-cors', cache: 'no-store', credentials: 'omit',
                    redirect: 'follow', signal: abort.signal})
        .then(function(r) { clearTimeout(timer); _stepwise_web_fetched(id, r.status, 0); })
        .catch(function(e) { clearTimeout(timer); _stepwise_web_fetched(id, 0, e && e.name === 'AbortError' ? 2 : 1); });
});
}  // namespace

FetchWebRequest::~FetchWebRequest() {
    std::erase_if(pending, [this](const auto& p) { return p.second.first == this; });
}

void FetchWebRequest::ended(std::shared_ptr<WebResponse> response, std::string error, long status) {
    finish({std::move(response), std::move(error), status});
}

void FetchWebRequest::start(const std::string& url, int timeoutMs, std::shared_ptr<WebResponse> response) {
    // Only the web: an address from the settings must never make the page read something else.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        finish({std::move(response), "only http and https addresses are fetched", 0});
        return;
    }
    const int id = nextId++;
    pending[id] = {this, std::move(response)};
    jsFetch(id, url.c_str(), std::max(timeoutMs, 1));
}

}  // namespace sw

extern "C" EMSCRIPTEN_KEEPALIVE void stepwise_web_fetched(int id, int status, int failure) {
    auto it = sw::pending.find(id);
    if (it == sw::pending.end()) return;  // its requester is gone
    auto [owner, response] = std::move(it->second);
    sw::pending.erase(it);
    owner->ended(std::move(response),
                 failure == 2 ? "the request timed out" : failure ? "the request did not reach the server" : "", status);
}
