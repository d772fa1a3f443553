#include "app/window_loop.h"

#include <SDL.h>

#include <algorithm>

#include "app/host.h"
#include "render/sdl_backend.h"

namespace sw {

namespace {
constexpr double kFallbackFrame = 1.0 / 60;  // when the renderer cannot wait for vsync

double nowSeconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }
}  // namespace

double FrameClock::tick(double now, bool hidden) {
    const double elapsed = started_ && !hidden && !wasHidden_ ? now - last_ : 0;
    started_ = true;
    wasHidden_ = hidden;
    last_ = now;
    return std::max(0.0, elapsed);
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
    // Only a window hands addresses to the desktop; Application has already refused all but http(s).
    host.app.setUrlHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    host.window = std::move(session);
    return true;
}

void runWindowLoop(Host& host, std::int64_t frames) {
    FrameClock clock;
    const bool vsync = host.window && host.window->window.vsync();
    for (std::int64_t n = 0; (frames < 0 || n < frames) && !host.app.quitRequested(); ++n) {
        const bool hidden = host.window && host.window->events.hidden();
        // Nothing to show: sleep until something happens (a restore, a quit).
        if (hidden) SDL_WaitEventTimeout(nullptr, 100);
        const double start = nowSeconds();
        host.frame(clock.tick(start, hidden));
        if (!vsync && !hidden) {
            const double spent = nowSeconds() - start;
            if (spent < kFallbackFrame) SDL_Delay(static_cast<Uint32>((kFallbackFrame - spent) * 1000));
        }
    }
}

}  // namespace sw
