/*
 * Turns a stream of pointer, touch, key, text and virtual-control events into state that readers
 * poll during a frame. Event methods update lasting state (held keys, pointer position, virtual
 * values) and record one-frame edges beside it. beginFrame drops the edges, so it has to run
 * before a frame's events are fed in, not after. Named axes and buttons store no state of their
 * own from the keyboard: they are worked out from the held and edge key sets at each read,
 * together with the virtual layer. A stick joins the same path by pressing keys through key().
 */
#include "input/input.h"

#include <algorithm>

#include "data/project.h"

namespace sw {

const char* toString(TouchPhase p) {
    switch (p) {
        case TouchPhase::began: return "began";
        case TouchPhase::moved: return "moved";
        case TouchPhase::stationary: return "stationary";
        case TouchPhase::ended: return "ended";
        case TouchPhase::canceled: return "canceled";
    }
    // Reached only by a value outside the enum.
    return "began";
}

// Matches against toString, so the two directions cannot drift apart; out is left untouched when
// nothing matches.
bool parseTouchPhase(const std::string& s, TouchPhase& out) {
    for (TouchPhase p : {TouchPhase::began, TouchPhase::moved, TouchPhase::stationary, TouchPhase::ended,
                         TouchPhase::canceled})
        if (s == toString(p)) {
            out = p;
            return true;
        }
    return false;
}

void Input::configure(const Project& project) {
    for (const auto& [name, m] : project.axes) axes_[name] = {m.negative, m.positive};
    buttons_ = project.buttons;
}

void Input::beginFrame() {
    pointerDown_ = pointerUp_ = false;
    claimed_ = false;
    typed_.clear();
    down_.clear();
    up_.clear();
    virtualDown_.clear();
    virtualUp_.clear();
    // Ended touches leave; the rest hold still until they move again.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled; });
    // Has to follow the erase: it overwrites the phase by which ended touches are recognised.
    for (Touch& t : touches_) t.phase = TouchPhase::stationary;
}

void Input::suppress() {
    pointerDown_ = pointerUp_ = false;
    claimed_ = true;
    down_.clear();
    up_.clear();
    // With the held set empty, the later release of such a key adds no "went up", because key()
    // reports a release only for a held name.
    held_.clear();
    virtualDown_.clear();
    virtualUp_.clear();
    touches_.clear();
}

void Input::pointerMoved(Vec2 pixels) {
    if (listener_) listener_({.kind = InputEvent::Kind::pointer, .position = pixels});
    pointer_ = pixels;
    // The mouse plays finger 0, and only while pressed: applyTouch would begin a touch for a
    // hovering pointer.
    if (mouseIsTouch_ && pointerHeld_) applyTouch(0, pixels, TouchPhase::moved);
}

void Input::pointerButton(bool down) {
    if (listener_) listener_({.kind = InputEvent::Kind::pointer, .position = pointer_, .down = down, .up = !down});
    if (down && !pointerHeld_) pointerDown_ = true;
    if (!down && pointerHeld_) pointerUp_ = true;
    pointerHeld_ = down;
    // Uses the last position from pointerMoved, so a move to the press point must be fed in before
    // the button.
    if (mouseIsTouch_) applyTouch(0, pointer_, down ? TouchPhase::began : TouchPhase::ended);
}

void Input::focusChanged(bool focused) {
    if (listener_) listener_({.kind = InputEvent::Kind::focus, .focus = focused});
}

void Input::textTyped(const std::string& utf8) {
    typed_ += utf8;
    if (listener_) listener_({.kind = InputEvent::Kind::text, .name = utf8});
}

void Input::touchEvent(int id, Vec2 pixels, TouchPhase phase) {
    if (listener_) listener_({.kind = InputEvent::Kind::touch, .position = pixels, .touchId = id, .phase = phase});
    applyTouch(id, pixels, phase);
}

void Input::applyTouch(int id, Vec2 pixels, TouchPhase phase) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
    // An unknown finger starts as began whatever phase arrives, even moved; an end for one is
    // dropped.
    if (it == touches_.end()) {
        if (phase == TouchPhase::ended || phase == TouchPhase::canceled) return;
        touches_.push_back({id, pixels, TouchPhase::began});
        return;
    }
    it->position = pixels;
    // A touch that began this frame keeps "began" until the frame is over, unless it ends.
    if (it->phase == TouchPhase::began && (phase == TouchPhase::moved || phase == TouchPhase::stationary)) return;
    it->phase = phase;
}

void Input::key(const std::string& name, bool down) {
    if (listener_) listener_({.kind = InputEvent::Kind::key, .down = down, .up = !down, .name = name});
    if (down) {
        // Tested before the insert below, so a repeated down for a held key makes no second edge.
        if (!held_.count(name)) down_.insert(name);
        held_.insert(name);
    } else {
        if (held_.count(name)) up_.insert(name);
        held_.erase(name);
    }
}

void Input::setVirtualAxis(const std::string& name, float value) { virtualAxes_[name] = std::clamp(value, -1.0f, 1.0f); }

void Input::setVirtualButton(const std::string& name, bool down) {
    // Indexing creates a missing entry as false, so releasing a button never pressed gives no
    // edge.
    const bool was = virtualButtons_[name];
    if (down && !was) virtualDown_.insert(name);
    if (!down && was) virtualUp_.insert(name);
    virtualButtons_[name] = down;
}

// Each side counts once however many of its keys are held: two positive keys give 1, one of each
// side gives 0.
float Input::namedAxis(const std::string& name) const {
    float v = 0;
    if (auto it = axes_.find(name); it != axes_.end()) {
        for (const auto& k : it->second.negative)
            if (keyHeld(k)) { v -= 1; break; }
        for (const auto& k : it->second.positive)
            if (keyHeld(k)) { v += 1; break; }
    }
    return v;
}

float Input::virtualAxis(const std::string& name) const {
    auto it = virtualAxes_.find(name);
    return it == virtualAxes_.end() ? 0.0f : it->second;
}

float Input::axis(const std::string& name) const {
    const float v = virtualAxis(name);
    // A virtual control resting at 0 leaves the axis to the keys; any other value replaces theirs
    // rather than adding to it.
    return v != 0 ? v : namedAxis(name);
}

bool Input::button(const std::string& name) const {
    if (auto it = virtualButtons_.find(name); it != virtualButtons_.end() && it->second) return true;
    if (auto it = buttons_.find(name); it != buttons_.end())
        for (const auto& k : it->second)
            if (keyHeld(k)) return true;
    return false;
}

bool Input::namedButtonWentDown(const std::string& name) const {
    if (auto it = buttons_.find(name); it != buttons_.end())
        for (const auto& k : it->second)
            if (keyWentDown(k)) return true;
    return false;
}

bool Input::buttonWentDown(const std::string& name) const {
    return virtualButtonWentDown(name) || namedButtonWentDown(name);
}

bool Input::buttonWentUp(const std::string& name) const {
    if (virtualUp_.count(name)) return true;
    if (auto it = buttons_.find(name); it != buttons_.end())
        for (const auto& k : it->second)
            if (keyWentUp(k)) return true;
    return false;
}

void StickKeys::move(float x, Input& input) {
    auto follow = [&input](bool& held, bool press, bool letGo, const char* key) {
        // Returns unless the state must flip, so key() is called once per change. For the right
        // side, x going 0.6, 0.4, 0.2 presses, holds, then releases.
        if (held ? !letGo : !press) return;
        held = !held;
        input.key(key, held);
    };
    // A jump from -1 to 1 in one call releases Left here before the next line presses Right.
    follow(left_, x < -0.5f, x > -0.3f, "Left");
    follow(right_, x > 0.5f, x < 0.3f, "Right");
}

}  // namespace sw
