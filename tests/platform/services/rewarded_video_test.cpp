/*
 * Checks that sw::RewardedVideo holds back what an ads provider reports and hands it to the
 * handlers only when readEvents runs, on the thread that calls it. The first two tests use a
 * provider that reports from another thread and call readEvents by hand. The later ones put
 * sw::DesktopAds behind RewardedVideo and provide it to the engine, so running frames delivers the
 * events and moves loading and playing along.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/desktop_ads.h"
#include "services/rewarded_video.h"
#include "support/engine_fixture.h"

namespace {

// An ads network that reports a burst of events from a thread of its own on every load.
class BurstProvider : public sw::RewardedVideoProvider {
public:
    void setListener(Listener l) override { listener_ = std::move(l); }
    void initialize(const sw::AdProperties&) override {}
    bool isReady() const override { return false; }
    void show() override {}
    void load(const std::string& unit) override {
        // Joined before load returns, so all 50 events have been reported when the test goes on; a
        // check that no handler has run yet cannot pass just because the thread was slow.
        std::thread([this, unit] {
            for (int i = 0; i < 50; ++i) listener_("event" + std::to_string(i), unit);
        }).join();
    }

private:
    Listener listener_;
};

struct Heard {
    std::string event, message;
    std::thread::id thread;
};

TEST(RewardedVideo, EventsFromTheNetworksThreadAreHandledOnTheMainThreadInOrder) {
    test::EngineFixture f;
    sw::RewardedVideo ads(f.engine, std::make_unique<BurstProvider>());
    std::vector<Heard> heard;
    ads.addHandler([&](const std::string& e, const std::string& m) { heard.push_back({e, m, std::this_thread::get_id()}); });
    ads.load("unit");
    EXPECT_TRUE(heard.empty()) << "nothing runs on the network's thread";
    ads.readEvents();
    ASSERT_EQ(heard.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(heard[i].event, "event" + std::to_string(i));
        EXPECT_EQ(heard[i].message, "unit");
        EXPECT_EQ(heard[i].thread, std::this_thread::get_id());
    }
}

TEST(RewardedVideo, ARemovedHandlerHearsNothingMoreEvenFromTheSameBurst) {
    test::EngineFixture f;
    sw::RewardedVideo ads(f.engine, std::make_unique<BurstProvider>());
    int first = 0, second = 0;
    // Declared ahead of the first handler, which captures it by reference; the handler runs only
    // in readEvents, when the real id has been stored.
    int secondId = 0;
    ads.addHandler([&](const std::string&, const std::string&) {
        // Handlers run in the order they were added. At event2 the first removes the second, which
        // has heard event0 and event1: it stays at 2 while the first counts on to 50.
        if (++first == 3) ads.removeHandler(secondId);
    });
    secondId = ads.addHandler([&](const std::string&, const std::string&) { ++second; });
    ads.load("unit");
    ads.readEvents();
    EXPECT_EQ(first, 50);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(ads.handlerCount(), 1u);
}

// The desktop stand-in, driven by frames of 1/60 s as a headless run drives it.
struct StandIn : ::testing::Test {
    test::EngineFixture f;
    // Not owned: it points at the provider that ads owns, and is taken before the pointer is moved
    // away.
    sw::DesktopAds* desktop = nullptr;
    std::unique_ptr<sw::RewardedVideo> ads;
    std::vector<std::string> events;

    void SetUp() override {
        auto d = std::make_unique<sw::DesktopAds>(sw::DesktopAds::Timing{0.5, 1.0});
        desktop = d.get();
        ads = std::make_unique<sw::RewardedVideo>(f.engine, std::move(d));
        f.engine.provide(*ads);
        ads->addHandler([this](const std::string& e, const std::string&) { events.push_back(e); });
        ads->initialize({});
    }
    // The 0.5 rounds to the nearest frame, as the cast cuts: 0.4 s gives 24.5, so 24 frames.
    void seconds(double s) { f.frames(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(StandIn, LoadsInAMomentThenPlaysAVideoThatRewardsAtItsEnd) {
    EXPECT_FALSE(ads->isReady());
    ads->load("unit");
    seconds(0.4);
    EXPECT_FALSE(ads->isReady()) << "loading takes a moment";
    seconds(0.2);
    EXPECT_TRUE(ads->isReady());
    ads->show();
    seconds(0.1);
    EXPECT_TRUE(desktop->view().playing);
    EXPECT_FALSE(ads->isReady()) << "the shown video is used up";
    seconds(1.0);
    EXPECT_TRUE(desktop->view().rewarded);
    EXPECT_TRUE(desktop->view().playing) << "the video stays until it is closed";
    desktop->close();
    seconds(0.1);
    EXPECT_FALSE(desktop->view().playing);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "rewarded", "closed"}));
}

TEST_F(StandIn, ClosingEarlyGivesNoRewardAndShowingWithoutAVideoFails) {
    ads->show();
    seconds(0.1);
    ads->load("unit");
    seconds(0.6);
    ads->show();
    seconds(0.5);
    desktop->close();
    // Waits past the end the video would have had, to show that no reward comes late.
    seconds(1.0);
    ads->load("");
    seconds(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"failedToShow", "loaded", "opened", "closed", "failedToLoad"}));
}

TEST(StandInSetup, LoadingBeforeInitialisingFails) {
    test::EngineFixture f;
    // Unlike the fixture, nothing calls initialize here, so load has to fail, and one frame is
    // enough to hear of it.
    sw::RewardedVideo ads(f.engine, std::make_unique<sw::DesktopAds>());
    f.engine.provide(ads);
    std::vector<std::string> messages;
    ads.addHandler([&](const std::string& e, const std::string& m) { messages.push_back(e + ": " + m); });
    ads.load("unit");
    f.frames(1);
    EXPECT_EQ(messages, (std::vector<std::string>{"failedToLoad: the ads network is not initialised"}));
}

}  // namespace
