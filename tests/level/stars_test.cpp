/*
 * Follows the star rating from rule to screen: hearts lost become stars, the best per level goes
 * into a file beside the preferences, and the finish panel lights them. The record cases call
 * StarRecord directly on a headless game with its own preference folder. The panel cases open a
 * level, take damage, move the walker to the exit and then check the panel, the chimes and the
 * record together.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "level/health.h"
#include "level/progress.h"
#include "level/star_record.h"
#include "menus/menu_game.h"
#include "support/headless.h"
#include "ui/image.h"

using stepwise::StarRecord;

namespace {

struct Lost {
    int hearts;
    int stars;
};
class StarsForHearts : public ::testing::TestWithParam<Lost> {};

TEST_P(StarsForHearts, ThreeWithNoneLostTwoWithOneOneOtherwise) {
    EXPECT_EQ(stepwise::starsForHeartsLost(GetParam().hearts), GetParam().stars);
}
// Two, three and seven hearts lost give one star alike: the rating stops at one and does not run
// on to zero or below.
INSTANTIATE_TEST_SUITE_P(Table, StarsForHearts,
                         ::testing::Values(Lost{0, 3}, Lost{1, 2}, Lost{2, 1}, Lost{3, 1}, Lost{7, 1}));

struct Finishes {
    std::vector<int> stars;  // one finish of "Level 3" each
    int best;
};
class BestStars : public ::testing::TestWithParam<Finishes> {};

TEST_P(BestStars, TheBestFinishIsKeptInTheFileBesideThePreferences) {
    test::HeadlessGame g;
    // The finishes are recorded in order on one engine, so {3, 1} shows that a worse later finish
    // leaves the 3 standing.
    for (int s : GetParam().stars) StarRecord::record(g.host.engine, "Level 3", s);
    EXPECT_EQ(StarRecord::best(g.host.engine, "Level 3"), GetParam().best);
    EXPECT_EQ(StarRecord::best(g.host.engine, "Level 4"), 0);
    // Read back as a later run would: from the file alone.
    std::map<std::string, int> read;
    std::string error;
    // The assert ends the test if the text cannot be parsed; otherwise read["Level 3"] would
    // insert a 0 and hide the cause.
    ASSERT_TRUE(StarRecord::fromText(test::readText(g.prefsDir.path / StarRecord::kFile), read, error)) << error;
    EXPECT_EQ(read["Level 3"], GetParam().best);
}
INSTANTIATE_TEST_SUITE_P(Table, BestStars,
                         ::testing::Values(Finishes{{3}, 3}, Finishes{{1, 3}, 3}, Finishes{{3, 1}, 3},
                                           Finishes{{2, 1, 2}, 2}, Finishes{{1}, 1}));

struct Stored {
    const char* what;
    const char* text;  // nullptr: no file at all
    // Whether the unreadable file is expected under its .broken-1 name afterwards; a missing file
    // leaves nothing to keep.
    bool keptAside;
};
class StarsFile : public ::testing::TestWithParam<Stored> {};

// Whatever is on the disk, the stars read as none with one line, and the next finish is kept.
TEST_P(StarsFile, ADamagedOrMissingFileGivesNoStarsAndOneLine) {
    test::HeadlessGame g;
    const auto file = g.prefsDir.path / StarRecord::kFile;
    // Written before the first StarRecord call. The temporary stream closes at the end of the
    // statement, so the text is on the disk by then. An empty text still creates a file, unlike
    // nullptr.
    if (GetParam().text) std::ofstream(file) << GetParam().text;
    EXPECT_EQ(StarRecord::total(g.host.engine), 0);
    // Asked twice on purpose: the single log line counted below must cover both reads.
    EXPECT_EQ(StarRecord::total(g.host.engine), 0);
    int lines = 0;
    for (const auto& e : g.host.log.entries()) lines += e.text.find(StarRecord::kFile) != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(std::filesystem::exists(g.prefsDir.path / "stars.json.broken-1"), GetParam().keptAside);

    EXPECT_TRUE(StarRecord::record(g.host.engine, "Level 1", 2));
    EXPECT_EQ(StarRecord::total(g.host.engine), 2);
}
INSTANTIATE_TEST_SUITE_P(
    Table, StarsFile,
    ::testing::Values(Stored{"missing", nullptr, false}, Stored{"empty", "", true},
                      Stored{"cut short", "{\"version\": 1, \"stars\": {\"Level 1\": 3", true},
                      Stored{"too many stars", "{\"version\": 1, \"stars\": {\"Level 1\": 4}}", true},
                      Stored{"a text count", "{\"version\": 1, \"stars\": {\"Level 1\": \"3\"}}", true},
                      Stored{"a negative count", "{\"version\": 1, \"stars\": {\"Level 1\": -1}}", true},
                      Stored{"another version", "{\"version\": 2, \"stars\": {}}", true},
                      Stored{"an unknown field", "{\"version\": 1, \"stars\": {}, \"coins\": 5}", true},
                      Stored{"not an object", "[1, 2, 3]", true}),
    [](const auto& info) {
        // Test names may not hold spaces, so "cut short" becomes "cutshort".
        std::string n = info.param.what;
        std::erase(n, ' ');
        return n;
    });

}  // namespace

namespace {

struct Finish {
    const char* level;
    int heartsLost;
    int stars;
    const char* panel;
};
class StarsOnThePanel : public ::testing::TestWithParam<Finish> {};

// A finish through the level's exit: the panel lights the stars the hearts kept have earned, one
// at a time with a chime, and the level is kept as finished with its best.
TEST_P(StarsOnThePanel, LightUpAsEarnedAndKeepTheBest) {
    const Finish& f = GetParam();
    menus_test::MenuGame g;
    g.open(f.level);
    auto& health = g.first<stepwise::Health>();
    // One heart per hit, so two hits leave the level worth one star.
    for (int i = 0; i < f.heartsLost; ++i) health.TakeDamage(1);
    g.frames(2);
    sw::SceneObject* walker = g.find("Walker");
    for (const auto& o : g.host.engine.scene().objects())
        if (o->compareTag("ExitGround") || o->compareTag("ExitGroundAtLastLevel"))
            walker->transform().setPosition(o->transform().position());
    g.frames(3);
    ASSERT_TRUE(g.shown(f.panel));
    // Counts afresh on each call, by the picture each child of Stars shows at that moment.
    auto lit = [&] {
        int n = 0;
        for (const sw::SceneObject* s : g.find(std::string(f.panel) + "/Panel/Stars")->transform().children())
            n += s->getComponent<sw::UiImage>()->sprite.file == "star_full.svg";
        return n;
    };
    // Three frames after the move, fewer stars than earned may be lit; with one star earned, that
    // means none yet.
    EXPECT_LT(lit(), f.stars) << "not all at once";
    g.frames(90);
    EXPECT_EQ(lit(), f.stars);
    // One chime for each star lit, so a chime for an unearned star fails here too.
    EXPECT_EQ(g.sounds("star"), f.stars);
    EXPECT_EQ(StarRecord::best(g.host.engine, f.level), f.stars);
    EXPECT_TRUE(stepwise::levelFinished(g.host.engine, g.buildIndex()));
}

INSTANTIATE_TEST_SUITE_P(Table, StarsOnThePanel,
                         ::testing::Values(Finish{"Level 3", 0, 3, "Canvas/Complete"},
                                           Finish{"Level 3", 1, 2, "Canvas/Complete"},
                                           Finish{"Level 3", 2, 1, "Canvas/Complete"},
                                           Finish{"Level 2", 0, 3, "Canvas/Complete"},
                                           Finish{"Level 12", 0, 3, "Canvas/Complete"}));

}  // namespace
