/*
 * Checks which addresses openURL passes to the installed handler, what it returns and what it
 * records. A table runs web, mail and other addresses through a desktop Application made new for
 * each row, comparing the result, the string the handler received and the length of opened()
 * together. A separate test covers the editor platform, where the call succeeds and is recorded
 * while the handler stays silent.
 */
#include <gtest/gtest.h>

#include "core/application.h"

namespace {

struct Address {
    const char* url;
    bool opens;
};

class OpenAddress : public ::testing::TestWithParam<Address> {};

TEST_P(OpenAddress, OnlyWebAndMailAddressesReachTheHandler) {
    sw::Application app(sw::Application::Platform::desktop);
    std::string handed;
    app.setUrlHandler([&](const std::string& u) {
        handed = u;
        return true;
    });
    EXPECT_EQ(app.openURL(GetParam().url), GetParam().opens);
    EXPECT_EQ(handed, GetParam().opens ? GetParam().url : "");
    EXPECT_EQ(app.opened().size(), GetParam().opens ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenAddress,
                         ::testing::Values(Address{"https://example.com/game", true},
                                           Address{"http://example.com", true}, Address{"HTTPS://EXAMPLE.COM", true},
                                           Address{"file:///etc/passwd", false}, Address{"javascript:alert(1)", false},
                                           Address{"https://", false}, Address{"https:///path", false},
                                           Address{"https://exa mple.com", false},
                                           Address{"https://example.com\n--flag", false}, Address{"", false},
                                           Address{"market://details?id=x", false},
                                           Address{"mailto:?subject=Hi%20there&body=Get%20it", true},
                                           Address{"MAILTO:friend@example.com", true}, Address{"mailto:", false},
                                           Address{"mailto:?body=two words", false},
                                           Address{"mailto:?body=a\nb", false}));

TEST(OpenAddress, TheEditorPlatformRecordsButSendsNothingOut) {
    sw::Application app(sw::Application::Platform::editor);
    bool called = false;
    // The assignment notes the call and also supplies the handler's return value, true.
    app.setUrlHandler([&](const std::string&) { return called = true; });
    EXPECT_TRUE(app.openURL("https://example.com"));
    EXPECT_FALSE(called);
    EXPECT_EQ(app.opened().size(), 1u);
}

}  // namespace
