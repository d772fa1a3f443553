/*
 * Tests a sound backend that takes calls while the real one is still being opened, and hands them
 * over once it is there. HeldOpener blocks the opening on a promise, so a test decides when the
 * device appears and can check the state before and after. The backend it makes is a SilentBackend
 * that can be asked about its voices and reports its end through flags in the HeldOpener.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "audio/deferred_backend.h"
#include "audio/silent_backend.h"
#include "core/log.h"

using namespace sw;

namespace {

// The backend the opener makes: silent, and it tells the test what became of it.
struct Made : SilentBackend {
    // The flags are references to the opener's fields because the tests read them after this
    // object is gone.
    explicit Made(bool& ended, bool& freed) : ended_(ended), freed_(freed) {}
    ~Made() override { freed_ = true; }
    void endOfRun() override { ended_ = true; }
    bool& ended_;
    bool& freed_;
};

// An opener held until the test lets it go.
struct HeldOpener {
    // Must stay above released, which is initialised from it. Until set_value is called, an opener
    // that has started stays blocked.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool ran = false, ended = false, freed = false;
    // Does not own the backend: the opener gives it away as a unique_ptr. Null until the opener
    // has run, and valid only while that backend lives.
    Made* made = nullptr;
    // The returned function keeps a pointer to this object, so the HeldOpener has to outlive the
    // backend that uses it; the tests declare it first.
    DeferredBackend::Opener opener() {
        return [this](Log& log) -> std::unique_ptr<AudioBackend> {
            ran = true;
            released.wait();
            log.warning("Audio: opened late");
            auto m = std::make_unique<Made>(ended, freed);
            made = m.get();
            return m;
        };
    }
};

TEST(AudioDeferredBackend, WhatIsAskedBeforeTheDeviceIsThereIsHandedOverInOrder) {
    Log log;
    log.setEcho(false);
    HeldOpener held;
    DeferredBackend sound(held.opener(), log);
    sound.startOpening();
    const VoiceId music = sound.play("music", 0.8f, true);
    const VoiceId click = sound.play("click", 1, false);
    const VoiceId dropped = sound.play("jump", 1, false);
    sound.setPaused(music, true);
    sound.setVolume(music, 0.3f);
    sound.stop(dropped);
    sound.advance(0.5);  // the opener is still held: nothing is lost meanwhile
    EXPECT_EQ(sound.name(), "opening");
    EXPECT_TRUE(sound.alive(music) && sound.alive(click));
    EXPECT_FALSE(sound.alive(dropped));
    EXPECT_FALSE(log.contains("Audio: opened late")) << "the opener's lines wait for the main thread";

    // Has to come before waitUntilOpen, which would otherwise wait for an opener that never
    // returns.
    held.release.set_value();
    sound.waitUntilOpen();
    EXPECT_EQ(sound.name(), "silent");
    EXPECT_TRUE(log.contains("Audio: opened late"));
    const auto voices = [&] {
        std::vector<std::string> clips;
        // Three sounds were asked for and one was stopped, so ids 1 and 2 should be filled and 3
        // empty. Looking at all three would reveal the dropped one.
        for (VoiceId v = 1; v <= 3; ++v)
            if (auto voice = held.made->voice(v)) clips.push_back(voice->clip);
        return clips;
    };
    EXPECT_EQ(voices(), (std::vector<std::string>{"music", "click"})) << "a voice stopped meanwhile never plays";
    // The music started at volume 0.8 and was then paused and set to 0.3, so the device must get
    // the later state.
    const auto playing = held.made->voice(1);
    ASSERT_TRUE(playing);
    EXPECT_TRUE(playing->loop && playing->paused);
    EXPECT_FLOAT_EQ(playing->volume, 0.3f);

    // The ids handed out before keep working, and new ones never repeat them.
    sound.setPaused(music, false);
    EXPECT_FALSE(held.made->voice(1)->paused);
    const VoiceId later = sound.play("click", 1, false);
    EXPECT_TRUE(later != music && later != click && later != dropped);
    EXPECT_TRUE(sound.alive(later));
    sound.stop(music);
    EXPECT_FALSE(sound.alive(music));
    EXPECT_FALSE(held.made->voice(1));
}

TEST(AudioDeferredBackend, AnEndingRunWaitsForTheOpenerAndLetsTheDeviceGo) {
    Log log;
    log.setEcho(false);
    HeldOpener held;
    // Declared outside the block so that it can be joined after the backend is destroyed. The
    // release comes from another thread because the destructor waits for the opener, and this
    // thread could not release it meanwhile.
    std::thread letGo;
    {
        DeferredBackend sound(held.opener(), log);
        sound.startOpening();
        sound.play("music", 1, true);
        sound.endOfRun();
        EXPECT_EQ(sound.play("click", 1, false), 0) << "nothing starts once the run is ending";
        letGo = std::thread([&] { held.release.set_value(); });
    }
    letGo.join();
    EXPECT_TRUE(held.ran);
    EXPECT_TRUE(held.ended) << "the device it made still hears that the run ended";
    EXPECT_TRUE(held.freed);

    // startOpening is not called and the promise is never set, so the destructor must have nothing
    // to wait for.
    HeldOpener never;
    { DeferredBackend sound(never.opener(), log); }
    EXPECT_FALSE(never.ran) << "a run that ends before the game is on screen opens nothing";
}

}  // namespace
