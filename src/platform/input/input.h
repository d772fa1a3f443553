#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "scene/math.h"
#include "scene/system.h"

namespace sw {

struct Project;

enum class TouchPhase { began, moved, stationary, ended, canceled };
const char* toString(TouchPhase p);
bool parseTouchPhase(const std::string& s, TouchPhase& out);

struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::began;
};

// One event the platform fed in, as a recording of the run hears it.
struct InputEvent {
    enum class Kind { pointer, touch, key, focus, text };
    Kind kind = Kind::pointer;
    Vec2 position = {};
    bool down = false, up = false;  // pointer: the button went down / up (neither: a move); key
    int touchId = 0;
    TouchPhase phase = TouchPhase::began;
    std::string name = {};  // key; text: the letters typed
    bool focus = true;
};

// What the player is pressing, as the components read it. The platform layer (window or
// input script) feeds events in; "this frame" flags are cleared at the start of each frame.
class Input : public System {
public:
    void configure(const Project& project);
    void beginFrame();
    void readEvents() override { beginFrame(); }

    // Events.
    void pointerMoved(Vec2 pixels);
    void pointerButton(bool down);
    void touchEvent(int id, Vec2 pixels, TouchPhase phase);
    void key(const std::string& name, bool down);
    void setVirtualAxis(const std::string& name, float value);
    void setVirtualButton(const std::string& name, bool down);
    void setMouseIsTouch(bool on) { mouseIsTouch_ = on; }
    // Letters typed this frame (UTF-8), as the keyboard or the phone's on-screen one gives them.
    void textTyped(const std::string& utf8);
    // The application gained or lost the focus: nothing here reads it, a listener hears it.
    void focusChanged(bool focused);
    // Hears every event fed in from outside (not the touch a mouse makes, nor virtual input,
    // which the game's own on-screen controls set).
    void setListener(std::function<void(const InputEvent&)> listener) { listener_ = std::move(listener); }

    // Pointer, in pixels from the bottom-left.
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerWentDown() const { return pointerDown_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerWentUp() const { return pointerUp_; }
    // The first handler of a press (the UI, before the world) claims it for the frame, so a
    // press on a button never also reaches a collider behind it.
    void claimPointer() { claimed_ = true; }
    bool pointerClaimed() const { return claimed_; }
    // A layer over the whole game (a playing video) takes this frame's input: nothing below
    // it sees a press, a touch or a key until it is gone.
    void suppress();

    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch touch(int index) const { return touches_.at(index); }

    // A name field wants letters: the phone shows its keyboard, and keys are for the field
    // (readers of single keys leave them alone while this is on).
    void wantText(bool on) { textWanted_ = on; }
    bool textWanted() const { return textWanted_; }
    const std::string& typedText() const { return typed_; }

    bool keyHeld(const std::string& name) const { return held_.count(name) > 0; }
    bool keyWentDown(const std::string& name) const { return down_.count(name) > 0; }
    bool keyWentUp(const std::string& name) const { return up_.count(name) > 0; }

    // Named axes and buttons: keys of the project's map, or the virtual layer.
    float axis(const std::string& name) const;
    bool button(const std::string& name) const;
    bool buttonWentDown(const std::string& name) const;
    bool buttonWentUp(const std::string& name) const;

    // Each source alone, for a reader that must not hear the other one.
    float namedAxis(const std::string& name) const;
    bool namedButtonWentDown(const std::string& name) const;
    float virtualAxis(const std::string& name) const;
    bool virtualButtonWentDown(const std::string& name) const { return virtualDown_.count(name) > 0; }

private:
    struct Axis {
        std::vector<std::string> negative, positive;
    };
    std::map<std::string, Axis> axes_;
    std::map<std::string, std::vector<std::string>> buttons_;
    std::map<std::string, float> virtualAxes_;
    std::map<std::string, bool> virtualButtons_;
    std::set<std::string> virtualDown_, virtualUp_;
    std::set<std::string> held_, down_, up_;
    std::vector<Touch> touches_;
    Vec2 pointer_;
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    bool mouseIsTouch_ = true;
    bool claimed_ = false;
    bool textWanted_ = false;
    std::string typed_;
    std::function<void(const InputEvent&)> listener_;
    void applyTouch(int id, Vec2 pixels, TouchPhase phase);
};

// A gamepad stick read sideways as the left and right arrow keys: pressed past half way, let go
// below 0.3, so that a thumb resting near the threshold does not chatter.
class StickKeys {
public:
    void move(float x, Input& input);  // x from −1 (left) to 1 (right)

private:
    bool left_ = false, right_ = false;
};

}  // namespace sw
