/*
 * Tests the quality choice along its whole path: from the dropdown to the preference file, the
 * application's level and the drawing backend. Picks are checked both in memory and on disk, and
 * stored values are checked when the settings scene opens and at launch. The level table then
 * verifies what each level changes in rendering and particle counts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "prefs/prefs_store.h"
#include "render/particle_burst.h"
#include "render/render_backend.h"
#include "settings/graphics_settings.h"
#include "settings_game.h"
#include "ui/dropdown.h"

using settings_test::Game;

namespace {

constexpr int kHigh = 2;  // the project's default level, and the dropdown's index in the scene

// What the file on the device holds right now, not what the running store has in memory.
int onDisk(Game& g, const char* key) {
    // A separate store reads the same file, so a value the running store has not yet written shows
    // up here as missing. A missing key gives -1, which is no valid dropdown index.
    sw::PrefsStore disk(g.prefsDir.path / "prefs.json", g.host.log);
    disk.load();
    return disk.getInt(key, -1);
}

sw::Dropdown& dropdown(Game& g) { return g.at<sw::Dropdown>("Canvas/Panel/QualityDropdown"); }

TEST(QualityDropdown, AFreshInstallShowsTheLevelInForceAndChangesNothing) {
    Game g;
    g.open("Settings");
    EXPECT_EQ(dropdown(g).value(), kHigh);
    EXPECT_EQ(g.host.app.qualityLevel(), kHigh);
    // Showing the default must not store it, or a fresh install could no longer be told from a
    // player's own pick.
    EXPECT_FALSE(g.host.prefs->hasKey("optionvalue"));
}

TEST(QualityDropdown, APickIsAppliedAndOnTheDeviceAtOnce) {
    Game g;
    g.open("Settings");
    dropdown(g).setValue(0);
    // Before the end of the frame, when the store would persist by itself.
    EXPECT_EQ(onDisk(g, "optionvalue"), 0);
    EXPECT_FALSE(g.host.prefs->dirty());
    EXPECT_EQ(g.host.app.qualityLevel(), 0);
}

TEST(QualityDropdown, PickingTheEntryAlreadyShownStoresNothing) {
    Game g;
    g.open("Settings");
    // The dropdown already stands at this index, so setting it again is no change and must not
    // create the key.
    dropdown(g).setValue(kHigh);
    EXPECT_FALSE(g.host.prefs->hasKey("optionvalue"));
    EXPECT_EQ(onDisk(g, "optionvalue"), -1);
}

// A stored index and the one expected after limiting it to the dropdown's three entries, 0 to 2: 9
// becomes 2 and -4 becomes 0.
struct Stored {
    int stored;
    int shown;  // and applied
};

class QualityOnOpening : public ::testing::TestWithParam<Stored> {};

TEST_P(QualityOnOpening, TheStoredEntryIsShownAndApplied) {
    Game g;
    g.host.prefs->setInt("optionvalue", GetParam().stored);
    g.open("Settings");
    EXPECT_EQ(dropdown(g).value(), GetParam().shown);
    EXPECT_EQ(g.host.app.qualityLevel(), GetParam().shown);
}

// Beyond the list (it shrank) shows the last entry; below it the first.
INSTANTIATE_TEST_SUITE_P(Table, QualityOnOpening,
                         ::testing::Values(Stored{0, 0}, Stored{1, 1}, Stored{2, 2}, Stored{9, 2}, Stored{-4, 0}));

TEST(QualityDropdown, AfterTheProgressResetTheLevelInForceIsShown) {
    Game g;
    g.open("Settings");
    dropdown(g).setValue(1);
    // The reset removes the stored pick but leaves the application at level 1. Reopening the
    // screen must then show 1, the level in force, and not the project's default of 2.
    g.host.prefs->deleteAll();
    g.open("Level 1");
    g.open("Settings");
    EXPECT_EQ(dropdown(g).value(), 1);
    EXPECT_EQ(g.host.app.qualityLevel(), 1);
}

// Takes note of what the drawing backend is told to rasterise with.
struct RecordingBackend : sw::RenderBackend {
    explicit RecordingBackend(std::vector<sw::QualityLevel>& told) : told(told) {}
    bool present(const sw::DrawList&) override { return true; }
    bool capture(const sw::DrawList&, sw::Image&, std::string&) override { return false; }
    void setQuality(const sw::QualityLevel& level) override { told.push_back(level); }
    // Held by reference because the backend is moved into the renderer, while the test goes on
    // reading the list.
    std::vector<sw::QualityLevel>& told;
};

struct Level {
    int index;
    const char* name;
    int particles;  // of a burst of 20
    float textureScale;
    bool antiAliasing;
};

class QualityLevels : public ::testing::TestWithParam<Level> {};

TEST_P(QualityLevels, SettingOneChangesWhatIsDrawn) {
    Game g;
    std::vector<sw::QualityLevel> told;
    g.host.render->setBackend(std::make_unique<RecordingBackend>(told));
    g.open("Settings");
    // Begins at a different level so the next call is a real change: row 0 comes from level 1,
    // rows 1 and 2 come from level 0.
    g.first<stepwise::GraphicsSettings>().SetQuality(GetParam().index == 0 ? 1 : 0);  // from another level
    g.frames(1);
    g.first<stepwise::GraphicsSettings>().SetQuality(GetParam().index);
    g.frames(1);

    // The list may hold several entries by now, so the last one is compared: it is the level the
    // backend was left with.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().name, GetParam().name);
    EXPECT_FLOAT_EQ(told.back().textureScale, GetParam().textureScale);
    EXPECT_EQ(told.back().antiAliasing, GetParam().antiAliasing);

    // The burst is loaded after the level is set, so its count follows that level: 20 requested
    // particles give 7 on Low, 14 on Medium and 20 on High. A life of 5 keeps them alive past the
    // single frame before the count.
    ASSERT_TRUE(g.loadText(R"({"name": "Puff", "objects": [{"name": "Puff", "components": [
      {"type": "ParticleBurst", "count": 20, "life": 5}]}]})"));
    g.frames(1);
    EXPECT_EQ(g.first<sw::ParticleBurst>().aliveCount(), GetParam().particles);
}

INSTANTIATE_TEST_SUITE_P(Table, QualityLevels,
                         ::testing::Values(Level{0, "Low", 7, 0.5f, false}, Level{1, "Medium", 14, 0.75f, true},
                                           Level{2, "High", 20, 1.0f, true}));

// Launching with a stored 0 applies level 0 without opening the settings screen. With nothing
// stored the default stays in force, and the launcher does not write a key of its own.
TEST(QualityAtLaunch, PutsTheLastPickInForceWhenTheGameStarts) {
    const char* launcher = R"({"name": "Launch", "objects": [{"name": "Quality", "components": [{"type": "QualityAtLaunch"}]}]})";
    Game picked;
    picked.host.prefs->setInt("optionvalue", 0);
    ASSERT_TRUE(picked.loadText(launcher));
    picked.frames(1);
    EXPECT_EQ(picked.host.app.qualityLevel(), 0);

    Game fresh;
    ASSERT_TRUE(fresh.loadText(launcher));
    fresh.frames(1);
    EXPECT_EQ(fresh.host.app.qualityLevel(), kHigh);
    EXPECT_FALSE(fresh.host.prefs->hasKey("optionvalue"));
}

}  // namespace
