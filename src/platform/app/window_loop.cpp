#include "app/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/host.h"
#include "app/url_handler.h"
#include "render/sdl_backend.h"
#ifdef __EMSCRIPTEN__
#include "web/web_loop.h"
#endif

namespace sw {

namespace {
constexpr double kShortestSleep = 0.001;  // SDL sleeps whole milliseconds
// A frame ending less than this share of a beat early came from a vsync a little faster than
// the refresh the display told (or the 60 Hz assumed when it tells none: Xvfb's ticks every
// 16.0 ms). Sleeping the rest would start the two fighting: the present would wait for the
// refresh after next, a little longer each frame. Such a frame is on time.
constexpr double kEarlyOnTime = 0.1;

double nowSeconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

constexpr std::int64_t kControllersAtTheLatest = 60;  // frames

// Finding the game controllers scans the devices for milliseconds and loads a library, so it
// waits until the first frame is on screen and the sound's libraries are in (the loader does
// one library at a time: beside those the main thread would wait), a second at the most.
// What the first frame does not need starts once it is on screen, while the loop waits for the
// second: the sound device (its music, asked for meanwhile, is kept and starts when it is
// there) and the parsing of the scenes and templates, so that a scene change only builds
// objects. A run that ends with its first frame waits for neither: the process's end would
// wait for a library still loading.
void startAfterFirstFrame(Host& host) {
    host.parseAhead();
    if (host.soundDevice) host.soundDevice->startOpening();
}

// With STEPWISE_FRAME_LOG naming a file, each frame of the loop writes one line there: when it
// began (seconds from the first), how long its work took (milliseconds: the game's frame and its
// drawing, to the end), whether it was held for its pictures or presented, how long the present
// took after the drawing (the copy to the screen and the wait for its refresh, which is the
// display's pace, not the frame's cost), and the scene it ended in. Neither the pacing's sleep
// nor the present is work.
class FrameLog {
public:
    FrameLog() {
        const char* path = std::getenv("STEPWISE_FRAME_LOG");
        if (path && *path) file_.reset(std::fopen(path, "w"));
    }
    explicit operator bool() const { return file_ != nullptr; }
    void write(double start, double work, bool held, bool presented, double present, const std::string& scene) {
        if (!started_) first_ = start, started_ = true;
        std::fprintf(file_.get(), "start=%.4f work=%.3f held=%d presented=%d present=%.3f scene=%s\n", start - first_,
                     work * 1000, held ? 1 : 0, presented ? 1 : 0, present * 1000, scene.c_str());
    }

private:
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Close> file_;
    double first_ = 0;
    bool started_ = false;
};

void startControllers(Host& host, std::int64_t frame) {
    const bool soundDone = !host.soundDevice || host.soundDevice->openerDone();
    if (host.window && (soundDone || frame >= kControllersAtTheLatest)) host.window->events.startControllers();
}
}  // namespace

double FrameClock::tick(double now, bool hidden) {
    const double elapsed = started_ && !hidden && !wasHidden_ ? now - last_ : 0;
    started_ = true;
    wasHidden_ = hidden;
    last_ = now;
    return std::max(0.0, elapsed);
}

double FramePacer::sleepAfter(double now) {
    // First frame, a late one (or nearly on time), or a clock that jumped: count from here,
    // without sleeping.
    if (!started_ || now >= next_ - kEarlyOnTime * period_ || next_ - now > period_) {
        started_ = true;
        next_ = now + period_;
        return 0;
    }
    const double sleep = next_ - now;
    next_ += period_;
    return sleep >= kShortestSleep ? sleep : 0;
}

WindowSession::WindowSession(Host& host)
    : window(host.screen), events(host.engine, host.input, host.app, window) {}

bool openWindow(Host& host, bool fullscreen, std::string& error, bool* noDisplay, int width, int height) {
    auto session = std::make_unique<WindowSession>(host);
    if (!session->window.open("Stepwise", width, height, fullscreen, error)) {
        if (noDisplay) *noDisplay = session->window.noDisplay();
        return false;
    }
    host.render->setBackend(
        std::make_unique<SdlBackend>(session->window.sdlRenderer(), host.options.assets / "art", host.log));
    host.engine.provide(session->window);
    host.engine.addSystem(session->events);
    // Only a window hands addresses to the desktop; Application has already refused all but
    // http(s) and mailto.
    host.app.setUrlHandler(
        [](const std::string& url) { return desktopHandlesAddress(url) && SDL_OpenURL(url.c_str()) == 0; });
    host.clipboard.useSystem(true);
    host.desktopBridge->setClipboard([&host](const std::string& text) { host.clipboard.setText(text); });
    host.window = std::move(session);
    return true;
}

void runWindowLoop(Host& host, std::int64_t frames, const std::function<void(std::int64_t)>& shown,
                   double fixedStep) {
#ifdef __EMSCRIPTEN__
    // A page never loops: the browser calls one frame at a time.
    (void)shown, (void)fixedStep;
    return runWebLoop(host, frames);
#endif
    FrameClock clock;
    FramePacer pacer(fixedStep > 0 ? fixedStep : host.window ? host.window->window.refreshPeriod() : 1.0 / 60);
    bool firstShown = false;
    FrameLog log;
    if (log) host.render->finishBeforePresent(true);
    // A frame held for its pictures is not counted: `frames` frames of the game run, and the
    // last of them is shown.
    for (std::int64_t n = 0; (frames < 0 || n < frames || host.render->holding()) && !host.app.quitRequested();) {
        const bool held = host.render->holding();
        const bool hidden = host.window && host.window->events.hidden();
        // Nothing to show: sleep until something happens (a restore, a quit).
        if (hidden) {
            SDL_WaitEventTimeout(nullptr, 100);
            pacer.restart();
        }
        const double start = nowSeconds();
        const std::int64_t presented = host.render->presentedFrames();
        const double elapsed = clock.tick(start, hidden);
        host.frame(fixedStep > 0 ? fixedStep : elapsed);
        if (log) {
            const bool shownNow = host.render->presentedFrames() != presented;
            const double present = shownNow ? host.render->lastPresentSeconds() : 0;
            log.write(start, nowSeconds() - start - present, host.render->holding(), shownNow, present,
                      host.engine.scenes().activeName());
        }
        if (!held) ++n;
        // A held frame is not on screen yet, nor paced: it waits for the pictures it needs itself.
        if (host.render->holding()) continue;
        const bool goesOn = (frames < 0 || n < frames) && !host.app.quitRequested();
        if (!firstShown && goesOn) startAfterFirstFrame(host);
        firstShown = true;
        startControllers(host, n);
        if (shown) shown(n);
        if (!hidden)
            if (const double sleep = pacer.sleepAfter(nowSeconds()); sleep > 0)
                // Rounded up: a wake-up a fraction early leaves the next frame less than SDL can
                // sleep, so it would run at once, two frames a beat.
                SDL_Delay(static_cast<Uint32>(std::ceil(sleep * 1000)));
    }
}

}  // namespace sw
