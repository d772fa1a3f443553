#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "app/sdl_events.h"
#include "app/window.h"

namespace sw {

class Host;

// Real seconds between frames. It stands still while the game is hidden, and the first frame
// after a return counts from the return, so a long minimise never arrives as one huge step.
class FrameClock {
public:
    double tick(double nowSeconds, bool hidden);

private:
    double last_ = 0;
    bool started_ = false;
    bool wasHidden_ = false;
};

// Keeps frames at least a display refresh apart, sleeping what a frame leaves over. A present
// that really waits for vsync leaves nothing to sleep; one that does not (a software
// renderer, a display without vsync) would otherwise spin a whole core on an idle screen.
class FramePacer {
public:
    explicit FramePacer(double period) : period_(period) {}
    // Seconds to sleep after a frame that ended at `nowSeconds`.
    double sleepAfter(double nowSeconds);
    // After a pause of the loop (hidden): the next frame starts the count anew.
    void restart() { started_ = false; }

private:
    double period_;
    double next_ = 0;  // when the next frame should end at the earliest
    bool started_ = false;
};

// The window with its event system, while the game runs in one.
struct WindowSession {
    WindowSession(Host& host);
    Window window;
    SdlEventSystem events;
};

// Opens the window "Stepwise" (1280×720 unless told, or full screen) and joins it to the host: the
// Screen follows it, the renderer draws into it, its events feed the input.
bool openWindow(Host& host, bool fullscreen, std::string& error, bool* noDisplay = nullptr, int width = 1280,
                int height = 720);
// Runs frames on the real clock until the game quits, or for `frames` frames if not negative.
// `shown` (benchmarks) is called after each frame shown, with the count of frames run so far.
// `fixedStep` > 0: every frame advances the game by that much, paced to it (a recorded run, so
// that playing the recording headless gives the same run); 0: by the real time elapsed.
void runWindowLoop(Host& host, std::int64_t frames = -1, const std::function<void(std::int64_t)>& shown = {},
                   double fixedStep = 0);

}  // namespace sw
