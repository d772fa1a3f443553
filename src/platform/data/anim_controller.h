#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "scene/assets.h"
#include "scene/math.h"

namespace sw {

// An animation controller, read from assets/anim/<name>.json:
//
//   {"parameters": [{"name": "IsWalking", "type": "bool", "default": false},   // bool | float | int | trigger
//                   {"name": "end", "type": "trigger"}],
//    "entry": "Idle",                                     // optional; else the first state
//    "states": [
//      {"name": "Idle", "sprites": ["walker_idle.svg"]},
//      {"name": "Walk", "sprites": ["walker_walk1.svg", "walker_walk2.svg"], "fps": 8, "loop": true},
//      {"name": "FadeIn", "fade": {"from": 1, "to": 0}, "duration": 0.5},
//      {"name": "Slide", "move": {"from": [0, 0], "to": [2, 0]}, "duration": 1},
//      {"name": "Pop", "scale": {"to": [1.2, 1.2]}, "duration": 0.2}],
//    "transitions": [
//      {"from": "Idle", "to": "Walk", "when": [{"parameter": "IsWalking", "equals": true}]},
//      {"from": "any", "to": "FadeOut", "when": [{"parameter": "end"}]},
//      {"from": "Pop", "to": "Idle", "exitTime": true}]}
//
// A state shows sprite frames ("fps" default 10, "loop" default true) or runs one motion
// over "duration" seconds: "move" (local position), "scale" (local scale) or "fade" (alpha
// of every fadable component on the object and its children). A motion without "from"
// starts where the object is; [x, y] leaves z alone. A state with neither holds still.
// Conditions: a bool "equals" true/false; a float or int "greater", "less" or "equals" a
// number; a trigger is named alone and is consumed by the transition it fires.
// "exitTime": true waits until the state has played through once.
struct AnimParameter {
    enum class Kind { boolean, real, integer, trigger };
    std::string name;
    Kind kind = Kind::boolean;
    double value = 0;  // the default; bools and triggers are 0 or 1
};

struct AnimCondition {
    enum class Test { equals, greater, less, set };
    int parameter = 0;  // index into the parameters
    Test test = Test::set;
    double value = 0;
};

struct AnimState {
    enum class Kind { still, sprites, move, scale, fade };
    std::string name;
    Kind kind = Kind::still;
    std::vector<Sprite> frames;
    double fps = 10;
    bool loop = true;
    Vec3 from, to;  // fade uses x
    bool hasFrom = false;
    int dimensions = 3;  // 2: z is left alone
    double duration = 0;

    // Seconds to play through once.
    double length() const;
};

struct AnimTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool exitTime = false;
};

struct AnimController {
    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int entry = 0;

    int parameterIndex(const std::string& name) const;  // -1 if none
    int stateIndex(const std::string& name) const;
};

class AssetFiles;

// Reads and checks a controller; every problem found goes to errors ("states[2]: …"). The
// assets, when given, are where sprite frames must exist (in art/).
bool parseController(const std::string& text, AnimController& out, std::vector<std::string>& errors,
                     const AssetFiles* assets = nullptr);
// The controller `name`: the file anim/<name>.json of the assets.
bool loadController(const AssetFiles& assets, const std::string& name, AnimController& out,
                    std::vector<std::string>& errors);

}  // namespace sw
