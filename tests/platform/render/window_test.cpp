#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "app/window_loop.h"
#include "render/art_budget.h"
#include "render/image.h"
#include "render/sdl_backend.h"
#include "support/headless.h"

namespace {

TEST(WindowClock, StandsStillWhileHiddenAndRestartsFromTheReturn) {
    sw::FrameClock clock;
    EXPECT_EQ(clock.tick(10.0, false), 0);  // the first frame has nothing to measure
    EXPECT_NEAR(clock.tick(10.016, false), 0.016, 1e-9);
    EXPECT_EQ(clock.tick(11.0, true), 0);   // minimised
    EXPECT_EQ(clock.tick(500.0, true), 0);
    // The hidden tick at 500.0 is no starting point either: measured from it, this would give 0.1
    // and not 0.
    EXPECT_EQ(clock.tick(500.1, false), 0);  // back: counts from here
    EXPECT_NEAR(clock.tick(500.12, false), 0.02, 1e-9);
}

// Beats lie 0.016 apart, counted from the first call. The second call waits for 1.016, which is
// 0.014 after 1.002, and the third for 1.032, which is 0.012 after 1.020. The call at 1.100 has
// missed 1.048, so the count moves there and the next beat is 1.116, 0.015 after 1.101.
TEST(WindowPacer, SleepsWhatAFrameLeavesOverAndNothingWhenLate) {
    sw::FramePacer pacer(0.016);
    EXPECT_EQ(pacer.sleepAfter(1.000), 0);            // the first frame sets the beat
    EXPECT_NEAR(pacer.sleepAfter(1.002), 0.014, 1e-9);  // a quick frame waits for the next beat
    EXPECT_NEAR(pacer.sleepAfter(1.020), 0.012, 1e-9);  // the beat does not drift with the sleeps
    EXPECT_EQ(pacer.sleepAfter(1.100), 0);            // late (or a present that waited for vsync)
    EXPECT_NEAR(pacer.sleepAfter(1.101), 0.015, 1e-9);  // counts anew from the late frame
    EXPECT_EQ(pacer.sleepAfter(1.1155), 0) << "less than SDL can sleep";
    EXPECT_EQ(pacer.sleepAfter(0.5), 0) << "a clock that went back starts the count anew";
    pacer.restart();
    EXPECT_EQ(pacer.sleepAfter(7.0), 0);
}

// A vsync a little faster than the refresh the pacer was told: each present ends a little
// before the beat. Sleeping the rest would make every present wait for the refresh after.
TEST(WindowPacer, FramesPacedByAFasterVsyncAreNotSleptAfter) {
    sw::FramePacer pacer(1.0 / 60);
    double now = 1.0;
    EXPECT_EQ(pacer.sleepAfter(now), 0);
    for (int frame = 0; frame < 30; ++frame) {
        now += 0.016;  // 62.5 Hz
        EXPECT_EQ(pacer.sleepAfter(now), 0) << "frame " << frame;
    }
    EXPECT_NEAR(pacer.sleepAfter(now + 0.004), 0.0127, 1e-3) << "a frame well before the beat still waits for it";
}

TEST(WindowSession, FullScreenAndBackResizeTheViewAndTheHud) {
    // The last argument 0 keeps a driver already chosen in the environment. The variable has to be
    // set before the window opens, as SDL picks its video driver when video starts.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    test::HeadlessGame game;
    std::string error;
    ASSERT_TRUE(sw::openWindow(game.host, false, error)) << error;
    ASSERT_TRUE(game.start("Level 1"));
    sw::runWindowLoop(game.host, 2);
    // True when the element is found and its located point lies strictly within the current
    // screen. The point is read only after locate has succeeded, and the screen size is read at
    // each call, so the same check serves both window sizes.
    auto inside = [&](const char* path) {
        sw::Vec2 c;
        return game.host.ui->locate(path, c) && c.x > 0 && c.y > 0 && c.x < game.host.screen.width &&
               c.y < game.host.screen.height;
    };
    sw::Window& window = game.host.window->window;
    // Going on, off and on again also covers entering full screen from a window that has already
    // been through it once.
    for (bool on : {true, false, true}) {
        window.setFullscreen(on);
        // Frames run after the switch and before the sizes are read, so the checks see the host's
        // state after the loop has handled the change.
        sw::runWindowLoop(game.host, 2);
        EXPECT_EQ(window.fullscreen(), on);
        // The dummy display is 1024×768.
        EXPECT_EQ(game.host.screen.width, on ? 1024 : 1280);
        EXPECT_EQ(game.host.screen.height, on ? 768 : 720);
        sw::Image image;
        ASSERT_TRUE(game.host.render->capture(image, error)) << error;
        EXPECT_EQ(image.width, game.host.screen.width) << "the frame fills the window";
        EXPECT_TRUE(inside("Canvas/Hud/GoButton"));
        EXPECT_TRUE(inside("Canvas/Hud/PauseButton"));
    }
}

TEST(WindowSession, OpensUnderTheDummyDriverAndDrawsIntoTheWindow) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    test::HeadlessGame game;
    std::string error;
    ASSERT_TRUE(sw::openWindow(game.host, false, error)) << error;
    EXPECT_EQ(game.host.screen.width, 1280);
    EXPECT_EQ(game.host.screen.height, 720);
    // Compares addresses: the service the engine hands out must be the very window the host owns,
    // not a second one.
    EXPECT_EQ(game.host.engine.service<sw::Window>(), &game.host.window->window);
    ASSERT_TRUE(game.start("Start"));
    sw::runWindowLoop(game.host, 3);
    EXPECT_EQ(game.host.engine.time().frameCount, 3);
    sw::Image image;
    ASSERT_TRUE(game.host.render->capture(image, error)) << error;
    EXPECT_EQ(image.width, 1280);
    EXPECT_EQ(image.height, 720);
}

// The benchmarks read this log: a frame's work, and the present's own time apart from it (the
// wait for the screen's refresh is the display's pace, not the frame's cost).
TEST(WindowSession, TheFrameLogWritesEachFramesWorkAndItsPresentApart) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("stepwise-frame-log-test-" + std::to_string(getpid()) + ".log");
    setenv("STEPWISE_FRAME_LOG", log.c_str(), 1);
    {
        test::HeadlessGame game;
        std::string error;
        ASSERT_TRUE(sw::openWindow(game.host, false, error)) << error;
        ASSERT_TRUE(game.start("Start"));
        sw::runWindowLoop(game.host, 4);
    }
    unsetenv("STEPWISE_FRAME_LOG");
    std::ifstream in(log);
    const std::regex line(R"(start=[0-9.]+ work=([0-9.]+) held=([01]) presented=([01]) present=([0-9.]+) scene=Start)");
    int lines = 0, presented = 0;
    for (std::string text; std::getline(in, text); ++lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, line)) << text;
        if (m[3] == "1") ++presented;
        else EXPECT_EQ(std::stod(m[4]), 0) << "a frame not presented has no present: " << text;
    }
    std::filesystem::remove(log);
    EXPECT_GE(lines, 4);
    EXPECT_GE(presented, 1);
}

// A window whose art is made by workers held still, so a frame's pictures stay unmade.
struct HeldArtWindow {
    HeldArtWindow() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::string error;
        opened = sw::openWindow(game.host, false, error);
        EXPECT_TRUE(opened) << error;
        if (!opened) return;
        auto backend = std::make_unique<sw::SdlBackend>(game.host.window->window.sdlRenderer(),
                                                        game.host.options.assets / "art", game.host.log);
        art = backend.get();
        art->pauseArt(true);
        art->holdAtMost(3'600'000);  // held for as long as the test needs
        game.host.render->setBackend(std::move(backend));
    }
    test::HeadlessGame game;
    sw::SdlBackend* art = nullptr;
    bool opened = false;
};

TEST(WindowSession, AFrameIsHeldUnshownWithTheGameStillUntilItsPicturesAreMade) {
    if (test::heldToOneCore()) GTEST_SKIP() << "on one core a frame makes its own pictures: none is held";
    HeldArtWindow w;
    ASSERT_TRUE(w.opened);
    sw::Host& host = w.game.host;
    ASSERT_TRUE(w.game.start("Level 1"));
    host.frame(1.0 / 60);
    ASSERT_TRUE(host.render->holding()) << "the level's pictures are not made";
    const double gameTime = host.engine.time().time;
    sw::SdlEventSystem::postKeyDown("A");  // pressed on a picture not shown: dropped
    for (int i = 0; i < 5; ++i) host.frame(1.0);
    EXPECT_TRUE(host.render->holding());
    EXPECT_EQ(host.render->presentedFrames(), 0);
    EXPECT_EQ(host.engine.time().frameCount, 1) << "no frame logic while held";
    EXPECT_EQ(host.engine.time().time, gameTime) << "nor game time";

    w.art->pauseArt(false);
    w.art->waitForArt();
    for (int i = 0; i < 100 && host.render->holding(); ++i) host.frame(1.0);
    EXPECT_FALSE(host.render->holding());
    EXPECT_EQ(host.render->presentedFrames(), 1) << "the held frame is shown once its pictures are in";
    EXPECT_EQ(host.engine.time().frameCount, 1);
    EXPECT_EQ(w.art->artCounts().waitedFor, 0) << "and no frame waited for one";
    host.frame(1.0 / 60);
    EXPECT_EQ(host.engine.time().frameCount, 2) << "then the scene goes on";
    EXPECT_FALSE(host.input.keyHeld("A"));
}

// Building a scene and drawing it are each a frame's work: the frame that loads keeps the old
// picture, held, and the next one draws the new scene, with the game still between them.
TEST(WindowSession, TheFrameThatLoadsASceneLeavesItsDrawingToTheNext) {
    HeldArtWindow w;
    ASSERT_TRUE(w.opened);
    w.art->pauseArt(false);
    sw::Host& host = w.game.host;
    const auto showNext = [&] {
        const std::int64_t shown = host.render->presentedFrames();
        for (int i = 0; i < 200 && host.render->presentedFrames() == shown; ++i) {
            host.frame(1.0 / 60);
            w.art->waitForArt();
        }
        return host.render->presentedFrames() > shown;
    };
    ASSERT_TRUE(w.game.start("Settings"));
    ASSERT_TRUE(showNext()) << "a scene started between frames is drawn by the first";
    host.engine.scenes().load("Main Menu");
    ASSERT_TRUE(showNext());
    // Back to a scene whose pictures are all made: nothing else holds its first frame.
    const std::int64_t shown = host.render->presentedFrames();
    host.engine.scenes().load("Settings");
    host.frame(1.0 / 60);
    const std::int64_t frames = host.engine.time().frameCount;
    ASSERT_EQ(host.engine.scenes().activeName(), "Settings");
    EXPECT_TRUE(host.render->holding());
    EXPECT_EQ(host.render->presentedFrames(), shown) << "the load's frame draws nothing";
    host.frame(1.0 / 60);
    EXPECT_EQ(host.render->presentedFrames(), shown + 1) << "the next one draws the new scene";
    EXPECT_EQ(host.engine.time().frameCount, frames) << "with no frame logic between them";
}

// A label in the middle of the screen.
sw::DrawList label(const std::string& text) {
    sw::DrawList list;
    sw::DrawCommand& c = list.add();
    c.kind = sw::DrawCommand::Kind::text;
    c.center = {640, 360};
    c.size = {600, 100};
    c.runs.push_back({text});
    return list;
}

// A menu's labels take milliseconds to lay out and render: before a scene's first picture they
// are made a few milliseconds a frame, the frame held meanwhile. Once it is on the screen a new
// text is drawn at once: a held frame would drop a press on what the player sees.
TEST(WindowSession, ANewScenesTextsAreMadeWithinTheirTimeAFrameWhileItsFirstFrameIsHeld) {
    HeldArtWindow w;
    ASSERT_TRUE(w.opened);
    sw::SdlBackend& art = *w.art;
    art.sceneStarted("Menu");
    art.textTimeAFrame(0);
    EXPECT_FALSE(art.present(label("Play")));
    EXPECT_FALSE(art.present(label("Play"))) << "no time for it yet: still held";
    art.textTimeAFrame(1.0);
    EXPECT_TRUE(art.present(label("Play"))) << "made within its time, and drawn";
    art.textTimeAFrame(0);
    EXPECT_TRUE(art.present(label("Levels"))) << "the scene is on the screen: a new text never holds it";
    art.sceneStarted("Settings");
    EXPECT_FALSE(art.present(label("Sound"))) << "the next scene's first frame waits for its texts again";
}

// What the first frame draws to make the driver's shaders is under its clear.
TEST(WindowSession, TheFirstFramesWarmUpLeavesNothingOnTheScreen) {
    HeldArtWindow w;
    ASSERT_TRUE(w.opened);
    sw::DrawList empty;
    empty.clearColor = {1, 0, 0, 1};
    sw::Image image;
    std::string error;
    ASSERT_TRUE(w.art->capture(empty, image, error)) << error;
    for (int i = 0; i < 4 * 3; i += 4)
        EXPECT_EQ(std::vector<std::uint8_t>(image.rgba.begin() + i, image.rgba.begin() + i + 4),
                  (std::vector<std::uint8_t>{255, 0, 0, 255}))
            << "pixel " << i / 4 << " of the top row";
}

// Held past its time, a frame is shown with what is made; the game goes on without holding
// again for the pictures still being made, which show once they are in.
TEST(WindowSession, AFrameHeldPastItsTimeIsShownAndThePicturesFollow) {
    if (test::heldToOneCore()) GTEST_SKIP() << "on one core a frame makes its own pictures: none is held";
    HeldArtWindow w;
    ASSERT_TRUE(w.opened);
    w.art->holdAtMost(0);
    sw::Host& host = w.game.host;
    ASSERT_TRUE(w.game.start("Level 1"));
    host.frame(1.0 / 60);
    ASSERT_TRUE(host.render->holding());
    host.frame(1.0 / 60);
    EXPECT_FALSE(host.render->holding());
    EXPECT_EQ(host.render->presentedFrames(), 1) << "shown without its pictures";
    for (int i = 0; i < 3; ++i) host.frame(1.0 / 60);
    EXPECT_FALSE(host.render->holding()) << "no new hold while they are being made";
    EXPECT_EQ(host.engine.time().frameCount, 4) << "the scene goes on";
    const std::int64_t shown = host.render->presentedFrames();
    EXPECT_GT(shown, 1) << "frames lacking pictures are drawn again, though the same";
    w.art->pauseArt(false);
    w.art->waitForArt();
    for (int i = 0; i < 100 && w.art->incomplete(); ++i) host.frame(1.0 / 60);
    EXPECT_FALSE(w.art->incomplete()) << "the pictures came in and were drawn";
    EXPECT_EQ(w.art->artCounts().waitedFor, 0) << "no frame waited for them";
}

// A window's backend drawing the fixtures' pictures straight from draw lists, its workers
// held still until the test lets them go.
struct FixtureArtWindow {
    FixtureArtWindow() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::string error;
        opened = sw::openWindow(game.host, false, error);
        EXPECT_TRUE(opened) << error;
        if (!opened) return;
        art = std::make_unique<sw::SdlBackend>(game.host.window->window.sdlRenderer(), STEPWISE_FIXTURES_DIR "/render",
                                               game.host.log);
        art->pauseArt(true);
        art->holdAtMost(3'600'000);
    }
    // The picture at each of these sizes, all on the screen.
    static sw::DrawList pictures(const std::vector<float>& sides) {
        static const std::string kFile = "quadrants.svg";
        sw::DrawList list;
        for (float side : sides) {
            sw::DrawCommand& c = list.add();
            c.center = {640, 360};
            c.size = {side, side * 0.6f};
            c.sprite = kFile;
        }
        return list;
    }
    // Frames of `list` until one is shown, the largest bytes in textures between them.
    std::size_t showHeld(const sw::DrawList& list) {
        std::size_t most = art->artCounts().textureBytes;
        for (int i = 0; i < 5000 && !art->present(list); ++i) {
            art->waitingForArt();
            most = std::max(most, art->artCounts().textureBytes);
        }
        return most;
    }
    test::HeadlessGame game;
    std::unique_ptr<sw::SdlBackend> art;
    bool opened = false;
};

// Many pictures a frame needs at once are not all made ahead of the main thread taking them
// in: the pixels made and waiting stay within their share all along.
TEST(WindowSession, PicturesAFrameNeedsWaitInMemoryWithinTheirShare) {
    if (test::heldToOneCore()) GTEST_SKIP() << "on one core a frame makes its own pictures: none is held";
    FixtureArtWindow w;
    ASSERT_TRUE(w.opened);
    // Tiled, each one 2 to 4 MB of pixels: together well over the share.
    const sw::DrawList list = FixtureArtWindow::pictures({1300, 1500, 1700, 1900, 2100, 2300});
    ASSERT_FALSE(w.art->present(list));
    w.art->pauseArt(false);
    int made = -1;
    for (int quiet = 0; quiet < 20;) {  // until the workers stop, no frame taking anything in
        EXPECT_LE(w.art->artCounts().heldBytes, sw::art::kMadeBudget);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int now = w.art->artCounts().rasterised;
        quiet = now == made ? quiet + 1 : 0;
        made = now;
    }
    EXPECT_LE(w.art->artCounts().heldBytes, sw::art::kMadeBudget);
    w.showHeld(list);
    EXPECT_FALSE(w.art->incomplete()) << "every picture came in";
}

// A picture made ahead (off the screen) is not taken in by a new scene's first frames, whose
// time goes to what they show; it comes in once the scene has settled.
TEST(WindowSession, PicturesMadeAheadWaitWhileANewSceneSettles) {
    FixtureArtWindow w;
    ASSERT_TRUE(w.opened);
    w.art->pauseArt(false);
    sw::DrawList list = FixtureArtWindow::pictures({200});
    sw::DrawCommand& ahead = list.add();
    ahead.center = {-600, 360};  // off the screen
    ahead.size = {300, 180};
    ahead.sprite = list.commands().front().sprite;
    w.art->sceneStarted("Menu");
    w.showHeld(list);
    w.art->waitForArt();
    const std::size_t shown = w.art->artCounts().textureBytes;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(w.art->present(list));
    EXPECT_EQ(w.art->artCounts().textureBytes, shown) << "made, and waiting while the scene settles";
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(w.art->present(list));
    EXPECT_GT(w.art->artCounts().textureBytes, shown) << "then taken in";
}

// At a scene change the pictures only the old scene drew make room for the new scene's while
// its first frame is held, rather than stay beside them until it is shown.
TEST(WindowSession, ANewScenesPicturesReplaceTheOldOnesWhileItsFirstFrameIsHeld) {
    FixtureArtWindow w;
    ASSERT_TRUE(w.opened);
    w.art->textureBudget(1);  // nothing kept but what the last frames drew
    w.art->pauseArt(false);
    w.art->sceneStarted("Old");
    const sw::DrawList old = FixtureArtWindow::pictures({300, 500});
    w.showHeld(old);
    ASSERT_GT(w.art->artCounts().textureBytes, 0u);
    w.art->sceneStarted("New");
    const sw::DrawList fresh = FixtureArtWindow::pictures({1400, 1600});
    const std::size_t most = w.showHeld(fresh);
    const std::size_t own = w.art->artCounts().textureBytes;  // the new scene's pictures alone
    EXPECT_LE(most, own);
}

TEST(WindowSession, QuitEndsTheLoopWhileAFrameIsHeld) {
    if (test::heldToOneCore()) GTEST_SKIP() << "on one core a frame makes its own pictures: none is held";
    HeldArtWindow w;
    ASSERT_TRUE(w.opened);
    ASSERT_TRUE(w.game.start("Level 1"));
    w.game.host.frame(1.0 / 60);
    ASSERT_TRUE(w.game.host.render->holding());
    sw::SdlEventSystem::postQuit();
    sw::runWindowLoop(w.game.host, 5);
    EXPECT_TRUE(w.game.host.app.quitRequested());
    EXPECT_EQ(w.game.host.engine.time().frameCount, 1);
    EXPECT_EQ(w.game.host.render->presentedFrames(), 0);
}

TEST(RenderCommandLine, HeadlessScreenshotIsDrawnOffscreenAtFullSize) {
    test::TempDir dir;
    const std::string shot = (dir.path / "shot.png").string();
    // Preferences go into the temporary directory along with the picture, and 2>&1 adds the error
    // stream to the output printed when the run fails.
    const std::string cmd = std::string(STEPWISE_BINARY) + " --headless --scene Start --frames 2 --screenshot " + shot +
                            " --prefs " + (dir.path / "p").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) output += buf;
    // The output is read to its end first, so the child cannot block on a full pipe while this
    // process waits for it to exit.
    const int status = pclose(p);
    // WEXITSTATUS means something only after a normal exit, hence the WIFEXITED test in front of
    // it.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    sw::Image image;
    std::string error;
    ASSERT_TRUE(sw::loadPng(shot, image, error)) << error;
    EXPECT_EQ(image.width, 1920);
    EXPECT_EQ(image.height, 1080);
}

}  // namespace
