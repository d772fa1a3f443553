/*
 * Checks playback rules against a backend that makes no sound but lets its voices be inspected.
 * Most tests load a scene holding one AudioSource, step frames, then compare two views: the record
 * of what was asked for and the voices alive in the backend. A source set to play on start does so
 * only once a frame runs, so frames come before the checks. Voice ids count up from 1 in each new
 * backend, which is why tests can name voice 1 or 2 directly.
 */
#include "audio/audio.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "audio/audio_source.h"
#include "audio/audio_types.h"
#include "audio/silent_backend.h"
#include "support/engine_fixture.h"

using namespace sw;

namespace {

const char* kSounds = STEPWISE_FIXTURES_DIR "/assets/sound";

// An engine with the silent backend; click.wav lasts 0.04 s.
struct AudioFixture : test::EngineFixture {
    // The audio types are registered before any scene is loaded, since the scenes name AudioSource
    // in their JSON. The raw pointer to the backend is taken before the move, because Audio owns
    // it afterwards; it is valid only while audio lives.
    AudioFixture() {
        registerAudioTypes(types);
        auto b = std::make_unique<SilentBackend>(kSounds);
        silent = b.get();
        audio = std::make_unique<Audio>(engine.time(), std::move(b));
        engine.provide(*audio);
    }
    // Wraps one component's JSON in a scene and returns the component, which the scene owns. The
    // object stands at [1, 2], so sounds from it are recorded at (1, 2, 0). The streamed
    // errors.front() is evaluated only when the expectation fails, so an empty list is never read.
    AudioSource& source(const std::string& json) {
        const auto errors = load(R"({"name": "s", "objects": [{"id": "a", "name": "Speaker", "position": [1, 2],
            "components": [)" + json +
                                 "]}]}");
        EXPECT_TRUE(errors.empty()) << errors.front();
        return *scene().findByName("Speaker")->getComponent<AudioSource>();
    }
    SilentBackend* silent = nullptr;
    std::unique_ptr<Audio> audio;
};

TEST(AudioRecord, OneShotsAreRecordedWithFrameClipClampedVolumeAndPosition) {
    struct Case {
        float asked, recorded;
    };
    // Each case gets a new fixture, so the frame count and record start afresh and index 0 is the
    // sound just asked for.
    for (Case c : {Case{0.7f, 0.7f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}}) {
        AudioFixture f;
        f.frames(3);
        f.audio->playOneShot({"click"}, {1, 2, 3}, c.asked);
        ASSERT_EQ(f.audio->record().size(), 1u);
        const SoundRecord& r = f.audio->record()[0];
        EXPECT_EQ(r.frame, 3);
        EXPECT_EQ(r.clip, "click");
        EXPECT_FLOAT_EQ(r.volume, c.recorded) << "asked " << c.asked;
        EXPECT_EQ(r.position, (Vec3{1, 2, 3}));

        const nlohmann::json dumped = f.audio->dumpSource().write();
        EXPECT_EQ(f.audio->dumpSource().key, "sounds");
        // The volume is written from the float itself, because 0.7f widened to double is not the
        // 0.7 a literal would parse to. The whole value is compared, so an extra key, such as
        // "paused" on a sound that was heard, would fail too.
        EXPECT_EQ(dumped, nlohmann::json::parse(R"([{"frame": 3, "clip": "click", "volume": )" +
                                                nlohmann::json(c.recorded).dump() + R"(, "position": [1, 2, 3]}])"));
    }
}

TEST(AudioRecord, AnEmptyClipPlaysAndRecordsNothing) {
    AudioFixture f;
    f.audio->playOneShot({}, {}, 1);
    EXPECT_TRUE(f.audio->record().empty());
}

TEST(AudioPause, GlobalPauseDropsOneShotsAndHoldsSourcesUntilUnpaused) {
    AudioFixture f;
    AudioSource& music = f.source(R"({"type": "AudioSource", "clip": "click", "loop": true})");
    f.frames(1);
    ASSERT_TRUE(music.isPlaying());

    f.audio->setPaused(true);
    f.audio->playOneShot({"click"}, {}, 1);
    // Entry 0 is the music started by the first frame; entry 1 is the one-shot, which is recorded
    // with its paused flag although no voice is made for it.
    ASSERT_EQ(f.audio->record().size(), 2u);
    EXPECT_TRUE(f.audio->record()[1].paused);
    EXPECT_EQ(f.audio->dumpSource().write()[1]["paused"], true);

    // The source is held, not stopped: its clock stands still and it resumes where it was.
    const auto before = *f.silent->voice(1);
    EXPECT_TRUE(before.paused);
    f.frames(30);
    EXPECT_EQ(f.silent->voice(1)->elapsed, before.elapsed);
    EXPECT_FALSE(f.silent->voice(2)) << "a one-shot asked for in the pause is never heard";
    // A global pause leaves isPlaying() true, whereas the source's own pause() makes it false, as
    // the next test shows.
    EXPECT_TRUE(music.isPlaying());

    f.audio->setPaused(false);
    EXPECT_FALSE(f.silent->voice(1)->paused);
}

// The two pauses are independent, and a voice runs only when neither holds it. Lifting the global
// one frees the later voice but not the source's, which needs its own unPause().
TEST(AudioPause, OwnPauseOutlastsTheGlobalOneAndSourcesStartedInThePauseWaitForIt) {
    AudioFixture f;
    AudioSource& a = f.source(R"({"type": "AudioSource", "clip": "click", "loop": true})");
    f.frames(1);
    a.pause();
    EXPECT_FALSE(a.isPlaying());
    f.audio->setPaused(true);
    const VoiceId later = f.audio->play({"click"}, {}, 1, true);
    EXPECT_TRUE(f.silent->voice(later)->paused);
    f.audio->setPaused(false);
    EXPECT_TRUE(f.silent->voice(1)->paused) << "paused by the source itself";
    EXPECT_FALSE(f.silent->voice(later)->paused);
    a.unPause();
    EXPECT_TRUE(a.isPlaying());
    EXPECT_FALSE(f.silent->voice(1)->paused);
}

TEST(AudioSourceTest, PlayOnStartAndLoopDecideWhetherItPlaysAndForHowLong) {
    struct Case {
        bool playOnStart, loop;
        bool playingAtFirstFrame, playingAfterClip;
    };
    for (Case c : {Case{true, false, true, false}, Case{true, true, true, true}, Case{false, false, false, false}}) {
        AudioFixture f;
        AudioSource& s = f.source(R"({"type": "AudioSource", "clip": "click", "volume": 0.5, "playOnStart": )" +
                                  std::string(c.playOnStart ? "true" : "false") +
                                  ", \"loop\": " + (c.loop ? "true" : "false") + "}");
        EXPECT_FALSE(s.isPlaying()) << "nothing before the component starts";
        f.frames(1);
        SCOPED_TRACE(testing::Message() << "playOnStart " << c.playOnStart << " loop " << c.loop);
        EXPECT_EQ(s.isPlaying(), c.playingAtFirstFrame);
        f.frames(6);  // 0.1 s, longer than the clip
        EXPECT_EQ(s.isPlaying(), c.playingAfterClip);
        // Looping adds no entries: a clip of 0.04 s that repeats through 0.1 s is still one play.
        ASSERT_EQ(f.audio->record().size(), c.playOnStart ? 1u : 0u);
        if (c.playOnStart) {
            EXPECT_EQ(f.audio->record()[0].loop, c.loop);
            EXPECT_FLOAT_EQ(f.audio->record()[0].volume, 0.5f);
            EXPECT_EQ(f.audio->record()[0].position, (Vec3{1, 2, 0}));
        }
    }
}

TEST(AudioSourceTest, VolumeAndMuteChangeAPlayingVoice) {
    AudioFixture f;
    AudioSource& s = f.source(R"({"type": "AudioSource", "clip": "click", "loop": true, "volume": 0.8})");
    f.frames(1);
    s.setVolume(0.25f);
    EXPECT_FLOAT_EQ(f.silent->voice(1)->volume, 0.25f) << "at once, not at the next frame";
    s.setMute(true);
    EXPECT_FLOAT_EQ(f.silent->voice(1)->volume, 0.0f);
    s.setMute(false);
    s.volume = 2;  // written directly: applied, clamped, at its next frame
    f.frames(1);
    EXPECT_FLOAT_EQ(f.silent->voice(1)->volume, 1.0f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(f.audio->record().size(), 1u) << "a volume change is not a new play";
}

TEST(AudioSourceTest, PlayRestartsAndStopEndsTheVoice) {
    AudioFixture f;
    AudioSource& s = f.source(R"({"type": "AudioSource", "clip": "click", "loop": true})");
    f.frames(1);
    // Playing again does not reuse the voice: the first one ends and the restart gets id 2.
    s.play();
    EXPECT_FALSE(f.silent->voice(1)) << "the first voice gave way";
    EXPECT_TRUE(f.silent->voice(2));
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(f.silent->voice(2));
}

TEST(AudioSourceTest, DestroyingTheObjectStopsItsSound) {
    AudioFixture f;
    AudioSource& s = f.source(R"({"type": "AudioSource", "clip": "click", "loop": true})");
    f.frames(1);
    ASSERT_TRUE(f.silent->voice(1));
    f.scene().destroy(s.object());
    // The check waits one frame, so the destruction may take effect during that frame rather than
    // at the call.
    f.frames(1);
    EXPECT_FALSE(f.silent->voice(1));
}

TEST(AudioSourceTest, ASourceOnAnObjectThatSurvivesLoadsKeepsPlaying) {
    AudioFixture f;
    AudioSource& music = f.source(R"({"type": "AudioSource", "clip": "click", "loop": true})");
    // Must be set before the next load, or the music's object would go with the old scene and the
    // reference would dangle.
    music.object().setSurviveLoads(true);
    f.load(R"({"name": "s", "objects": [{"name": "Other", "components": [{"type": "AudioSource", "clip": "click",
        "loop": true}]}]})");
    f.frames(1);
    // One entry for each source: the survivor was not started again by the load.
    ASSERT_EQ(f.audio->record().size(), 2u);
    f.scene().unloadAll();
    f.frames(1);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(f.silent->voice(1));
    EXPECT_FALSE(f.silent->voice(2)) << "the other scene's source was destroyed with it";
}

}  // namespace
