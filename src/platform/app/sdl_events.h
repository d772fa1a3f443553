#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "input/input.h"
#include "scene/system.h"

union SDL_Event;

namespace sw {

class Engine;
class Input;
class Application;
class Window;

// Turns SDL's events into the game's: pointer, touches and keys into Input (pixels from the
// bottom-left), quit into Application::quit, focus into every component's focus call,
// window size into the Screen. It only consumes events; SDL's own state is never polled.
class SdlEventSystem : public System {
public:
    SdlEventSystem(Engine& engine, Input& input, Application& app, Window& window);
    ~SdlEventSystem() override;
    SdlEventSystem(const SdlEventSystem&) = delete;
    SdlEventSystem& operator=(const SdlEventSystem&) = delete;

    void readEvents() override;
    // While a frame is held for its pictures: the window still answers (quit, close, focus,
    // size); presses are dropped, as the player cannot see what they would press, while
    // releases and moves still count so that nothing stays held down.
    void readEventsHeld();
    // For tests: the system's quit request, and a key pressed, queued as SDL would queue them.
    static void postQuit();
    static void postKeyDown(const std::string& key);
    // Finding the game controllers scans the devices for milliseconds, so the window loop
    // does it once the first frame is on screen; those already plugged in then arrive as
    // added events. Once; later calls do nothing.
    void startControllers();
    // Not on screen (minimised, hidden, in the background): the loop's clock stands still.
    bool hidden() const { return hidden_; }

private:
    void handle(const SDL_Event& e);
    void windowEvent(const SDL_Event& e);
    void finger(const SDL_Event& e);
    void controllerButton(int button, bool down);
    void controllerStick(int axis, int value);
    void setFocus(bool focused);
    void flushPrefs();
    void redraw();
    int touchIndex(std::int64_t finger, bool add);

    Engine& engine_;
    Input& input_;
    Application& app_;
    Window& window_;
    bool hidden_ = false;
    bool focused_ = true;
    bool touchIsPointer_ = false;  // on a phone the first finger also moves the pointer
    bool textStarted_ = false;
    bool controllersTried_ = false;
    bool controllersStarted_ = false;
    StickKeys leftStick_;  // the left stick sideways moves like the arrow keys
    std::vector<std::int64_t> fingers_;  // SDL finger ids by touch index; -1 for a free slot
    std::vector<std::int32_t> controllers_;
};

}  // namespace sw
