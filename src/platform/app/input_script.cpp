/*
 * Reads, plays and records scripted input, with ScriptStep as the common form between JSON text
 * and the Input service. The parser checks the whole list up front, and
 * InputScriptPlayer::readEvents then plays the steps that are due by the engine's frame count.
 * InputRecorder goes the other way: it listens to Input, stamps each event with a frame and
 * rewrites its file from the full list of steps. Writer and parser must stay in step, since a
 * recording is meant to be read back as a script.
 */
#include "app/input_script.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/log.h"
#include "data/json_limits.h"
#include "prefs/atomic_file.h"
#include "scene/engine.h"

namespace sw {

using nlohmann::json;

namespace {
// Returns false so that a caller can report and leave in one statement. The index counts from 0
// and the message from 1, so index 2 reads "step 3".
bool fail(std::string& error, std::size_t index, const std::string& what) {
    error = "input script step " + std::to_string(index + 1) + ": " + what;
    return false;
}
// Sets p only once both numbers are accepted; a failure leaves it as it was.
bool readXY(const json& j, Vec2& p) {
    if (!j.contains("x") || !j.contains("y")) return false;
    const auto x = boundedNumber(j["x"]), y = boundedNumber(j["y"]);
    if (!x || !y) return false;
    p = {static_cast<float>(*x), static_cast<float>(*y)};
    return true;
}
// An optional flag: false only when it is there and not true or false.
bool readFlag(const json& j, const char* key, bool& out) {
    // A missing key leaves out untouched, so the step's own default stands.
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}
constexpr long long kMaxFrame = 1'000'000'000;
}  // namespace

// Steps are appended as they pass, so when this returns false the ones before the bad step are
// already in the list.
bool parseInputScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    json j;
    if (!parseJsonText(text, j, error)) {
        error = "input script: " + error;
        return false;
    }
    if (!j.is_array()) {
        error = "input script must be a list of steps";
        return false;
    }
    // Frames start at 1, so the first step always passes the order check. Equal frames are allowed
    // and play in list order; the player relies on this order because it looks no further than the
    // next step.
    std::int64_t last = 0;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& s = j[i];
        // The object test comes first because a step may be any JSON value; a step that is not an
        // object gets the same message as one without a frame.
        const auto frame = s.is_object() && s.contains("frame") ? wholeNumber(s["frame"], 1, kMaxFrame) : std::nullopt;
        if (!frame) return fail(error, i, "needs \"frame\": a frame number from 1 to " + std::to_string(kMaxFrame));
        // Two keys mean the frame and one action, so the order of the branches below cannot decide
        // between two actions. A misspelt extra key is refused here too.
        if (s.size() != 2) return fail(error, i, "needs exactly one action beside \"frame\"");
        ScriptStep step;
        step.index = static_cast<int>(i);
        step.frame = *frame;
        if (step.frame < last) return fail(error, i, "frames must not go backwards");
        last = step.frame;
        if (s.contains("pointer")) {
            const json& p = s["pointer"];
            step.kind = ScriptStep::Kind::pointer;
            if (!p.is_object() || !readXY(p, step.position)) return fail(error, i, "\"pointer\" needs \"x\" and \"y\"");
            // With neither flag the step is a plain move.
            if (!readFlag(p, "down", step.down) || !readFlag(p, "up", step.up))
                return fail(error, i, "\"down\" and \"up\" are true or false");
            if (step.down && step.up) return fail(error, i, "\"pointer\" cannot go down and up at once");
        } else if (s.contains("touch")) {
            const json& t = s["touch"];
            step.kind = ScriptStep::Kind::touch;
            if (!t.is_object() || !readXY(t, step.position)) return fail(error, i, "\"touch\" needs \"x\" and \"y\"");
            // A touch without an id is finger 0, which suits scripts that use a single finger.
            const auto id = t.contains("id") ? wholeNumber(t["id"], 0, 1000) : std::optional<long long>(0);
            if (!id) return fail(error, i, "\"touch\" \"id\" is a finger number from 0 to 1000");
            step.touchId = static_cast<int>(*id);
            if (!t.contains("phase") || !t["phase"].is_string() || !parseTouchPhase(t["phase"].get<std::string>(), step.phase))
                return fail(error, i, "\"touch\" needs a \"phase\": began, moved, stationary, ended or canceled");
        } else if (s.contains("key")) {
            const json& k = s["key"];
            step.kind = ScriptStep::Kind::key;
            if (!k.is_object() || !k.contains("name") || !k["name"].is_string()) return fail(error, i, "\"key\" needs a \"name\"");
            step.name = k["name"].get<std::string>();
            // Equal flags mean neither or both were given, and both cases are refused. After this,
            // down alone tells a press from a release.
            if (!readFlag(k, "down", step.down) || !readFlag(k, "up", step.up) || step.down == step.up)
                return fail(error, i, "\"key\" needs \"down\": true or \"up\": true");
        } else if (s.contains("click")) {
            step.kind = ScriptStep::Kind::click;
            if (!s["click"].is_string()) return fail(error, i, "\"click\" names a widget's object path");
            step.name = s["click"].get<std::string>();
        } else if (s.contains("call")) {
            const json& c = s["call"];
            step.kind = ScriptStep::Kind::call;
            if (!c.is_object() || !c.contains("object") || !c.contains("component") || !c.contains("operation") ||
                !c["object"].is_string() || !c["component"].is_string() || !c["operation"].is_string())
                return fail(error, i, "\"call\" needs \"object\", \"component\" and \"operation\"");
            step.name = c["object"].get<std::string>();
            step.component = c["component"].get<std::string>();
            step.operation = c["operation"].get<std::string>();
            // Without this key the argument keeps its default, and stepJson leaves out an empty
            // argument in the same way.
            if (c.contains("argument")) {
                const json& a = c["argument"];
                // The JSON type picks the C++ type: 3 becomes an int and 3.0 a float. Whole
                // numbers must be tested before is_number, which accepts them as well and would
                // turn every int into a float.
                if (a.is_boolean()) step.argument = a.get<bool>();
                else if (a.is_number_integer()) {
                    const auto n = wholeNumber(a, INT_MIN, INT_MAX);
                    if (!n) return fail(error, i, "\"argument\" is a whole number " + rangeText(INT_MIN, INT_MAX));
                    step.argument = static_cast<int>(*n);
                } else if (a.is_number()) {
                    const auto d = boundedNumber(a);
                    if (!d) return fail(error, i, "\"argument\" is a number " + rangeText(-kMaxNumber, kMaxNumber));
                    step.argument = static_cast<float>(*d);
                } else if (a.is_string()) step.argument = a.get<std::string>();
                else return fail(error, i, "\"argument\" must be an int, a float, a bool or a string");
            }
        } else if (s.contains("axis")) {
            const json& a = s["axis"];
            step.kind = ScriptStep::Kind::axis;
            // The limit of 1 applies in both directions, so -1 and 1 pass and 1.5 is refused
            // rather than clamped.
            const auto value = a.is_object() && a.contains("value") ? boundedNumber(a["value"], 1) : std::nullopt;
            if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !value)
                return fail(error, i, "\"axis\" needs \"name\" and a \"value\" from -1 to 1");
            step.name = a["name"].get<std::string>();
            step.value = static_cast<float>(*value);
        } else if (s.contains("button")) {
            const json& b = s["button"];
            step.kind = ScriptStep::Kind::button;
            if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) return fail(error, i, "\"button\" needs a \"name\"");
            step.name = b["name"].get<std::string>();
            if (!readFlag(b, "down", step.down) || !readFlag(b, "up", step.up) || step.down == step.up)
                return fail(error, i, "\"button\" needs \"down\": true or \"up\": true");
        } else if (s.contains("focus")) {
            step.kind = ScriptStep::Kind::focus;
            if (!s["focus"].is_boolean()) return fail(error, i, "\"focus\" is true or false");
            step.focus = s["focus"].get<bool>();
        } else if (s.contains("text")) {
            step.kind = ScriptStep::Kind::text;
            if (!s["text"].is_string() || s["text"].get<std::string>().size() > 256)
                return fail(error, i, "\"text\" is the letters typed, at most 256");
            step.name = s["text"].get<std::string>();
        } else {
            return fail(error, i, "unknown action (pointer, touch, key, click, call, axis, button, focus or text)");
        }
        steps.push_back(std::move(step));
    }
    return true;
}

// Puts the file's name before the parser's own message, as in "walk.json: input script step 3:
// ...".
bool loadInputScript(const std::string& file, std::vector<ScriptStep>& steps, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read input script " + file;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (!parseInputScript(ss.str(), steps, error)) {
        error = file + ": " + error;
        return false;
    }
    return true;
}

InputScriptPlayer::InputScriptPlayer(Engine& engine, Input& input, std::vector<ScriptStep> steps, std::string label)
    : engine_(engine), input_(input), steps_(std::move(steps)), label_(std::move(label)) {}

// Ends the script at its first failure by moving next_ past the last step. The handler is called
// last, when the failure is already stored and logged.
void InputScriptPlayer::fail(const ScriptStep& s, const std::string& what) {
    failure_ = label_ + ": step " + std::to_string(s.index + 1) + ": " + what;
    engine_.log().error(failure_);
    next_ = steps_.size();
    if (onFailure_) onFailure_(failure_);
}

// Finishes the click of an earlier frame before playing new steps, so a click that is due now
// starts with the button up.
void InputScriptPlayer::readEvents() {
    if (clickRelease_) {
        input_.pointerButton(false);
        clickRelease_ = false;
    }
    // Steps due at or before this frame are played, so a script that starts late catches up at
    // once. next_ moves on before play runs; otherwise the increment would undo the jump to the
    // end that fail makes.
    const std::int64_t frame = engine_.time().frameCount;
    while (failure_.empty() && next_ < steps_.size() && steps_[next_].frame <= frame) play(steps_[next_++]);
}

void InputScriptPlayer::play(const ScriptStep& s) {
    switch (s.kind) {
        case ScriptStep::Kind::pointer:
            // The move comes before the button, so the press or release happens at the step's own
            // position.
            input_.pointerMoved(s.position);
            if (s.down) input_.pointerButton(true);
            if (s.up) input_.pointerButton(false);
            break;
        case ScriptStep::Kind::touch: input_.touchEvent(s.touchId, s.position, s.phase); break;
        case ScriptStep::Kind::key: input_.key(s.name, s.down); break;
        case ScriptStep::Kind::axis:
            input_.setVirtualAxis(s.name, s.value);
            // InputRecorder::hear has no case for axis, button or call steps, so this callback is
            // how those three are reported.
            if (onPlayed_) onPlayed_(s);
            break;
        case ScriptStep::Kind::button:
            input_.setVirtualButton(s.name, s.down);
            if (onPlayed_) onPlayed_(s);
            break;
        case ScriptStep::Kind::focus:
            // Without a focus handler the step passes silently and does not count as a failure.
            if (focus_) focus_(s.focus);
            break;
        case ScriptStep::Kind::text: input_.textTyped(s.name); break;
        case ScriptStep::Kind::click: {
            Vec2 centre;
            // The locator fills in the point to press. Having no locator at all fails just like an
            // unknown widget.
            if (!locator_ || !locator_(s.name, centre)) return fail(s, "no widget at '" + s.name + "' to click");
            // Pressed this frame, released the next, through the real hit test.
            input_.pointerMoved(centre);
            input_.pointerButton(true);
            clickRelease_ = true;
            break;
        }
        case ScriptStep::Kind::call: {
            // The text is tried with find first, then as a bare object name.
            SceneObject* obj = engine_.scene().find(s.name);
            if (!obj) obj = engine_.scene().findByName(s.name);
            if (!obj) return fail(s, "no object '" + s.name + "' to call");
            Component* c = obj->componentByType(s.component);
            if (!c) return fail(s, "no component " + s.component + " on '" + s.name + "'");
            std::string error;
            // Reported before the call, so the step is passed on even when the operation fails,
            // and ahead of anything the operation itself sets off.
            if (onPlayed_) onPlayed_(s);
            if (!TypeRegistry::call(*c, s.operation, s.argument, &error)) return fail(s, error);
            break;
        }
    }
}

namespace {
// Writes just the flag that is true, which is the form the parser demands for keys and buttons.
json named(const ScriptStep& s) {
    json j = {{"name", s.name}};
    j[s.down ? "down" : "up"] = true;
    return j;
}

// The reverse of parseInputScript: the result holds the frame and one action, the two keys the
// parser insists on. A new kind of step needs a case here and a branch there.
json stepJson(const ScriptStep& s) {
    json j = {{"frame", s.frame}};
    switch (s.kind) {
        case ScriptStep::Kind::pointer: {
            json p = {{"x", s.position.x}, {"y", s.position.y}};
            if (s.down) p["down"] = true;
            if (s.up) p["up"] = true;
            j["pointer"] = p;
            break;
        }
        case ScriptStep::Kind::touch:
            j["touch"] = {{"id", s.touchId}, {"x", s.position.x}, {"y", s.position.y}, {"phase", toString(s.phase)}};
            break;
        case ScriptStep::Kind::key: j["key"] = named(s); break;
        case ScriptStep::Kind::click: j["click"] = s.name; break;
        case ScriptStep::Kind::call: {
            json c = {{"object", s.name}, {"component", s.component}, {"operation", s.operation}};
            // An int is written without a decimal point and a float with one, so 2.0 comes back as
            // a float and not as an int. The empty alternative writes no key, since the parser
            // would refuse a null argument.
            std::visit(
                [&c](const auto& a) {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>) c["argument"] = a;
                },
                s.argument);
            j["call"] = c;
            break;
        }
        case ScriptStep::Kind::axis: j["axis"] = {{"name", s.name}, {"value", s.value}}; break;
        case ScriptStep::Kind::button: j["button"] = named(s); break;
        case ScriptStep::Kind::focus: j["focus"] = s.focus; break;
        case ScriptStep::Kind::text: j["text"] = s.name; break;
    }
    return j;
}
}  // namespace

// One step a line, so a recording can be read and edited by hand. An empty list still gives a
// valid, empty JSON array.
std::string writeInputScript(const std::vector<ScriptStep>& steps) {
    std::string out = "[";
    for (std::size_t i = 0; i < steps.size(); ++i) out += (i ? ",\n " : "\n ") + stepJson(steps[i]).dump();
    return out + "\n]\n";
}

InputRecorder::InputRecorder(Input& input, const Screen& screen, std::string file, std::function<std::int64_t()> frame)
    : input_(input), screen_(screen), file_(std::move(file)), frame_(std::move(frame)) {
    // The listener captures this, so the recorder must stay at one address while it is attached.
    input_.setListener([this](const InputEvent& e) { hear(e); });
}

// Detaches the listener, which would otherwise call into a destroyed recorder. Input must
// therefore still exist here.
InputRecorder::~InputRecorder() { input_.setListener(nullptr); }

void InputRecorder::hear(const InputEvent& e) {
    ScriptStep s;
    // A default Screen gives the size that recorded positions are scaled to, whatever the window's
    // size. In a window twice as wide as that, x = 300 is stored as 150. The floor of 1 below
    // avoids dividing by zero when a side is 0.
    const Screen headless;
    s.position = {e.position.x * headless.width / std::max(1, screen_.width),
                  e.position.y * headless.height / std::max(1, screen_.height)};
    const bool placed = e.kind == InputEvent::Kind::pointer || e.kind == InputEvent::Kind::touch;
    // Remembers the latest differing size, and only for events that carry a position, as the
    // others do not depend on the screen.
    if (placed && (screen_.width != headless.width || screen_.height != headless.height)) other_ = screen_;
    s.down = e.down;
    s.up = e.up;
    s.name = e.name;
    s.touchId = e.touchId;
    s.phase = e.phase;
    s.focus = e.focus;
    switch (e.kind) {
        case InputEvent::Kind::pointer: s.kind = ScriptStep::Kind::pointer; break;
        case InputEvent::Kind::touch: s.kind = ScriptStep::Kind::touch; break;
        case InputEvent::Kind::key: s.kind = ScriptStep::Kind::key; break;
        case InputEvent::Kind::focus: s.kind = ScriptStep::Kind::focus; break;
        case InputEvent::Kind::text: s.kind = ScriptStep::Kind::text; break;
    }
    add(std::move(s));
}

void InputRecorder::add(ScriptStep step) {
    // An event heard before the first frame is stamped 1, because the parser refuses frame 0.
    step.frame = std::max<std::int64_t>(1, frame_());
    changed_ = true;
    // Within a frame only the pointer's last place counts, and a press where it already is
    // is the same step as the move that brought it there.
    if (step.kind == ScriptStep::Kind::pointer && !steps_.empty()) {
        ScriptStep& last = steps_.back();
        // Only a plain move can be merged into; a step that already presses or releases stays as
        // it is. Moves to (10, 10) and (20, 20) and a press at (20, 20) in one frame become a
        // single press at (20, 20), and a release in that frame gets its own step.
        if (last.kind == ScriptStep::Kind::pointer && last.frame == step.frame && !last.down && !last.up) {
            if (!step.down && !step.up) return void(last.position = step.position);
            // A press at another place falls through and is kept as a separate step, so the
            // earlier move is not lost.
            if (last.position == step.position) {
                last.down = step.down;
                last.up = step.up;
                return;
            }
        }
    }
    steps_.push_back(std::move(step));
}

void InputRecorder::endOfFrame() {
    // The counter runs on idle frames too, so after a quiet spell the first change is written at
    // the end of its own frame instead of 60 frames later.
    if (++framesSinceWrite_ < 60 || !changed_) return;
    std::string error;
    finish(error);  // a failure is tried again a second later, and told at the end
}

// Writes the whole list each time, not just the new steps. The counter restarts even on failure,
// which spaces out the retries, while changed_ is cleared only on success so that endOfFrame tries
// again.
bool InputRecorder::finish(std::string& error) {
    framesSinceWrite_ = 0;
    if (!replaceFile(file_, writeInputScript(steps_), error)) return false;
    changed_ = false;
    return true;
}

}  // namespace sw
