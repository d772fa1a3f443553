#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/reflection.h"
#include "input/input.h"
#include "scene/math.h"
#include "scene/system.h"

namespace sw {

class Engine;
class Application;

struct ScriptStep {
    enum class Kind { pointer, touch, key, click, call, axis, button, focus };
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
    std::string label_, failure_;
};

}  // namespace sw
