#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

// A player who muted and picked a quality level finds both in force from the first scene.
TEST(LaunchSettings, TheStartSceneAppliesTheStoredMuteAndQuality) {
    test::HeadlessGame g;
    g.host.prefs->setInt("MUTED", 1);
    g.host.prefs->setInt("optionvalue", 0);
    ASSERT_TRUE(g.start("0"));
    g.frames(2);
    EXPECT_TRUE(g.host.audio->paused());
    EXPECT_EQ(g.host.app.qualityLevel(), 0);

    test::HeadlessGame fresh;
    ASSERT_TRUE(fresh.start("0"));
    fresh.frames(2);
    EXPECT_FALSE(fresh.host.audio->paused());
    EXPECT_EQ(fresh.host.app.qualityLevel(), 2);  // the project's default
}

}  // namespace
