#pragma once
#include "services/web_request.h"

namespace sw {

// The browser's fetch: the page's own event loop carries the transfer, and its end is handed
// over like a thread's, in the next frame's first step.
class FetchWebRequest : public WebRequest {
public:
    ~FetchWebRequest() override;  // answers still on their way are dropped
    // A transfer's end, from the browser.
    void ended(std::shared_ptr<WebResponse> response, std::string error, long status);

protected:
    void start(const std::string& url, int timeoutMs, std::shared_ptr<WebResponse> response) override;
};

}  // namespace sw
