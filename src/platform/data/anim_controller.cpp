/*
 * Turns the JSON text of an animation controller into parameters, states and transitions that
 * refer to each other by index, and collects messages about what is wrong in it. loadController
 * reads the file and calls parseController, which parses the text and lets a Reader walk the
 * document. The Reader takes parameters and states before the entry and the transitions, because
 * these look up names in what was stored earlier. It goes on after most problems, so one run can
 * report many, and `where_` holds the place put before each message.
 */
#include "data/anim_controller.h"

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "data/json_limits.h"
#include "files/asset_files.h"

namespace sw {

namespace fs = std::filesystem;
using nlohmann::json;

// Seconds of one pass: 6 frames at 12 fps give 0.5. The fps test avoids a division by zero, and
// `loop` plays no part.
double AnimState::length() const {
    if (kind == Kind::sprites) return fps > 0 ? frames.size() / fps : 0;
    return kind == Kind::still ? 0 : duration;
}

// Linear search that finds the first of two equal names. Conditions store this index, so
// `parameters` must keep its order once transitions are read.
int AnimController::parameterIndex(const std::string& n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// Test for -1 before storing the result in a transition: there, a `from` of -1 means "any".
int AnimController::stateIndex(const std::string& n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// Reads one controller document, reporting each problem with where it is.
class Reader {
public:
    // Keeps references to `out` and `errors`, so both must outlive the Reader. `assets` may be
    // null, which turns off the checks of picture files.
    Reader(AnimController& out, std::vector<std::string>& errors, const AssetFiles* assets)
        : out_(out), errors_(errors), assets_(assets) {}

    void read(const json& doc) {
        where_.clear();
        if (!doc.is_object()) return error("expected an object { … }");
        checkKeys(doc, {"parameters", "entry", "states", "transitions"});
        if (auto it = doc.find("parameters"); it != doc.end()) list(*it, "parameters", &Reader::parameter);
        auto states = doc.find("states");
        if (states == doc.end() || !states->is_array() || states->empty()) {
            // Reading the parameters left the place of the last one in `where_`, but this message
            // concerns the whole document.
            where_.clear();
            return error("expected \"states\": a list of at least one state");
        }
        list(*states, "states", &Reader::state);
        where_ = "entry";
        if (auto it = doc.find("entry"); it != doc.end()) out_.entry = stateRef(*it, false);
        if (auto it = doc.find("transitions"); it != doc.end()) list(*it, "transitions", &Reader::transition);
    }

private:
    // With `where_` at "states[2] 'walk'" a message reads "states[2] 'walk': unknown key 'speed'".
    void error(const std::string& message) { errors_.push_back((where_.empty() ? "" : where_ + ": ") + message); }

    // A misspelt key would otherwise go unnoticed and its setting be silently missing. Reading
    // continues after the message.
    void checkKeys(const json& j, std::set<std::string> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!allowed.count(it.key())) error("unknown key '" + it.key() + "'");
    }

    // Calls `each` for every object in the list. `where_` is set anew for each entry, so `each`
    // may extend it without restoring it. An entry that is no object is reported and skipped, so
    // positions in the result can then be lower than the indices in the messages.
    void list(const json& j, const std::string& key, void (Reader::*each)(const json&)) {
        where_ = key;
        if (!j.is_array()) return error("expected a list");
        for (std::size_t i = 0; i < j.size(); ++i) {
            where_ = key + "[" + std::to_string(i) + "]";
            if (!j[i].is_object()) {
                error("expected an object { … }");
                continue;
            }
            (this->*each)(j[i]);
        }
    }

    // Also appends the name to `where_`, so later messages about this entry carry it. A missing
    // name returns "" before the lookup in `taken`, so two nameless entries are not called
    // duplicates. Adding the name to `taken` is left to the caller.
    std::string name(const json& j, const std::set<std::string>& taken) {
        auto it = j.find("name");
        if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
            error("expected a \"name\"");
            return {};
        }
        const std::string n = it->get<std::string>();
        where_ += " '" + n + "'";
        if (taken.count(n)) error("the name is used twice");
        return n;
    }

    // The result tells whether the key is present, not whether its value is good. A bad value is
    // reported here, leaves `v` as it was and still gives true, so on false a caller only has to
    // deal with a missing key.
    bool number(const json& j, const char* key, double& v) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (const auto d = boundedNumber(*it)) v = *d;
        else error(std::string("'") + key + "': expected a number " + rangeText(-kMaxNumber, kMaxNumber));
        return true;
    }

    void parameter(const json& j) {
        checkKeys(j, {"name", "type", "default"});
        AnimParameter p;
        p.name = name(j, paramNames_);
        paramNames_.insert(p.name);
        static const std::pair<const char*, AnimParameter::Kind> kinds[] = {{"bool", AnimParameter::Kind::boolean},
                                                                            {"float", AnimParameter::Kind::real},
                                                                            {"int", AnimParameter::Kind::integer},
                                                                            {"trigger", AnimParameter::Kind::trigger}};
        // The null default makes a missing type match none of the names, so it gets the same
        // message as a wrong one.
        const json type = j.value("type", json());
        bool known = false;
        for (auto& [n, k] : kinds)
            if (type == n) p.kind = k, known = true;
        if (!known) error("'type': expected \"bool\", \"float\", \"int\" or \"trigger\"");
        // Without a known type there is nothing to judge the default by, so it is passed over
        // rather than drawing a second message.
        if (auto it = j.find("default"); it != j.end() && known) {
            const json& d = *it;
            if (p.kind == AnimParameter::Kind::trigger)
                error("'default': a trigger has no default");
            else if (p.kind == AnimParameter::Kind::boolean && !d.is_boolean())
                error("'default': expected true or false");
            else if (p.kind == AnimParameter::Kind::integer && !d.is_number_integer())
                error("'default': expected a whole number");
            else if (!d.is_boolean() && !boundedNumber(d))
                error("'default': expected a number " + rangeText(-kMaxNumber, kMaxNumber));
            else
                p.value = d.is_boolean() ? (d.get<bool>() ? 1 : 0) : d.get<double>();
        }
        // Stored even after an error, so that conditions naming this parameter do not add a
        // misleading "no parameter".
        out_.parameters.push_back(p);
    }

    // Reads a point, or for a fade a single number into the first component. A `dims` of 0 leaves
    // the size open and [4, 5] sets it to 2; any other value must match the size of the list. On
    // failure `v` and `dims` stay unchanged and the caller writes the message.
    bool vector(const json& j, int& dims, Vec3& v, bool fade) {
        if (fade) {
            if (!boundedNumber(j)) return false;
            v = {j.get<float>(), 0, 0};
            return true;
        }
        if (!j.is_array() || (j.size() != 2 && j.size() != 3) || (dims && static_cast<int>(j.size()) != dims))
            return false;
        for (const json& e : j)
            if (!boundedNumber(e)) return false;
        dims = static_cast<int>(j.size());
        v = {j[0].get<float>(), j[1].get<float>(), dims == 3 ? j[2].get<float>() : 0.0f};
        return true;
    }

    void motion(const json& j, AnimState& s, const char* key) {
        const bool fade = s.kind == AnimState::Kind::fade;
        const std::string expected = fade ? "a number from 0 to 1" : "[x, y] or [x, y, z]";
        if (!j.is_object()) return error(std::string("'") + key + "': expected {\"from\": …, \"to\": …}");
        checkKeys(j, {"from", "to"});
        int dims = fade ? 1 : 0;
        // "to" comes first because its size binds "from": after a "to" of [1, 2], a "from" of [0,
        // 0, 0] is refused. The test with contains has to precede j["to"], since operator[] on a
        // const json requires the key to exist.
        if (!j.contains("to") || !vector(j["to"], dims, s.to, fade))
            error(std::string("'") + key + ".to': expected " + expected);
        if (j.contains("from")) {
            s.hasFrom = true;
            if (!vector(j["from"], dims, s.from, fade))
                error(std::string("'") + key + ".from': expected " + expected + (fade ? "" : ", as many as in \"to\""));
        }
        s.dimensions = dims;
    }

    void state(const json& j) {
        checkKeys(j, {"name", "sprites", "fps", "loop", "move", "scale", "fade", "duration"});
        AnimState s;
        s.name = name(j, stateNames_);
        if (s.name == "any") error("\"any\" names every state in transitions; a state cannot be called so");
        stateNames_.insert(s.name);
        static const std::pair<const char*, AnimState::Kind> kinds[] = {{"sprites", AnimState::Kind::sprites},
                                                                        {"move", AnimState::Kind::move},
                                                                        {"scale", AnimState::Kind::scale},
                                                                        {"fade", AnimState::Kind::fade}};
        int count = 0;
        // With several of these keys the last in the table wins: "sprites" and "fade" together
        // make a fade, and the count of 2 is reported below. With none of them the state keeps the
        // kind AnimState starts with.
        for (auto& [key, kind] : kinds)
            if (j.contains(key)) s.kind = kind, ++count;
        if (count > 1) error("a state either shows \"sprites\" or runs one of \"move\", \"scale\", \"fade\"");
        if (s.kind == AnimState::Kind::sprites) {
            sprites(j["sprites"], s);
            if (number(j, "fps", s.fps) && !(s.fps > 0)) error("'fps': expected a number above 0");
            if (j.contains("loop")) {
                if (!j["loop"].is_boolean())
                    error("'loop': expected true or false");
                else
                    s.loop = j["loop"].get<bool>();
            }
        } else {
            for (const char* key : {"fps", "loop"})
                if (j.contains(key)) error(std::string("'") + key + "' belongs to a state that shows \"sprites\"");
        }
        if (s.kind == AnimState::Kind::move || s.kind == AnimState::Kind::scale || s.kind == AnimState::Kind::fade) {
            const char* key = s.kind == AnimState::Kind::move    ? "move"
                              : s.kind == AnimState::Kind::scale ? "scale"
                                                                 : "fade";
            motion(j[key], s, key);
            // number() is false only for a missing key, so a duration of the wrong type gets its
            // own message there and not this one too.
            if (!number(j, "duration", s.duration))
                error("'duration': expected the seconds the motion takes");
            else if (s.duration < 0)
                error("'duration': expected 0 or more seconds");
        } else if (j.contains("duration")) {
            error("'duration' belongs to a state that moves, scales or fades");
        }
        // Stored even after errors, so that the entry and the transitions can still find the state
        // by name.
        out_.states.push_back(std::move(s));
    }

    void sprites(const json& j, AnimState& s) {
        if (!j.is_array() || j.empty()) return error("'sprites': expected a list of pictures in assets/art");
        for (const json& e : j) {
            if (!e.is_string() || e.get<std::string>().empty()) {
                error("'sprites': expected a list of pictures in assets/art");
                continue;
            }
            const std::string file = e.get<std::string>();
            // Without assets the names are taken unchecked. Otherwise the form of the name is
            // tested before it is joined to "art/" and looked up.
            if (!assets_) {
            } else if (const std::string problem = AssetFiles::nameProblem(file); !problem.empty()) {
                error("'sprites': a picture is no file of assets/art: " + problem);
            } else if (!assets_->exists("art/" + file)) {
                error("'sprites': no picture '" + file + "' in assets/art");
            }
            // The frame is added even when its picture was reported above; that message already
            // makes parseController return false.
            s.frames.push_back({file});
        }
    }

    // Gives the state's index, or -1 for "any" where the caller allows it; elsewhere "any" is
    // looked up like other names. The 0 at the end only ever comes with a reported error, so it
    // must not be taken for a real reference to the first state.
    int stateRef(const json& j, bool allowAny) {
        if (j.is_string()) {
            const std::string n = j.get<std::string>();
            if (allowAny && n == "any") return -1;
            if (int i = out_.stateIndex(n); i >= 0) return i;
            error("no state '" + n + "'");
        } else {
            error("expected the name of a state");
        }
        return 0;
    }

    void transition(const json& j) {
        checkKeys(j, {"from", "to", "when", "exitTime"});
        AnimTransition t;
        // `where_` is rebuilt from this copy for each part, so messages read like "transitions[1]:
        // 'to': no state 'run'" instead of piling up one part after another.
        const std::string base = where_;
        where_ = base + ": 'from'";
        if (j.contains("from"))
            t.from = stateRef(j["from"], true);
        else
            error("expected the state it leaves, or \"any\"");
        where_ = base + ": 'to'";
        if (j.contains("to"))
            t.to = stateRef(j["to"], false);
        else
            error("expected the state it enters");
        where_ = base;
        if (j.contains("exitTime")) {
            if (!j["exitTime"].is_boolean())
                error("'exitTime': expected true or false");
            else
                t.exitTime = j["exitTime"].get<bool>();
        }
        if (auto it = j.find("when"); it != j.end()) {
            if (!it->is_array())
                error("'when': expected a list of conditions");
            else
                for (std::size_t i = 0; i < it->size(); ++i) {
                    where_ = base + ": when[" + std::to_string(i) + "]";
                    condition((*it)[i], t);
                }
        }
        out_.transitions.push_back(std::move(t));
    }

    // Adds one condition to `t`. Without a known parameter it is reported and left out, because
    // the parameter's kind decides which tests and values fit; later errors are reported but the
    // condition is still stored.
    void condition(const json& j, AnimTransition& t) {
        if (!j.is_object() || !j.contains("parameter") || !j["parameter"].is_string())
            return error("expected {\"parameter\": NAME, …}");
        checkKeys(j, {"parameter", "equals", "greater", "less"});
        const std::string n = j["parameter"].get<std::string>();
        AnimCondition c;
        c.parameter = out_.parameterIndex(n);
        if (c.parameter < 0) return error("no parameter '" + n + "'");
        const AnimParameter::Kind kind = out_.parameters[c.parameter].kind;
        // Counts the tests given: {"greater": 1, "less": 5} in one condition makes 2 and is
        // refused below.
        int tests = 0;
        for (auto [key, test] :
             {std::pair{"equals", AnimCondition::Test::equals}, std::pair{"greater", AnimCondition::Test::greater},
              std::pair{"less", AnimCondition::Test::less}}) {
            if (!j.contains(key)) continue;
            ++tests;
            c.test = test;
            const json& v = j[key];
            // A bool value ends up in `c.value` as 1 or 0, the same form parameter() gives to a
            // bool's default.
            if (kind == AnimParameter::Kind::boolean && (test != AnimCondition::Test::equals || !v.is_boolean()))
                error("a bool is tested with \"equals\": true or false");
            else if ((kind == AnimParameter::Kind::real || kind == AnimParameter::Kind::integer) && !v.is_number())
                error(std::string("'") + key + "': expected a number");
            else if (v.is_boolean() || v.is_number())
                c.value = v.is_boolean() ? (v.get<bool>() ? 1 : 0) : v.get<double>();
        }
        // A trigger has no value to compare, so naming it is the whole test and `set` replaces
        // whatever the loop chose.
        if (kind == AnimParameter::Kind::trigger) {
            if (tests) error("a trigger is named alone: {\"parameter\": \"" + n + "\"}");
            c.test = AnimCondition::Test::set;
        } else if (tests != 1) {
            error("expected one test: " + std::string(kind == AnimParameter::Kind::boolean
                                                          ? "\"equals\""
                                                          : "\"equals\", \"greater\" or \"less\""));
        }
        t.conditions.push_back(c);
    }

    AnimController& out_;
    std::vector<std::string>& errors_;
    const AssetFiles* assets_;
    std::string where_;
    std::set<std::string> paramNames_, stateNames_;
};

}  // namespace

// `errors` may already hold messages from earlier calls; only those added here decide the result.
// `out` is emptied first and can be partly filled when the result is false, so use it only on
// true.
bool parseController(const std::string& text, AnimController& out, std::vector<std::string>& errors,
                     const AssetFiles* assets) {
    const std::size_t before = errors.size();
    out = AnimController{};
    json doc;
    std::string error;
    if (!parseJsonText(text, doc, error)) {
        errors.push_back(error);
        return false;
    }
    Reader(out, errors, assets).read(doc);
    return errors.size() == before;
}

// `name` is given without folder or extension: "door" reads "anim/door.json". If the file cannot
// be read, `out` keeps its former content.
bool loadController(const AssetFiles& assets, const std::string& name, AnimController& out,
                    std::vector<std::string>& errors) {
    std::string text, error;
    if (!assets.read("anim/" + name + ".json", text, error)) {
        errors.push_back("cannot read assets/anim/" + name + ".json (" + error + ")");
        return false;
    }
    const bool ok = parseController(text, out, errors, &assets);
    // Has to follow parseController, which resets `out` and would wipe the name.
    out.name = name;
    return ok;
}

}  // namespace sw
