/*
 * Drives sharing and the outgoing links from the menus and reads the results from the host's
 * records: shared invitations, opened addresses and log lines. A share sets isProcessing, which
 * blocks further shares until a later frame finds the game focused again, so the tests steer focus
 * and frames in a fixed order. The link tests run each link method against the project setting it
 * reads. Platform differences are covered by starting the game as desktop, editor or Android.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "menus/menu_game.h"
#include "menus/more_button_manager.h"
#include "outreach/open_url.h"
#include "outreach/share_manager.h"

using menus_test::MenuGame;
using stepwise::ShareManager;

namespace {

const std::string kLevelShare = "Canvas/Complete/Panel/ShareButton";

struct ShareGame : MenuGame {
    explicit ShareGame(sw::Application::Platform p = sw::Application::Platform::desktop) : MenuGame(p) {}
    ShareManager& share() { return first<ShareManager>(); }
    std::size_t shares() { return host.desktopBridge->shared().size(); }
    // The platform reports focus as a window would.
    void focus(bool on) {
        host.app.setFocused(on);
        host.engine.scene().broadcastFocus(on);
    }
    // Switches the panel on directly instead of playing the level through; the frame afterwards
    // lets the scene take up the new state before a click.
    void openLevelWithItsCompletionPanel() {
        open("Level 1");
        find("Canvas/Complete")->setActive(true);
        frames(1);
    }
};

TEST(Share, ThePanelsButtonSendsTheInvitationAsADesktopMailAndClipboard) {
    ShareGame g;
    std::string clipboard;
    g.host.desktopBridge->setClipboard([&](const std::string& t) { clipboard = t; });
    g.openLevelWithItsCompletionPanel();
    g.click(kLevelShare);
    ASSERT_EQ(g.shares(), 1u);
    // A reference into the bridge's record, good here because no further share is made while it is
    // in use.
    const auto& s = g.host.desktopBridge->shared()[0];
    const std::string store = g.host.project.setting("storePage");
    EXPECT_EQ(s.subject, "Can you complete all the levels at one go");
    EXPECT_EQ(s.text, "Try it.. Get the Game here : \nCheers\n\n" + store);
    EXPECT_EQ(s.title, "Share your high score");
    EXPECT_EQ(clipboard, s.text);
    ASSERT_EQ(g.host.app.opened().size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix test. The subject and
    // text arrive percent-encoded: a space is %20, a colon %3A and a line break %0A. The prefix
    // stops after the scheme of the store address, so the rest of that setting may change freely.
    EXPECT_EQ(g.host.app.opened()[0].rfind("mailto:?subject=Can%20you%20complete%20all%20the%20levels%20at%20one%20go"
                                           "&body=Try%20it..%20Get%20the%20Game%20here%20%3A%20%0ACheers%0A%0Ahttps%3A%2F%2F",
                                           0),
              0u)
        << g.host.app.opened()[0];
    EXPECT_EQ(g.host.dump()["shared"][0]["title"], "Share your high score");
}

// Both ways in are tried during the wait, the button and a direct ShareText call, and neither may
// add to the one share. After the focus returns it takes one frame to clear isProcessing, and then
// the next click counts as share two.
TEST(Share, PressesWhileTheShareSheetIsOpenAreIgnoredUntilThePlayerComesBack) {
    ShareGame g;
    g.openLevelWithItsCompletionPanel();
    g.click(kLevelShare);
    g.focus(false);  // the share sheet takes the focus
    g.frames(3);
    EXPECT_TRUE(g.share().isProcessing);
    g.click(kLevelShare);
    g.share().ShareText();
    EXPECT_EQ(g.shares(), 1u);
    g.focus(true);
    g.frames(1);
    EXPECT_FALSE(g.share().isProcessing);
    g.click(kLevelShare);
    EXPECT_EQ(g.shares(), 2u);
}

// The focus is never lost here, so nothing would come back to end the wait. The flag must still be
// set right after the call and be clear one frame later, or the button would stay dead after the
// first share.
TEST(Share, WhenTheGameKeepsTheFocusTheSequenceEndsInTheNextFrame) {
    ShareGame g;
    g.openLevelWithItsCompletionPanel();
    g.share().ShareText();
    EXPECT_TRUE(g.share().isProcessing) << "the wait starts with the next frame";
    g.frames(1);
    EXPECT_FALSE(g.share().isProcessing);
    g.share().ShareText();
    EXPECT_EQ(g.shares(), 2u);
}

TEST(Share, TheEditorSendsNothingAndOnlyWaitsForTheFocus) {
    ShareGame g(sw::Application::Platform::editor);
    g.openLevelWithItsCompletionPanel();
    // The focus is taken away before the call, so the wait is still on after two frames and ends
    // in the frame after the focus returns. Neither a share nor an opened address may be left
    // behind.
    g.focus(false);
    g.share().ShareText();
    g.frames(2);
    EXPECT_TRUE(g.share().isProcessing);
    g.focus(true);
    g.frames(1);
    EXPECT_FALSE(g.share().isProcessing);
    EXPECT_EQ(g.shares(), 0u);
    EXPECT_TRUE(g.host.app.opened().empty());
}

TEST(Share, TheMainMenusMorePanelHasItsOwnShareButton) {
    ShareGame g;
    g.open("Main Menu");
    g.first<stepwise::MoreButtonManager>().OnMore();
    // The panel is opened by a direct call, so the frames that a click helper would be given for
    // the opening are run here before its button is pressed.
    g.frames(30);
    g.click("Canvas/MorePanel/ShareButton");
    EXPECT_EQ(g.shares(), 1u);
}

// A bridge whose Java side is missing, as on a device where the class cannot be found.
class MissingJava : public sw::AndroidBridge {
public:
    // The first lookup already fails. Each other method fails as "unexpected", so a caller that
    // carried on without the class would leave a different reason behind.
    sw::JavaRef findClass(const std::string& name) override { return fail("no class " + name); }
    sw::JavaRef newObject(const std::string&, const std::string&, const std::vector<sw::JavaArg>&) override {
        return fail("unexpected");
    }
    // The comma runs fail for its recorded reason and then yields an empty string, since fail
    // itself returns a JavaRef, which does not fit this return type.
    std::string getStaticString(const sw::JavaRef&, const std::string&) override { return fail("unexpected"), ""; }
    sw::JavaRef callObject(const sw::JavaRef&, const std::string&, const std::string&,
                           const std::vector<sw::JavaArg>&) override {
        return fail("unexpected");
    }
    sw::JavaRef callStaticObject(const sw::JavaRef&, const std::string&, const std::string&,
                                 const std::vector<sw::JavaArg>&) override {
        return fail("unexpected");
    }
    void callVoid(const sw::JavaRef&, const std::string&, const std::string&, const std::vector<sw::JavaArg>&) override {
        fail("unexpected");
    }
    sw::JavaRef currentActivity() override { return fail("unexpected"); }

private:
    // Keeps only the latest reason in error_ and hands back a null reference, so one return
    // statement does both.
    sw::JavaRef fail(const std::string& why) {
        error_ = why;
        return nullptr;
    }
};

TEST(Share, ABridgeThatFailsIsReportedOnceAndTheButtonStillWorks) {
    ShareGame g(sw::Application::Platform::android);
    MissingJava missing;
    // Replaces the bridge before the level opens, so components of that scene find the failing
    // one.
    g.host.engine.provide<sw::AndroidBridge>(missing);
    g.openLevelWithItsCompletionPanel();
    g.share().ShareText();
    g.frames(1);
    EXPECT_TRUE(g.host.log.contains("The share sheet could not be opened: no class android.content.Intent"));
    EXPECT_FALSE(g.share().isProcessing);
    // The failure is written to the log but must not count as an error of the game.
    EXPECT_EQ(g.errors(), 0);
}

// Pairs a link method with the key of the setting it has to open. The method is a member pointer,
// so one test body can call any of them.
struct Link {
    void (stepwise::openURL::*op)();
    const char* setting;
};

class Links : public ::testing::TestWithParam<Link> {};

TEST_P(Links, EveryPressOpensTheAddressOfItsSetting) {
    MenuGame g;
    g.open("Main Menu");
    auto& links = g.first<stepwise::openURL>();
    const std::string address = g.host.project.setting(GetParam().setting);
    // Without this a missing setting would let the comparison below pass on two blank addresses.
    ASSERT_FALSE(address.empty());
    (links.*GetParam().op)();
    (links.*GetParam().op)();
    // Two calls must give two entries: a repeated press is not swallowed.
    EXPECT_EQ(g.host.app.opened(), (std::vector<std::string>{address, address}));
}

TEST_P(Links, AnAddressThatIsNotAWebPageIsRefusedAndSaidSo) {
    MenuGame g;
    g.open("Main Menu");
    // Written after the menu has opened, so the refusal shows that the address is read at the
    // press and not kept from the start.
    g.host.project.settings[GetParam().setting] = "file:///etc/passwd";
    (g.first<stepwise::openURL>().*GetParam().op)();
    EXPECT_TRUE(g.host.app.opened().empty());
    EXPECT_TRUE(g.host.log.contains(std::string("assets/project.json: setting '") + GetParam().setting +
                                    "' is not a web address: 'file:///etc/passwd'"));
}

// Each row runs through both parameterized tests above, five links opened and five refused.
INSTANTIATE_TEST_SUITE_P(Credits, Links,
                         ::testing::Values(Link{&stepwise::openURL::OpenChannel, "website"},
                                           Link{&stepwise::openURL::OpenFacebook, "facebookPage"},
                                           Link{&stepwise::openURL::OpenInstagram, "instagramPage"},
                                           Link{&stepwise::openURL::OpenYoutube, "youtubeChannel"},
                                           Link{&stepwise::openURL::OpenPrivacyPolicy, "privacyPolicy"}));

// Checks the wiring from button to method, which the direct calls above bypass. Only the number of
// opened addresses is compared, not which button opened which. This plain test does not clash with
// the parameterized ones, as those run under the name Credits/Links.
TEST(Links, TheCreditsButtonsAreBoundToTheLinks) {
    MenuGame g;
    g.open("Main Menu");
    g.first<stepwise::MoreButtonManager>().Credit();
    for (const char* b : {"WebsiteLink", "FacebookLink", "InstagramLink", "YouTubeLink", "PrivacyLink"})
        g.click(std::string("Canvas/Credits/Panel/") + b);
    EXPECT_EQ(g.host.app.opened().size(), 5u);
}

}  // namespace
