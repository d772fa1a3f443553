/*
 * Runs menu presses that need an outside program on a desktop whose URL handler refuses each
 * address. Every row of the table is one chain of clicks, and the test then checks the notice text
 * and whether a share was recorded.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "editor/notice.h"
#include "menus/menu_game.h"

using menus_test::MenuGame;

namespace {

struct Press {
    const char* what;
    std::vector<const char*> clicks;
    const char* notice;
    bool shared;  // the invitation went out (on a desktop: to the clipboard too)
};

class NoHandler : public ::testing::TestWithParam<Press> {};

// A desktop with no web or mail program: the press is not lost in silence.
TEST_P(NoHandler, SaysSoInANoticeAndAShareStillGoesOut) {
    MenuGame g;
    g.host.app.setUrlHandler([](const std::string&) { return false; });
    g.open("Main Menu");
    // Order matters: a later button sits on a panel that an earlier click opens, and the 40 frames
    // between clicks give that panel time to come up.
    for (const char* path : GetParam().clicks) {
        g.click(path);
        g.frames(40);
    }
    ASSERT_TRUE(g.shown("Canvas/Notice"));
    EXPECT_EQ(g.first<stepwise::Notice>().shownText(), GetParam().notice);
    // Only the share row leaves a record; the two web rows must not touch the share bridge.
    EXPECT_EQ(g.host.desktopBridge->record().size(), GetParam().shared ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoHandler,
    ::testing::Values(Press{"rate", {"Canvas/Corner/MoreButton", "Canvas/MorePanel/RateButton"},
                            "No web browser is set up here, so the store page could not open.", false},
                      Press{"share", {"Canvas/Corner/MoreButton", "Canvas/MorePanel/ShareButton"},
                            "No mail program is set up here: the invitation is on the clipboard.", true},
                      Press{"link",
                            {"Canvas/Corner/MoreButton", "Canvas/MorePanel/CreditsButton",
                             "Canvas/Credits/Panel/WebsiteLink"},
                            "No web browser is set up here, so the page could not open.", false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
