/*
 * Drains SDL's event queue and passes what it finds to the input layer, the application, the
 * window and the renderer. The normal and the held read both end in handle(), which hands window,
 * finger and controller events to their own methods. Mouse and finger positions are turned into
 * screen pixels by the window before the input layer gets them. Focus changes go through one
 * method that ignores repeats, and a finger keeps the same small index from touch to lift.
 */
#include "app/sdl_events.h"

#include <SDL.h>

#include <algorithm>

#include "app/window.h"
#include "core/application.h"
#include "core/sdl_subsystems.h"
#include "input/input.h"
#include "prefs/prefs_store.h"
#include "prefs/user_files.h"
#include "render/render_system.h"
#include "scene/engine.h"

namespace sw {

namespace {
// What a key is called in the project's input map.
std::string keyName(SDL_Keycode key) {
    if (key == SDLK_AC_BACK) return "Escape";  // Android's back key
    return SDL_GetKeyName(key);
}
}  // namespace

SdlEventSystem::SdlEventSystem(Engine& engine, Input& input, Application& app, Window& window)
    : engine_(engine), input_(input), app_(app), window_(window) {
#ifdef __ANDROID__
    touchIsPointer_ = true;
    // Fingers already reach the input layer as touches, and finger() moves the pointer with the
    // first one, so that pointer must not count as a touch again.
    input_.setMouseIsTouch(false);
#elif defined(__EMSCRIPTEN__)
    // A page may be on a phone or a desktop: a finger is the pointer as on Android, and a
    // mouse stays touch 0 as on a desktop (SDL's own mouse copies of fingers are dropped above).
    touchIsPointer_ = true;
#endif
}

SdlEventSystem::~SdlEventSystem() {
    // Controllers are closed before their subsystem stops. The lookup by instance id gives null
    // for one that is no longer open, which is then skipped.
    for (std::int32_t id : controllers_)
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(id)) SDL_GameControllerClose(c);
    if (controllersStarted_) stopSdlSubsystem(SDL_INIT_GAMECONTROLLER);
}

void SdlEventSystem::startControllers() {
    // The tried flag is set even when the start fails, so a failure is not retried; the separate
    // started flag lets the destructor stop only what did start.
    if (!controllersTried_) controllersStarted_ = startSdlSubsystem(SDL_INIT_GAMECONTROLLER);
    controllersTried_ = true;
}

void SdlEventSystem::readEvents() {
    // Letters come as text only while a field asks for them (on a phone: its keyboard shows).
    if (input_.textWanted() != textStarted_) {
        textStarted_ = input_.textWanted();
        if (textStarted_) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void SdlEventSystem::readEventsHeld() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A release whose press was dropped still goes through. A finger that came down while held
        // has no index, so its later moves and lift are ignored by finger().
        const bool press = e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN ||
                           e.type == SDL_CONTROLLERBUTTONDOWN;
        if (!press) handle(e);
    }
}

void SdlEventSystem::postQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void SdlEventSystem::postKeyDown(const std::string& key) {
    // The zeroed event leaves the repeat count at 0; handle() would skip the key otherwise.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDL_GetKeyFromName(key.c_str());
    SDL_PushEvent(&e);
}

void SdlEventSystem::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            app_.quit();
            break;
        case SDL_APP_TERMINATING:
            // Saved before quitting is requested, because the system is already ending the process
            // and may leave no time for it later.
            flushPrefs();
            app_.quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // The system may end a backgrounded app without another word.
            flushPrefs();
            hidden_ = true;
            setFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            hidden_ = false;
            setFocus(true);
            break;
        case SDL_WINDOWEVENT:
            windowEvent(e);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            redraw();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Held keys repeat in SDL; dropping the repeats makes one press of the input layer's
            // key and keeps F11 from toggling over and over.
            if (e.key.repeat) break;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) window_.toggleFullscreen();
            input_.key(keyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            // Text still queued after the field stopped asking is dropped, as readEvents() updates
            // this flag before it drains the queue.
            if (textStarted_) input_.textTyped(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger event carries it
            input_.pointerMoved(window_.toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // The position goes first, so that the press or release acts where the button event
            // happened and not at the last motion.
            input_.pointerMoved(window_.toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            input_.pointerButton(e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse event carries it
            finger(e);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // In the added event `which` is a device index, good only for opening; in the removed
            // event it is the instance id. The instance id is therefore what gets stored.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers_.push_back(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)));
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(c);
            std::erase(controllers_, e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            controllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            controllerStick(e.caxis.axis, e.caxis.value);
            break;
        default:
            break;
    }
}

void SdlEventSystem::windowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            // A move to another display can change the pixel density, so the size in pixels is
            // read again there too.
            window_.refreshSize();
            redraw();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            redraw();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            hidden_ = false;
            window_.refreshSize();
            redraw();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setFocus(false);
            break;
        default:
            break;
    }
}

// The window shows nothing of the last frame any more: the next one is drawn even if unchanged.
void SdlEventSystem::redraw() {
    // Without a render system there is nothing to invalidate and the call does nothing.
    if (auto* render = engine_.service<RenderSystem>()) render->invalidate();
}

// Maps SDL's finger id to a small index that stays put while the finger is down. With fingers 7
// and 9 down the list is {7, 9}; when 7 lifts it is {-1, 9}, and a new finger 12 takes index 0
// while 9 keeps index 1. An unknown finger gives -1 unless `add` is set.
int SdlEventSystem::touchIndex(std::int64_t finger, bool add) {
    auto it = std::find(fingers_.begin(), fingers_.end(), finger);
    if (it != fingers_.end()) return static_cast<int>(it - fingers_.begin());
    if (!add) return -1;
    // The lowest free index, as a phone numbers its touches.
    it = std::find(fingers_.begin(), fingers_.end(), -1);
    if (it != fingers_.end()) {
        *it = finger;
        return static_cast<int>(it - fingers_.begin());
    }
    fingers_.push_back(finger);
    return static_cast<int>(fingers_.size()) - 1;
}

void SdlEventSystem::finger(const SDL_Event& e) {
    const SDL_TouchFingerEvent& f = e.tfinger;
    // Only a finger coming down may claim an index; a move or lift of an unknown finger is
    // ignored.
    const int index = touchIndex(f.fingerId, e.type == SDL_FINGERDOWN);
    if (index < 0) return;
    const Vec2 at = window_.normalisedToPixels(f.x, f.y);
    const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::began
                             : e.type == SDL_FINGERUP ? TouchPhase::ended
                                                      : TouchPhase::moved;
    input_.touchEvent(index, at, phase);
    if (touchIsPointer_ && index == 0) {
        input_.pointerMoved(at);
        if (phase != TouchPhase::moved) input_.pointerButton(phase == TouchPhase::began);
    }
    // The slot is marked free, not erased: erasing would shift the indices of fingers still down.
    // It happens last, once the lift has been sent under this index.
    if (phase == TouchPhase::ended) fingers_[index] = -1;
}

void SdlEventSystem::controllerButton(int button, bool down) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            // One press is sent under two names, so an input map can refer to the button by
            // either; the release must send both as well.
            input_.key("JoystickButton0", down);
            input_.key("GamepadA", down);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            input_.key("JoystickButton1", down);
            input_.key("GamepadB", down);
            break;
        // The pad moves like the arrow keys: focus between buttons, the walker.
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: input_.key("Left", down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: input_.key("Right", down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: input_.key("Up", down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: input_.key("Down", down); break;
        case SDL_CONTROLLER_BUTTON_START: input_.key("GamepadStart", down); break;
        default: break;
    }
}

void SdlEventSystem::controllerStick(int axis, int value) {
    // Scales SDL's 16-bit axis value so that 32767 becomes 1; the other axes are ignored.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) leftStick_.move(static_cast<float>(value) / 32767.0f, input_);
}

void SdlEventSystem::setFocus(bool focused) {
    // Going to the background and losing window focus can both report the same change; only the
    // first is passed on. The flag starts true, so an initial gain of focus is not announced.
    if (focused == focused_) return;
    focused_ = focused;
    input_.focusChanged(focused);
    app_.setFocused(focused);
    engine_.scene().broadcastFocus(focused);
}

void SdlEventSystem::flushPrefs() {
    // Preferences are written only if they changed, while the user files are asked to flush each
    // time. Either service may be absent.
    if (PrefsStore* prefs = engine_.service<PrefsStore>(); prefs && prefs->dirty()) prefs->flush();
    if (UserFiles* files = engine_.service<UserFiles>()) files->flush();
}

}  // namespace sw
