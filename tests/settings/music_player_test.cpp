/*
 * Checks that one MusicPlayer and its single voice survive scene changes, that the voice starts at
 * the stored master volume, and that a DestroyScore component ends both. The tests start the music
 * from a small inline scene or the shipped start scene, then load further scenes and inspect the
 * silent audio backend.
 */
#include <gtest/gtest.h>

#include "prefs/prefs_store.h"
#include "settings/destroy_score.h"
#include "settings_game.h"

using settings_test::Game;
using stepwise::MusicPlayer;

namespace {

TEST(MusicPlayer, KeepsTheSameTunePlayingThroughSceneLoads) {
    Game g;
    g.withMusic();
    // The address is kept so that later scenes can be shown to hold this very object and not a
    // fresh copy.
    MusicPlayer* player = &g.first<MusicPlayer>();
    ASSERT_EQ(g.musicVoices().size(), 1u);
    for (const char* next : {"Level 1", "Settings", "Level 2"}) {
        g.open(next);
        EXPECT_EQ(g.host.engine.scene().findFirst<MusicPlayer>(), player) << next;
        EXPECT_EQ(g.musicPlayers(), 1) << next;
        ASSERT_EQ(g.musicVoices().size(), 1u) << next;
        EXPECT_FALSE(g.musicVoices().front().paused);
        EXPECT_TRUE(player->audioSource->isPlaying());
    }
    // Only the one voice was ever started: the tune never restarted.
    int plays = 0;
    // The record keeps started sounds, so a stop and restart between scenes would raise this count
    // to 2 even though one voice is heard at a time.
    for (const auto& s : g.host.audio->record()) plays += s.clip == "music";
    EXPECT_EQ(plays, 1);
}

TEST(MusicPlayer, TheShippedStartSceneHandsOneLastingPlayerOn) {
    Game g;
    ASSERT_TRUE(g.start("Start"));
    g.frames(2);
    ASSERT_EQ(g.musicPlayers(), 1) << "the start-up scene carries the music";
    g.open("Settings");
    g.open("Level 1");
    EXPECT_EQ(g.musicPlayers(), 1);
    EXPECT_EQ(g.musicVoices().size(), 1u);
}

struct StoredVolume {
    float stored;  // < 0: nothing stored
    float heard;
};

class MusicVolumeAtStart : public ::testing::TestWithParam<StoredVolume> {};

TEST_P(MusicVolumeAtStart, FollowsTheStoredMasterVolume) {
    Game g;
    // A negative value leaves the key absent, which differs from storing 0: absent gives 0.8,
    // stored 0 gives silence.
    if (GetParam().stored >= 0) g.host.prefs->setFloat("master volume", GetParam().stored);
    g.withMusic();
    EXPECT_FLOAT_EQ(g.heardMusicVolume(), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Table, MusicVolumeAtStart,
                         ::testing::Values(StoredVolume{-1, 0.8f},  // fresh install: the settings screen's default
                                           StoredVolume{0.3f, 0.3f},
                                           StoredVolume{0.0f, 0.0f},
                                           StoredVolume{1.0f, 1.0f}));

TEST(MusicPlayer, AfterTheProgressResetTheMusicIsHeardAgainAtTheDefault) {
    Game g;
    g.host.prefs->setFloat("master volume", 0.0f);
    // Without this the stored 0 would keep the music silent.
    g.host.prefs->deleteAll();
    g.withMusic();
    EXPECT_FLOAT_EQ(g.heardMusicVolume(), 0.8f);
}

TEST(DestroyScore, EndsTheMusicForTheRestOfTheRun) {
    Game g;
    g.withMusic();
    ASSERT_TRUE(g.loadText(R"({"name": "Quiet", "objects": [{"name": "Quiet", "components": [{"type": "DestroyScore"}]}]})"));
    g.frames(2);
    EXPECT_EQ(g.musicPlayers(), 0);
    EXPECT_TRUE(g.musicVoices().empty());
    // Loading a level must not bring the player back, since the levels do not carry one.
    g.open("Level 1");
    EXPECT_TRUE(g.musicVoices().empty());
}

}  // namespace
