#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "input/input.h"
#include "render/draw_list.h"
#include "scene/math.h"
#include "scene/reflection.h"
#include "scene/system.h"

namespace sw {

class Engine;
class Application;

struct ScriptStep {
    enum class Kind { pointer, touch, key, click, call, axis, button, focus, text };
    std::int64_t frame = 0;
    int index = 0;                  // place in the script, from 0
    Kind kind = Kind::pointer;
    Vec2 position;
    bool down = false, up = false;  // pointer, key, button
    int touchId = 0;
    TouchPhase phase = TouchPhase::began;
    std::string name;               // key, axis, button, click path, call object path
    std::string component, operation;
    OpArg argument;
    float value = 0;                // axis
    bool focus = true;
};

// Parses a script; false with one clear line in error.
bool parseInputScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);
bool loadInputScript(const std::string& file, std::vector<ScriptStep>& steps, std::string& error);
// The script's text, one step a line, as parseInputScript reads it.
std::string writeInputScript(const std::vector<ScriptStep>& steps);

// Plays a script into the input layer at the start of each frame.
class InputScriptPlayer : public System {
public:
    // Finds a widget's centre in pixels by object path (the UI provides it).
    using WidgetLocator = std::function<bool(const std::string& path, Vec2& centre)>;
    using FocusHandler = std::function<void(bool)>;

    // `label` names the script in the failure line.
    InputScriptPlayer(Engine& engine, Input& input, std::vector<ScriptStep> steps, std::string label = "input script");
    void setWidgetLocator(WidgetLocator l) { locator_ = std::move(l); }
    void setFocusHandler(FocusHandler f) { focus_ = std::move(f); }
    // Called once when a step names a widget, object, component or operation that is not
    // there; the script plays no further step.
    void setFailureHandler(std::function<void(const std::string&)> f) { onFailure_ = std::move(f); }
    // Hears the steps that reach the game past the input layer (calls, virtual input), for a
    // recording of the run; the rest it hears from the input layer itself.
    void setPlayedHandler(std::function<void(const ScriptStep&)> f) { onPlayed_ = std::move(f); }
    void readEvents() override;
    std::int64_t lastFrame() const { return steps_.empty() ? 0 : steps_.back().frame; }
    // "<script>: step N: what was not found", or empty.
    const std::string& failure() const { return failure_; }

private:
    void play(const ScriptStep& s);
    void fail(const ScriptStep& s, const std::string& what);
    Engine& engine_;
    Input& input_;
    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    std::vector<std::string> releaseNextFrame_;
    bool clickRelease_ = false;
    WidgetLocator locator_;
    FocusHandler focus_;
    std::function<void(const std::string&)> onFailure_;
    std::function<void(const ScriptStep&)> onPlayed_;
    std::string label_, failure_;
};

// Writes what the player did as an input script (--record): the input layer's events, and the
// steps a played script sent past it, each at the frame that read it, so that playing the file
// gives the same run. Places are written in the pixels of a headless run's screen (a window of
// another size is scaled to it), where the file is played back. The file is rewritten, whole
// and atomically, once a second while steps come in, and at the end.
class InputRecorder : public System {
public:
    // `frame` tells the frame that reads an event arriving now; `screen` is where it happens.
    InputRecorder(Input& input, const Screen& screen, std::string file, std::function<std::int64_t()> frame);
    ~InputRecorder() override;
    void add(ScriptStep step);
    void endOfFrame() override;
    // False with the reason if the file cannot be written.
    bool finish(std::string& error);
    const std::vector<ScriptStep>& steps() const { return steps_; }
    // The last screen, other than the headless one, that the pointer or a finger acted on
    // (0×0 if none). Places are scaled from it, but turns by dragging count pixels, so they
    // replay larger or smaller than they were made.
    Screen otherScreen() const { return other_; }

private:
    void hear(const InputEvent& e);
    Input& input_;
    const Screen& screen_;
    std::string file_;
    std::function<std::int64_t()> frame_;
    std::vector<ScriptStep> steps_;
    Screen other_{0, 0};
    bool changed_ = false;
    int framesSinceWrite_ = 0;
};

}  // namespace sw
