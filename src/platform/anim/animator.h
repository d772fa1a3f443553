#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/anim_controller.h"
#include "scene/component.h"

namespace sw {

class TypeRegistry;

// The scene field: a controller of assets/anim by name, read and checked when the file loads.
struct AnimatorController {
    std::string name;
    std::shared_ptr<const AnimController> data;
};

// Runs a controller on its object: the parameters the game sets choose the state, and the
// state shows sprite frames on the object's SpriteRenderer or moves, scales or fades it.
// Each frame the state advances, then at most one transition is taken.
class Animator : public Component {
public:
    AnimatorController controller;
    bool unscaledTime = false;  // real frame time: animates while the game's time scale is 0

    // For animators built in code; parameters go back to their defaults.
    void setController(std::shared_ptr<const AnimController> c);

    // An unknown parameter, or one of another kind, logs a warning once and is ignored.
    void setBool(const std::string& name, bool value);
    void setFloat(const std::string& name, float value);
    void setInteger(const std::string& name, int value);
    void setTrigger(const std::string& name);  // stays set until a transition consumes it
    void resetTrigger(const std::string& name);
    bool getBool(const std::string& name) const;
    float getFloat(const std::string& name) const;
    int getInteger(const std::string& name) const;

    const std::string& currentState() const { return stateName_; }  // "" before the first frame
    double stateTime() const { return time_; }

    void awake() override { ensureValues(); }
    void start() override;
    void update() override;

private:
    friend void registerAnimTypes(TypeRegistry&);
    const AnimController* data() const { return controller.data.get(); }
    void ensureValues() const;
    // Index of a parameter of that kind, or -1 after a warning (once per name).
    int param(const std::string& name, AnimParameter::Kind kind) const;
    void set(const std::string& name, AnimParameter::Kind kind, double value);
    void enter(int state);
    void apply();
    bool holds(const AnimTransition& t) const;
    void takeTransition();
    void warnOnce(const std::string& key, const std::string& text) const;

    mutable std::vector<double> values_;
    mutable bool valuesReady_ = false;
    mutable std::set<std::string> warned_;
    int state_ = -1;
    std::string stateName_;
    double time_ = 0;
    int shownFrame_ = -1;
    bool motionDone_ = false;
    Vec3 from_;
};

}  // namespace sw
