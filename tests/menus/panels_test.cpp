/*
 * Exercises the smaller panels around the main menu, the link to the store page, the two-page
 * TroubleShoot screen and the warning shown before leaving a level. Some tests call the component
 * methods directly, which tests the handler without its button; others send clicks through the hit
 * test and wait for the slides to finish. Effects outside the scene are read from records the host
 * keeps: sounds played and pages opened. One test runs the built program instead and reads the
 * opened page from its dump.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "menus/more_button_manager.h"
#include "menus/warning_main_menu.h"
#include "menu_game.h"
#include "ui/text.h"

using menus_test::MenuGame;
using stepwise::MoreButtonManager;

namespace {

// Pairs the two methods that open and close a panel with the panel's path, so one test body serves
// the four panels. The methods are pointers to members and need an object to be called on.
struct Info {
    void (MoreButtonManager::*open)();
    void (MoreButtonManager::*close)();
    const char* panel;
};

class InfoPanel : public ::testing::TestWithParam<Info> {};

TEST_P(InfoPanel, OpensAndClosesAndClosingAgainChangesNothing) {
    MenuGame g;
    g.open("Main Menu");
    MoreButtonManager& more = g.first<MoreButtonManager>();
    EXPECT_FALSE(g.shown(GetParam().panel));
    (more.*GetParam().open)();
    EXPECT_TRUE(g.shown(GetParam().panel));
    (more.*GetParam().close)();
    EXPECT_FALSE(g.shown(GetParam().panel));
    (more.*GetParam().close)();
    EXPECT_FALSE(g.shown(GetParam().panel));
    // The methods were called directly and not through buttons, and they play no click of their
    // own.
    EXPECT_EQ(g.sounds("click"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    MainMenu, InfoPanel,
    ::testing::Values(Info{&MoreButtonManager::HowToPlay, &MoreButtonManager::CloseHowToPlay, "Canvas/HowToPlay"},
                      Info{&MoreButtonManager::Credit, &MoreButtonManager::CloseCredit, "Canvas/Credits"},
                      Info{&MoreButtonManager::ComingSoonUI, &MoreButtonManager::CloseComingSoonUI, "Canvas/ComingSoon"},
                      Info{&MoreButtonManager::WatchAdUI, &MoreButtonManager::CloseWatchAdUI, "Canvas/WatchAd"}));

TEST(MorePanel, SlidesInAndOutAndItsButtonsTakeTaps) {
    MenuGame g;
    g.open("Main Menu");
    sw::Transform& panel = g.find("Canvas/MorePanel")->transform();
    // Read before the drawer moves, so the last check can demand a return to exactly this place
    // without a fixed number.
    const float hidden = panel.localPosition().x;
    g.click("Canvas/Corner/MoreButton");
    // The slide takes several frames, and the buttons can be hit only where the drawer has come to
    // rest on the screen.
    g.frames(30);
    EXPECT_LT(panel.localPosition().x, 0) << "on screen, against the right edge";
    g.click("Canvas/MorePanel/CreditsButton");
    EXPECT_TRUE(g.shown("Canvas/Credits"));
    g.click("Canvas/Credits/Panel/CloseButton");
    EXPECT_FALSE(g.shown("Canvas/Credits"));
    g.click("Canvas/MorePanel/CloseButton");
    g.frames(30);
    EXPECT_FLOAT_EQ(panel.localPosition().x, hidden);
}

TEST(RateOnPlayStore, OpensTheStorePageFromTheProjectSettings) {
    MenuGame g;
    g.open("Main Menu");
    g.first<MoreButtonManager>().RateOnPlayStore();
    g.first<MoreButtonManager>().RateOnPlayStore();
    // The expected address comes from the loaded project, so changing the setting does not break
    // the test.
    const std::string store = g.host.project.setting("storePage");
    ASSERT_FALSE(store.empty());
    EXPECT_EQ(g.host.app.opened(), (std::vector<std::string>{store, store})) << "every press opens it";
}

TEST(RateOnPlayStore, AnAddressThatIsNotAWebPageIsRefused) {
    MenuGame g;
    g.open("Main Menu");
    // Replaced after the scene has opened: the refusal has to apply to the value in force when the
    // button is pressed.
    g.host.project.settings["storePage"] = "file:///etc/passwd";
    g.first<MoreButtonManager>().RateOnPlayStore();
    EXPECT_TRUE(g.host.app.opened().empty());
}

TEST(RateOnPlayStore, TheRateButtonIsRecordedInTheDump) {
    test::TempDir dir;
    // The 40 frames between the clicks let the drawer slide in before its button is pressed, and
    // the run goes on for 10 frames after the second click. The stream closes at the end of the
    // statement, before the program starts.
    std::ofstream(dir.path / "rate.json") << R"([{"frame": 30, "click": "Canvas/Corner/MoreButton"},
                                                 {"frame": 70, "click": "Canvas/MorePanel/RateButton"}])";
    const std::string dump = (dir.path / "d.json").string();
    // The scene name contains a space, so it is quoted for the shell.
    const std::string cmd = std::string(STEPWISE_BINARY) + " --headless --scene \"Main Menu\" --frames 80 --input " +
                            (dir.path / "rate.json").string() + " --dump " + dump + " --prefs " +
                            (dir.path / "prefs").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[256];
    while (fgets(buf, sizeof buf, p)) {
    }
    ASSERT_EQ(pclose(p), 0);
    const auto d = nlohmann::json::parse(test::readText(dump));
    const auto project = nlohmann::json::parse(test::readText(STEPWISE_ASSETS_DIR "/project.json"));
    // Comparing with a one-element array also checks that a single press opens the page once.
    EXPECT_EQ(d["opened"], nlohmann::json::array({project["settings"]["storePage"]})) << d.dump();
}

TEST(CameraShots, SlideBetweenTwoShotsWithTheSoundAtOneFixedPoint) {
    MenuGame g;
    g.open("TroubleShoot");
    sw::SceneObject* cam = g.find("Main Camera");
    // Kept as a copy, because the text of this same caption changes with the page.
    const std::string first = g.find("Canvas/Card/Caption")->getComponent<sw::Text>()->text;
    // Only the arrow that leads somewhere can be pressed.
    auto arrows = [&] { return std::pair{g.button("Canvas/PrevButton").interactable, g.button("Canvas/NextButton").interactable}; };
    EXPECT_EQ(arrows(), std::pair(false, true)) << "on the first page";
    g.click("Canvas/NextButton");
    g.frames(40);
    EXPECT_FLOAT_EQ(cam->transform().position().x, 19.2f);
    EXPECT_NE(g.find("Canvas/Card/Caption")->getComponent<sw::Text>()->text, first);
    EXPECT_EQ(arrows(), std::pair(true, false)) << "on the last page";
    // Next is disabled on the last page, so this click has no effect and adds no slide sound; the
    // click on Prev is the one that moves the camera back.
    g.click("Canvas/NextButton");
    g.click("Canvas/PrevButton");
    g.frames(40);
    EXPECT_FLOAT_EQ(cam->transform().position().x, 0);
    EXPECT_EQ(g.find("Canvas/Card/Caption")->getComponent<sw::Text>()->text, first);
    EXPECT_EQ(arrows(), std::pair(false, true));
    // Gathers the position of each slide sound. Two moves give two equal entries, although the
    // camera went from x 0 to 19.2 and back between them.
    std::vector<sw::Vec3> where;
    for (const auto& s : g.host.audio->record())
        if (s.clip == "slide") {
            where.push_back(s.position);
            EXPECT_FLOAT_EQ(s.volume, 0.7f);
        }
    EXPECT_EQ(where, (std::vector<sw::Vec3>{{5, 1, 2}, {5, 1, 2}})) << "not at the camera, which has moved";
}

TEST(LeaveWarning, ShowsAndHidesWithoutASound) {
    MenuGame g;
    g.open("Level 2");
    auto& warning = g.first<stepwise::WarningMainMenu>();
    warning.OnMainMenuButton();
    EXPECT_TRUE(g.shown("Canvas/LeavePopUp"));
    warning.OnStayButton();
    // The second call finds the warning already hidden and must leave it so.
    warning.OnStayButton();
    EXPECT_FALSE(g.shown("Canvas/LeavePopUp"));
    EXPECT_EQ(g.sounds("click"), 0);
}

}  // namespace
