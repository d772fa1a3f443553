#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/window_loop.h"
#include "audio/audio_source.h"
#include "audio/sdl_mixer_backend.h"
#include "audio/silent_backend.h"
#include "core/log.h"
#include "support/headless.h"

using namespace sw;

namespace {

bool logged(const Log& log, const std::string& part) {
    for (const LogEntry& e : log.entries())
        if (e.text.find(part) != std::string::npos) return true;
    return false;
}

void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A mono 16-bit WAV of the given samples, with an optional chunk before the data.
std::string wav(std::uint32_t rate, std::uint32_t samples, const std::string& extraChunk) {
    std::string body = "WAVEfmt ";
    put32(body, 16);
    body += std::string("\x01\x00\x01\x00", 4);
    put32(body, rate);
    put32(body, rate * 2);
    body += std::string("\x02\x00\x10\x00", 4);
    body += extraChunk;
    body += "data";
    put32(body, samples * 2);
    body += std::string(samples * 2, '\0');
    std::string out = "RIFF";
    put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

TEST(AudioSilentBackend, ClipLengthComesFromTheWavHeader) {
    std::string oddChunk = "LIST";
    put32(oddChunk, 3);
    oddChunk += std::string("abc\0", 4);  // padded to an even size
    struct Case {
        std::string name, bytes;
        double seconds;
    };
    const std::vector<Case> cases = {{"plain", wav(8000, 4000, ""), 0.5},
                                     {"chunk before the data", wav(22050, 22050, oddChunk), 1.0},
                                     {"not a wav", "OggS and so on", 0.0}};
    test::TempDir dir;
    for (const Case& c : cases) {
        const auto file = dir.path / "clip.wav";
        std::ofstream(file, std::ios::binary) << c.bytes;
        EXPECT_DOUBLE_EQ(wavSeconds(file), c.seconds) << c.name;
    }
    EXPECT_EQ(wavSeconds(dir.path / "missing.wav"), 0.0);
}

// With SDL's dummy driver: opens (retrying with it if the environment names a driver that
// does not exist), plays, pauses and stops a clip, and reports a clip it cannot load.
TEST(AudioSdlMixer, OpensWithTheDummyDriverOrFallsBackToSilence) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log log;
    log.setEcho(false);
    auto backend = openSdlMixerBackend(STEPWISE_FIXTURES_DIR "/assets/sound", log);
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(backend);

    if (backend->name() == "silent") {
        EXPECT_TRUE(logged(log, "sound is silent"));
    } else {
        EXPECT_EQ(backend->name(), "sdl_mixer:dummy");
    }
    const VoiceId v = backend->play("click", 0.5f, true);
    ASSERT_NE(v, 0);
    EXPECT_TRUE(backend->alive(v));
    backend->setPaused(v, true);
    backend->advance(0.1);
    EXPECT_TRUE(backend->alive(v)) << "a paused voice is still there";
    backend->setPaused(v, false);
    backend->setVolume(v, 0.2f);
    backend->stop(v);
    EXPECT_FALSE(backend->alive(v));

    if (backend->name() != "silent") {
        EXPECT_EQ(backend->play("no-such-clip", 1, false), 0);
        EXPECT_TRUE(logged(log, "Audio: cannot load the sound 'no-such-clip'"));
    }
}

// With SDL's dummy driver: a long clip (the music) is streamed, answers pause, volume and
// stop as a channel does, and a second long clip while it plays is decoded whole instead.
TEST(AudioSdlMixer, TheMusicIsStreamedOneAtATime) {
    test::TempDir dir;
    const std::string tune = wav(22050, 22050 * 15, "");  // 15 s, well above the streaming size
    std::ofstream(dir.path / "tune.wav", std::ios::binary) << tune;
    std::ofstream(dir.path / "other.wav", std::ios::binary) << tune;
    std::ofstream(dir.path / "short.wav", std::ios::binary) << wav(8000, 800, "");
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log log;
    log.setEcho(false);
    auto backend = openSdlMixerBackend(dir.path, log);
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(backend);
    if (backend->name() == "silent") GTEST_SKIP() << "no dummy audio driver here";

    const VoiceId music = backend->play("tune", 0.5f, true);
    ASSERT_NE(music, 0);
    EXPECT_TRUE(backend->streamed(music));
    EXPECT_TRUE(backend->alive(music));
    backend->setPaused(music, true);
    backend->advance(0.1);
    EXPECT_TRUE(backend->alive(music)) << "paused music is still there";
    backend->setPaused(music, false);
    backend->setVolume(music, 0.1f);

    const VoiceId second = backend->play("other", 1, false);
    ASSERT_NE(second, 0);
    EXPECT_FALSE(backend->streamed(second));
    const VoiceId click = backend->play("short", 1, false);
    ASSERT_NE(click, 0);
    EXPECT_FALSE(backend->streamed(click));

    backend->stop(music);
    EXPECT_FALSE(backend->alive(music));
    EXPECT_TRUE(backend->alive(second)) << "stopping the music leaves the channels alone";
    const VoiceId again = backend->play("tune", 1, true);
    EXPECT_TRUE(backend->streamed(again)) << "the stream is free again once the music stopped";
    EXPECT_FALSE(backend->alive(music)) << "an old id stays ended";
    backend->stop(again);
    backend->stop(second);
    EXPECT_FALSE(logged(log, "cannot"));

    // A run that ends stops everything at once and leaves the device to the process's end.
    const VoiceId last = backend->play("tune", 1, true);
    const VoiceId click2 = backend->play("short", 1, true);
    backend->endOfRun();
    EXPECT_FALSE(backend->alive(last));
    EXPECT_FALSE(backend->alive(click2));
}

// In a window the device opens once the first frame is on screen and the run goes on (a run
// of one frame never loads the mixer); the start-up scene's music, asked for in that frame, is
// kept until it is there and then plays through SDL_mixer.
TEST(AudioHost, InAWindowTheMusicAskedForBeforeTheDeviceOpensStillPlays) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::HeadlessGame game(sw::Application::Platform::desktop, [](HostOptions& o) { o.audioDevice = true; });
    std::string error;
    ASSERT_TRUE(openWindow(game.host, false, error)) << error;
    ASSERT_TRUE(game.start("Start"));
    ASSERT_TRUE(game.host.soundDevice);
    runWindowLoop(game.host, 1);
    EXPECT_FALSE(game.host.soundDevice->openingStarted());
    const auto* music = game.host.engine.scene().findFirst<AudioSource>();
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->isPlaying());

    runWindowLoop(game.host, 2);
    EXPECT_TRUE(game.host.soundDevice->openingStarted());
    game.host.soundDevice->waitUntilOpen();
    runWindowLoop(game.host, 1);
    EXPECT_EQ(game.host.audio->backend().name(), "sdl_mixer:dummy");
    EXPECT_TRUE(music->isPlaying());
    const nlohmann::json sounds = game.host.dump()["sounds"];
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "music");
    EXPECT_EQ(sounds[0]["frame"], 1);
    game.host.shutdown();
    EXPECT_FALSE(music->isPlaying());
}

TEST(AudioHost, AHeadlessRunIsSilentAndDumpsWhatWasPlayed) {
    test::HeadlessGame game;
    ASSERT_TRUE(game.start("RenderCheck"));  // plays nothing of its own (the start-up scene has music)
    ASSERT_TRUE(game.host.audio);
    EXPECT_EQ(game.host.audio->backend().name(), "silent");
    game.frames(2);
    game.host.audio->playOneShot({"jump"}, {0, 1, 0}, 0.7f);
    const nlohmann::json sounds = game.host.dump()["sounds"];
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "jump");
    EXPECT_EQ(sounds[0]["frame"], 2);
    EXPECT_NEAR(sounds[0]["volume"].get<double>(), 0.7, 1e-6);
}

}  // namespace
