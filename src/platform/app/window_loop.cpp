#include "app/window_loop.h"

#include <SDL.h>

#include <algorithm>

#include "app/host.h"
#include "app/url_handler.h"
#include "render/sdl_backend.h"

namespace sw {

namespace {
constexpr double kShortestSleep = 0.001;  // SDL sleeps whole milliseconds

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
    // First frame, a late one, or a clock that jumped: count from here, without sleeping.
    if (!started_ || now >= next_ || next_ - now > period_) {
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

bool openWindow(Host& host, bool fullscreen, std::string& error) {
    auto session = std::make_unique<WindowSession>(host);
    if (!session->window.open("Stepwise", 1280, 720, fullscreen, error)) return false;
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

void runWindowLoop(Host& host, std::int64_t frames) {
    FrameClock clock;
    FramePacer pacer(host.window ? host.window->window.refreshPeriod() : 1.0 / 60);
    bool firstShown = false;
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
        host.frame(clock.tick(nowSeconds(), hidden));
        if (!held) ++n;
        // A held frame is not on screen yet, nor paced: it waits for the pictures it needs itself.
        if (host.render->holding()) continue;
        const bool goesOn = (frames < 0 || n < frames) && !host.app.quitRequested();
        if (!firstShown && goesOn) startAfterFirstFrame(host);
        firstShown = true;
        startControllers(host, n);
        if (!hidden)
            if (const double sleep = pacer.sleepAfter(nowSeconds()); sleep > 0)
                SDL_Delay(static_cast<Uint32>(sleep * 1000));
    }
}

}  // namespace sw
