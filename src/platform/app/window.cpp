/*
 * Owns the SDL window and its renderer, and keeps the screen size in real pixels. Opening starts
 * the video subsystem, creates both objects and reads the size, which is read again whenever the
 * window changes. The two conversions use that stored size to turn SDL's top-left positions into
 * pixels counted from the bottom-left, so a stale size would misplace pointer and touches.
 */
#include "app/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "core/sdl_subsystems.h"
#include "render/draw_list.h"

namespace sw {

Window::~Window() {
    // Torn down in reverse order of creation; each check lets this follow an open() that failed
    // halfway.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) stopSdlSubsystem(SDL_INIT_VIDEO);
}

bool Window::open(const std::string& title, int width, int height, bool fullscreen, std::string& error) {
    if (!startSdlSubsystem(SDL_INIT_VIDEO)) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
#ifndef __ANDROID__
    // Without a display SDL falls back to a driver that draws nowhere, and the game would
    // seem to hang. A driver named in SDL_VIDEODRIVER is the caller's choice (tests use one).
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // SDL returns null when no driver is current, and a std::string must not be built from null.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((!chosen || !*chosen) && (driver == "offscreen" || driver == "dummy")) {
        noDisplay_ = true;
        error = "no display was found (neither DISPLAY nor WAYLAND_DISPLAY leads to one); "
                "run with --headless to play without a window";
        return false;
    }
#endif
    // A phone holds the game sideways; desktops ignore this.
    setSdlHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __ANDROID__
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;  // a phone has nothing else
#endif
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to drawing on the CPU when no accelerated renderer can be made.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    refreshSize();
    if (fullscreen) setFullscreen(true);
    return true;
}

void Window::setFullscreen(bool on) {
#ifdef __ANDROID__
    (void)on;
#else
    // Fullscreen is a borderless window covering its display. Skipping a repeated call also
    // protects the saved windowed place, which a second switch on would overwrite with the
    // fullscreen one.
    if (!window_ || on == fullscreen_) return;
    if (on) {
        SDL_Rect display;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        SDL_RaiseWindow(window_);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
    fullscreen_ = on;
    // The size events follow; until then the renderer already knows the new size.
    refreshSize();
#endif
}

double Window::refreshPeriod() const {
    SDL_DisplayMode mode;
    const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    // A rate of 0 means SDL does not know it, so 60 Hz is assumed; 144 Hz gives about 0.0069
    // seconds.
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

void Window::refreshSize() {
    int w = 0, h = 0;
    // A failed query or an empty size leaves the last good size in place.
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        screen_.width = w;
        screen_.height = h;
    }
}

Vec2 Window::toPixels(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Window units can be larger than pixels. With an 800×600 window on a 1600×1200 screen both
    // scales are 2, so (100, 50) becomes (200, 1100).
    const float sx = w > 0 ? static_cast<float>(screen_.width) / w : 1;
    const float sy = h > 0 ? static_cast<float>(screen_.height) / h : 1;
    return {x * sx, screen_.height - y * sy};
}

Vec2 Window::normalisedToPixels(float x, float y) const {
    // Finger positions run from 0 to 1 from the top-left: (0.25, 0.25) on 1600×1200 gives (400,
    // 900).
    return {x * screen_.width, (1 - y) * screen_.height};
}

}  // namespace sw
