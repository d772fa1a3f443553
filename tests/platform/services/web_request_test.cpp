/*
 * Runs web requests against a local HTTP server and checks what ends up in the response. A call to
 * get returns a response that is not done yet; it is filled in when a later readEvents hands it
 * over, so fetch plays the part of the frame loop and polls. The tests cover good and failed
 * transfers, the order of delivery, a curl library that cannot be loaded, and the offline variant.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "services/web_request.h"
#include "support/local_http.h"

namespace {

using namespace std::chrono_literals;

// Frames until the response is handed over; the transfer itself takes real time.
sw::WebResponsePtr fetch(sw::WebRequest& web, const std::string& url, int timeoutMs) {
    const sw::WebResponsePtr r = web.get(url, timeoutMs);
    EXPECT_FALSE(r->done) << "handed over in a frame, never inside the call";
    // A limit in real time, so a transfer that never ends cannot hang the run; the response then
    // comes back not done, and callers must check that.
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    while (!r->done && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(2ms);
        web.readEvents();
    }
    return r;
}

struct Probe {
    const char* what;
    // A function, because the address depends on the server, which each test starts for itself
    // after the table is built.
    std::string (*url)(const test::LocalHttpServer&);
    bool online;
    // 0 where no HTTP answer came at all, as for a refused connection or a timeout.
    long status;
};

class Connectivity : public ::testing::TestWithParam<Probe> {};

TEST_P(Connectivity, OnlineOnlyWhenTheRequestEndsWithoutAnError) {
    test::LocalHttpServer server;
    sw::CurlWebRequest web;
    const sw::WebResponsePtr r = fetch(web, GetParam().url(server), 300);
    ASSERT_TRUE(r->done);
    EXPECT_EQ(r->error.empty(), GetParam().online) << r->error;
    EXPECT_EQ(r->status, GetParam().status);
}

// An answer is not enough to be online: a 404 keeps its status but still counts as an error.
INSTANTIATE_TEST_SUITE_P(
    LocalServer, Connectivity,
    ::testing::Values(Probe{"online", [](const test::LocalHttpServer& s) { return s.url("/ok"); }, true, 204},
                      Probe{"not found", [](const test::LocalHttpServer& s) { return s.url("/missing"); }, false, 404},
                      Probe{"refused", [](const test::LocalHttpServer&) { return test::LocalHttpServer::refusedUrl(); },
                            false, 0},
                      Probe{"timeout", [](const test::LocalHttpServer& s) { return s.url("/hang"); }, false, 0},
                      Probe{"not the web", [](const test::LocalHttpServer&) { return std::string("file:///etc/hostname"); },
                            false, 0}),
    [](const auto& info) {
        // Test names may not hold spaces, so "not found" becomes "not_found".
        std::string n = info.param.what;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(WebRequest, ResponsesAreHandedOverInTheOrderTheyFinished) {
    test::LocalHttpServer server;
    sw::CurlWebRequest web;
    // Started first with 400 ms to wait, yet the later request is done before it: transfers do not
    // queue behind one another.
    const auto slow = web.get(server.url("/hang"), 400);
    const auto quick = fetch(web, server.url("/ok"), 2000);
    EXPECT_TRUE(quick->done);
    EXPECT_FALSE(slow->done) << "the hanging request is still waiting for its timeout";
    EXPECT_EQ(web.requested(), (std::vector<std::string>{server.url("/hang"), server.url("/ok")}));
}

TEST(WebRequest, WithoutLibcurlARequestFailsWithALineThatSaysSo) {
    sw::CurlWebRequest web({"libno-such-curl.so.4"});
    const sw::WebResponsePtr r = fetch(web, "http://127.0.0.1/", 300);
    ASSERT_TRUE(r->done);
    EXPECT_NE(r->error.find("web requests need libcurl"), std::string::npos) << r->error;
    EXPECT_NE(r->error.find("libno-such-curl.so.4"), std::string::npos) << r->error;
}

TEST(WebRequest, OfflineRunsFailEveryRequestInTheNextFrame) {
    sw::OfflineWebRequest web;
    const auto r = web.get("https://example.com", 1000);
    EXPECT_FALSE(r->done);
    web.readEvents();
    EXPECT_TRUE(r->done);
    EXPECT_FALSE(r->error.empty());
}

}  // namespace
