#pragma once
#include <string>

#include "scene/math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace sw {

struct Screen;

// The game's window: resizable, high-DPI aware, drawn by a vsynced renderer. It keeps the
// Screen at the renderer's size in pixels, which on a high-DPI display is larger than the
// window's size in points. Full screen on a desktop is a borderless window over the whole
// display: the window itself changes size, so every desktop (with or without a window
// manager that honours full-screen requests) shows the whole frame.
class Window {
public:
    explicit Window(Screen& screen) : screen_(screen) {}
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool open(const std::string& title, int width, int height, bool fullscreen, std::string& error);
    // The last open was refused because there is no display to show the window on.
    bool noDisplay() const { return noDisplay_; }

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }
    // Seconds between the display's refreshes (1/60 when it does not say).
    double refreshPeriod() const;

    // After a resize or a move to a display of another density.
    void refreshSize();
    // A point in SDL's window coordinates (points, y down) as pixels from the bottom-left.
    Vec2 toPixels(float x, float y) const;
    // A finger's normalised position (0–1, y down) as pixels from the bottom-left.
    Vec2 normalisedToPixels(float x, float y) const;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    bool noDisplay_ = false;
    Screen& screen_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool fullscreen_ = false;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;  // to go back to
};

}  // namespace sw
