/*
 * Runs two hosts in one process over the same preferences folder, gives each a different value for
 * one key and steps both for two frames. The text in their draw lists and the file left on disk
 * then show which of them owns the store. The host brought up first is the one expected to keep
 * it, so the order of the init calls matters.
 */
#include <gtest/gtest.h>

#include "game/register_types.h"
#include "support/headless.h"

namespace {

bool showsText(const sw::DrawList& list, const std::string& text) {
    for (const auto& c : list.commands())
        for (const auto& run : c.runs)
            if (run.text == text) return true;
    return false;
}

sw::HostOptions on(const std::filesystem::path& prefs) {
    sw::HostOptions o;
    o.prefsDir = prefs;
    o.echoLog = false;
    return o;
}

// Two copies of the game on one preferences folder: the second plays, tells the player its
// progress is not kept, and leaves the first one's store alone.
TEST(TwoGames, TheSecondCopyOnOneFolderSaysSoAndWritesNothing) {
    test::TempDir prefs;
    sw::Host first(on(prefs.path), stepwise::registerGameTypes), second(on(prefs.path), stepwise::registerGameTypes);
    std::vector<std::string> errors;
    ASSERT_TRUE(first.init(errors));
    ASSERT_TRUE(second.init(errors));
    std::string error;
    ASSERT_TRUE(first.startScene("Main Menu", error)) << error;
    ASSERT_TRUE(second.startScene("Main Menu", error)) << error;
    first.prefs->setInt("levelsUnlocked", 6);
    second.prefs->setInt("levelsUnlocked", 3);
    first.runFrames(2);
    second.runFrames(2);
    second.render->buildFrame();
    first.render->buildFrame();
    EXPECT_TRUE(showsText(second.render->lastFrame(), "Progress is not saved: another copy of the game is running"));
    EXPECT_FALSE(showsText(first.render->lastFrame(), "Progress is not saved: another copy of the game is running"));
    second.shutdown();
    first.shutdown();
    sw::Log log;
    log.setEcho(false);
    // A fresh store reads the file only after both hosts have shut down, so the value comes from
    // disk and not from either host's memory. A 3 here would mean the second host had written over
    // the first.
    sw::PrefsStore stored(prefs.path / "prefs.json", log);
    stored.load();
    EXPECT_EQ(stored.getInt("levelsUnlocked"), 6);
}

}  // namespace
