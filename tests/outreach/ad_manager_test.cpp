#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "level/health.h"
#include "menus/menu_game.h"
#include "outreach/ad_manager.h"
#include "support/local_http.h"

using menus_test::MenuGame;
using stepwise::AdManager;
using stepwise::Health;

namespace {

using namespace std::chrono_literals;

constexpr const char* kVideoButton = "Canvas/LifePopUp/Panel/WatchAdButton";

// The times are short enough for the fixed waits used below: 40 frames cover a load and 70 a whole
// video.
void quickAds(sw::HostOptions& o) { o.adTiming = {0.5, 1.0}; }

// Presses and releases the pointer at a point of the screen over two frames, as a window would.
class Tap : public sw::System {
public:
    explicit Tap(sw::Host& host) : host_(host) { host.engine.addSystem(*this); }
    void at(sw::Vec2 p) {
        point_ = p;
        step_ = 1;
    }
    // Step 1 moves and presses, step 2 releases one frame later, and step 0 is rest. A tap needs
    // both frames before the next call to at, because that call sets the step back to 1 and the
    // pending release would be skipped.
    void readEvents() override {
        if (step_ == 1) {
            host_.input.pointerMoved(point_);
            host_.input.pointerButton(true);
            step_ = 2;
        } else if (step_ == 2) {
            host_.input.pointerButton(false);
            step_ = 0;
        }
    }

private:
    sw::Host& host_;
    sw::Vec2 point_;
    int step_ = 0;
};

struct AdGame : MenuGame {
    // The base is constructed before the member, so host is ready when tapper registers itself
    // with the engine.
    AdGame() : MenuGame(sw::Application::Platform::desktop, quickAds), tapper(host) {}
    Tap tapper;

    AdManager& ads() { return first<AdManager>(); }
    Health& health() { return first<Health>(); }
    // Counts log entries whose whole text equals the line, whatever their level; a partial match
    // does not count.
    int logged(const std::string& line) {
        int n = 0;
        for (const auto& e : host.log.entries()) n += e.text == line;
        return n;
    }
    // Asks for a video, waits for it to load, shows it and watches it to the end.
    void watchToTheEnd() {
        ads().ShowRewardedAd();
        frames(40);
        // The first request only loads; this second one, made after the load has had its 40
        // frames, starts the video.
        ads().ShowRewardedAd();
        frames(70);
    }
    void tap(sw::Vec2 at) {
        tapper.at(at);
        frames(2);
    }
};

struct Case {
    const char* what;
    // A function instead of a string, because the table is built before the test's server exists
    // to give an address.
    std::string (*url)(const test::LocalHttpServer&);
    bool enabled;
};

class WatchButton : public ::testing::TestWithParam<Case> {};

TEST_P(WatchButton, IsOnOnlyWhenTheConnectionCheckSucceeds) {
    test::LocalHttpServer server;
    MenuGame g(sw::Application::Platform::desktop, [](sw::HostOptions& o) { o.network = true; });
    const std::string url = GetParam().url(server);
    // The settings must be in place before the level opens, since opening it starts the check.
    g.host.project.settings[AdManager::kConnectivitySetting] = url;
    // 300 milliseconds lets the case that gets no answer fail long before the ten-second limit
    // below.
    g.host.project.settings[AdManager::kTimeoutSetting] = "300";
    g.open("Level 1");
    sw::Button& button = g.button(kVideoButton);
    // Until the check ends the button keeps the scene's state: start from the opposite one.
    button.setEnabled(!GetParam().enabled);
    // The answer arrives in real time, not in game frames, so the loop sleeps briefly and then
    // runs a frame for the game to take it up. The limit turns a missing answer into a failed
    // expectation instead of an endless wait.
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    while (button.enabled() != GetParam().enabled && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(2ms);
        g.frames(1);
    }
    EXPECT_EQ(button.enabled(), GetParam().enabled);
    EXPECT_EQ(g.host.web->requested(), std::vector<std::string>{url});
}

INSTANTIATE_TEST_SUITE_P(
    LocalServer, WatchButton,
    ::testing::Values(Case{"online", [](const test::LocalHttpServer& s) { return s.url("/ok"); }, true},
                      Case{"not_found", [](const test::LocalHttpServer& s) { return s.url("/missing"); }, false},
                      Case{"refused", [](const test::LocalHttpServer&) { return test::LocalHttpServer::refusedUrl(); },
                           false},
                      Case{"timeout", [](const test::LocalHttpServer& s) { return s.url("/hang"); }, false}),
    [](const auto& info) { return std::string(info.param.what); });

// Each level load asks whether the device is online; on a network that never answers, the
// loads that follow take the answer of the probe already waiting instead of adding one each.
TEST(WatchButton, LevelsLoadedWhileTheProbeWaitsShareIt) {
    test::LocalHttpServer server;
    MenuGame g(sw::Application::Platform::desktop, [](sw::HostOptions& o) { o.network = true; });
    g.host.project.settings[AdManager::kConnectivitySetting] = server.url("/hang");
    // 30000 is the longest accepted timeout, which keeps the first probe waiting while all the
    // loads run.
    g.host.project.settings[AdManager::kTimeoutSetting] = "30000";
    // Even passes open Level 1 and odd ones Level 2, so each pass changes the scene.
    for (int i = 0; i < 30; ++i) g.open(i % 2 ? "Level 2" : "Level 1");
    EXPECT_EQ(g.host.web->requested(), std::vector<std::string>{server.url("/hang")});
    // The request reaches the server some time after the game has recorded it, so the test first
    // waits for one to arrive.
    const auto give_up = std::chrono::steady_clock::now() + 5s;
    while (server.requests() < 1 && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(2ms);
    // A pause after the first arrival gives a second request time to show up, if one had been
    // sent.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(server.requests(), 1);
}

struct Timeout {
    const char* name;
    const char* setting;
    bool accepted;
};

class ProbeTimeout : public ::testing::TestWithParam<Timeout> {};

// The probe's timeout is held to its range: another value is one error line naming the file
// and the setting, and the default is used.
TEST_P(ProbeTimeout, OutOfRangeIsAnErrorLineNotAnAbort) {
    AdGame g;
    g.host.project.settings[AdManager::kTimeoutSetting] = GetParam().setting;
    g.open("Level 1");
    int lines = 0;
    for (const auto& e : g.host.log.entries())
        if (e.level == sw::LogLevel::error) {
            ++lines;
            // This is a prefix test, so the message must name the file, the setting, the range and
            // the rejected value, while whatever follows is left free.
            EXPECT_EQ(e.text.rfind("assets/project.json: setting 'connectivityTimeoutMs': expected a whole number of "
                                   "milliseconds from 100 to 30000, not '" + std::string(GetParam().setting) + "'",
                                   0),
                      0u)
                << e.text;
        }
    EXPECT_EQ(lines, GetParam().accepted ? 0 : 1);
}

// Both ends belong to the range: 100 and 30000 pass, 99 and 30001 do not. The twenty nines exceed
// a 64-bit integer, and "5000ms" begins with a number that would be in range, so overflow and
// trailing text must both be rejected.
INSTANTIATE_TEST_SUITE_P(Table, ProbeTimeout,
                         ::testing::Values(Timeout{"Shortest", "100", true}, Timeout{"Longest", "30000", true},
                                           Timeout{"Zero", "0", false}, Timeout{"Negative", "-5", false},
                                           Timeout{"TooShort", "99", false}, Timeout{"TooLong", "30001", false},
                                           Timeout{"Huge", "99999999999999999999", false},
                                           Timeout{"NotANumber", "soon", false},
                                           Timeout{"TrailingText", "5000ms", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WatchButton, AHeadlessRunStaysOffTheNetworkAndTurnsTheButtonOff) {
    AdGame g;
    g.open("Level 1");
    g.frames(1);
    EXPECT_FALSE(g.button(kVideoButton).enabled());
    // The check is still asked for, with the project's own address, even though the run has no
    // network.
    EXPECT_EQ(g.host.web->requested(), std::vector<std::string>{g.host.project.setting("connectivityCheck")});
}

TEST(WatchButton, TheEditorPlatformNeverAsksTheNetwork) {
    test::LocalHttpServer server;
    // The network is on and the address would answer with success, so a button that ends up off
    // can only be due to the editor platform.
    MenuGame g(sw::Application::Platform::editor, [](sw::HostOptions& o) { o.network = true; });
    g.host.project.settings[AdManager::kConnectivitySetting] = server.url("/ok");
    g.open("Level 1");
    g.frames(2);
    EXPECT_FALSE(g.button(kVideoButton).enabled());
    EXPECT_EQ(server.requests(), 0);
}

TEST(AdManager, SetsTheNetworkUpWithTheLevel) {
    AdGame g;
    g.open("Level 1");
    EXPECT_EQ(AdManager::Instance(g.host.engine.scene()), &g.ads());
    EXPECT_EQ(g.ads().videoID, g.host.project.setting("adUnit"));
    const auto record = g.host.ads->record();
    // Opening one level must initialise the ad network exactly once.
    ASSERT_EQ(record["initialized"].size(), 1u);
    EXPECT_EQ(record["initialized"][0]["keywords"], nlohmann::json({"diagram", "league", "brambling"}));
    EXPECT_EQ(record["initialized"][0]["appMuted"], true);
    EXPECT_EQ(record["initialized"][0]["maxAdContentRating"], "G");
}

// Follows one video through load, play, reward and close. Health must still be 0 after the load,
// full once the video has run out, and the close must not add a second reward.
TEST(AdManager, AWatchedVideoClosesBothPopUpsAndGivesLivesOnceOnItsRewardOnly) {
    AdGame g;
    g.open("Level 1");
    sw::SceneObject* marker = g.find("LifeGainMarker");
    const sw::Vec3 lifePos = marker->transform().position();
    marker->transform().setPosition({0, 0, 0});  // the effect keeps the place the marker had
    Health& h = g.health();
    // Damage equal to the current health brings it to 0, and the life pop-up is up by the next
    // frame.
    h.TakeDamage(h.health);
    g.frames(1);
    ASSERT_TRUE(g.shown("Canvas/LifePopUp"));

    // The connection check has turned the button off in this run without a network, so it is
    // switched on by hand to take the press.
    g.button(kVideoButton).setEnabled(true);
    g.click(kVideoButton);
    EXPECT_EQ(g.logged("touch video button -------------"), 1);
    EXPECT_FALSE(g.host.desktopAds->view().playing) << "the first press only loads";
    g.frames(40);
    EXPECT_EQ(g.logged("handler onRewardedVideoEvent---loaded  rewarded: stepwise-rewarded-lives"), 1);
    EXPECT_EQ(h.health, 0) << "a finished load is no reward";
    EXPECT_TRUE(g.shown("Canvas/LifePopUp"));

    g.click(kVideoButton);
    g.frames(2);
    EXPECT_TRUE(g.host.desktopAds->view().playing);
    // Opened by hand while the video plays, so that the reward finds two pop-ups to close.
    h.ShowDeathPopUp();
    g.click("Canvas/Hud/PauseButton");
    EXPECT_FALSE(g.shown("Canvas/PauseMenu")) << "the playing video takes every press";
    g.frames(70);
    EXPECT_FALSE(g.shown("Canvas/LifePopUp"));
    EXPECT_FALSE(g.shown("Canvas/DeathPopUp"));
    EXPECT_EQ(h.health, h.numOfHearts);
    EXPECT_EQ(g.logged("L"), 1);
    EXPECT_EQ(g.sounds("lifegain"), 1);
    for (const auto& s : g.host.audio->record())
        if (s.clip == "lifegain") {
            EXPECT_FLOAT_EQ(s.volume, 0.2f);
        }
    sw::SceneObject* effect = g.find("LifeGainHearts");
    ASSERT_NE(effect, nullptr);
    // The marker was moved to the origin after the level opened, so a match here shows that its
    // earlier place was kept.
    EXPECT_EQ(effect->transform().position(), lifePos);

    // The video's close button is known by its area on the screen, not by a scene path, so it is
    // tapped at its centre.
    g.tap(g.host.videoPanel->closeButton().center());
    g.frames(1);
    EXPECT_FALSE(g.host.desktopAds->view().playing);
    EXPECT_EQ(g.logged("handler onRewardedVideoEvent---closed  rewarded: watched to the end"), 1);
    EXPECT_EQ(g.logged("L"), 1) << "opened and closed give nothing";
}

TEST(AdManager, ExtraLivesAreTrimmedToTheHeartsAtTheNextFrame) {
    AdGame g;
    g.open("Level 1");
    Health& h = g.health();
    // One heart is missing, so a reward of more than one life would overshoot; the value left
    // after the frames that follow must be exactly numOfHearts.
    h.health = h.numOfHearts - 1;
    g.watchToTheEnd();
    EXPECT_EQ(h.health, h.numOfHearts);
}

// A handler left over from Level 1 would answer the same video as well and reward it twice. The
// handler count and the single "L" line both guard against that.
TEST(AdManager, ALeftLevelsHandlerIsRemovedSoOnlyTheNewLevelRewards) {
    AdGame g;
    g.open("Level 1");
    EXPECT_EQ(g.host.ads->handlerCount(), 1u);
    g.open("Level 2");
    EXPECT_EQ(g.host.ads->handlerCount(), 1u);
    EXPECT_EQ(AdManager::Instance(g.host.engine.scene()), &g.ads());
    g.health().health = 0;
    g.watchToTheEnd();
    EXPECT_EQ(g.logged("L"), 1);
    EXPECT_EQ(g.sounds("lifegain"), 1);
}

TEST(AdManager, WithoutHealthInTheSceneItSaysSoOnceAndGivesNothing) {
    AdGame g;
    // The scene holds an AdManager and nothing else. It does name a reward sound, so the silence
    // checked below shows that the reward was skipped, not that no clip was set.
    ASSERT_TRUE(g.loadText(R"({"name": "Bare", "objects": [
        {"id": "ads", "name": "Ads", "components": [{"type": "AdManager", "lifeGainSFX": "lifegain"}]}]})"));
    g.frames(1);
    g.watchToTheEnd();
    // Closing the first video clears the way for a second round of load and show. Two watched
    // videos must still log the message just once.
    g.host.desktopAds->close();
    g.frames(1);
    g.watchToTheEnd();
    EXPECT_EQ(g.logged("A video was watched but the scene has no Health: no lives are given"), 1);
    EXPECT_EQ(g.sounds("lifegain"), 0);
    // The message counts as information, not as an error.
    EXPECT_EQ(g.errors(), 0);
}

}  // namespace
