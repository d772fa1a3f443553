/*
 * Plays a controller's states on an object. The setters write into values_, which runs parallel to
 * the controller's parameters; update() advances the clock, applies the current state and then
 * looks for a transition whose conditions those values meet. enter() resets the clock and the
 * per-state flags, notes where a motion starts and applies the state at once. state_ is -1 until
 * start() enters the entry state, and update() does nothing before that.
 */
#include "anim/animator.h"

#include <cmath>

#include "core/log.h"
#include "render/fadable.h"
#include "render/sprite_renderer.h"
#include "scene/engine.h"
#include "scene/scene_object.h"

namespace sw {

namespace {
// Frame times are sums of 1/60; without this a 0.5 s motion would end a frame late.
constexpr double kEpsilon = 1e-9;

const char* kindName(AnimParameter::Kind k) {
    switch (k) {
        case AnimParameter::Kind::boolean:
            return "bool";
        case AnimParameter::Kind::real:
            return "float";
        case AnimParameter::Kind::integer:
            return "int";
        case AnimParameter::Kind::trigger:
            return "trigger";
    }
    return "?";
}

// Gathers depth first, an object's own components before its children's, and leaves out components
// that are no longer alive. The pointers are raw, so callers collect afresh for each use instead
// of keeping the list.
void collectFadables(SceneObject& o, std::vector<Fadable*>& out) {
    for (const auto& c : o.components())
        if (c->lifeToken()->alive)
            if (auto* f = dynamic_cast<Fadable*>(c.get())) out.push_back(f);
    for (SceneObject* child : o.transform().children()) collectFadables(*child, out);
}
}  // namespace

void Animator::setController(std::shared_ptr<const AnimController> c) {
    // Braces evaluate from left to right, so the name is copied before the pointer is moved away.
    controller = {c ? c->name : std::string(), std::move(c)};
    valuesReady_ = false;
    state_ = -1;
    stateName_.clear();
    ensureValues();
}

// Const, with mutable members, because the getters may be the first to need the values. Without a
// controller it leaves valuesReady_ false, so a later call tries again.
void Animator::ensureValues() const {
    if (valuesReady_ || !data()) return;
    values_.clear();
    for (const AnimParameter& p : data()->parameters) values_.push_back(p.value);
    valuesReady_ = true;
}

void Animator::warnOnce(const std::string& key, const std::string& text) const {
    if (!warned_.insert(key).second || !object().scene()) return;
    engine().log().warning("Animator on '" + object().path() + "': " + text);
}

int Animator::param(const std::string& name, AnimParameter::Kind kind) const {
    ensureValues();
    const int i = data() ? data()->parameterIndex(name) : -1;
    // The kind has to match as well as the name: setBool on a trigger takes the warning path and
    // changes nothing.
    if (i >= 0 && data()->parameters[i].kind == kind) return i;
    warnOnce("param:" + name,
             std::string("no ") + kindName(kind) + " parameter '" + name + "' in controller '" + controller.name + "'");
    return -1;
}

void Animator::set(const std::string& name, AnimParameter::Kind kind, double value) {
    if (int i = param(name, kind); i >= 0) values_[i] = value;
}

void Animator::setBool(const std::string& n, bool v) { set(n, AnimParameter::Kind::boolean, v ? 1 : 0); }
void Animator::setFloat(const std::string& n, float v) { set(n, AnimParameter::Kind::real, v); }
void Animator::setInteger(const std::string& n, int v) { set(n, AnimParameter::Kind::integer, v); }
void Animator::setTrigger(const std::string& n) { set(n, AnimParameter::Kind::trigger, 1); }
void Animator::resetTrigger(const std::string& n) { set(n, AnimParameter::Kind::trigger, 0); }

bool Animator::getBool(const std::string& n) const {
    const int i = param(n, AnimParameter::Kind::boolean);
    return i >= 0 && values_[i] != 0;
}
float Animator::getFloat(const std::string& n) const {
    const int i = param(n, AnimParameter::Kind::real);
    return i >= 0 ? static_cast<float>(values_[i]) : 0.0f;
}
int Animator::getInteger(const std::string& n) const {
    const int i = param(n, AnimParameter::Kind::integer);
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}

void Animator::start() {
    ensureValues();
    if (!data()) return warnOnce("controller", "no controller");
    enter(data()->entry);
}

void Animator::update() {
    if (!data() || state_ < 0) return;
    const Time& t = engine().time();
    time_ += unscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    apply();
    // Comes after apply(), so a state shows its picture for the current time before it can be
    // left.
    takeTransition();
}

void Animator::enter(int index) {
    state_ = index;
    const AnimState& s = data()->states[index];
    stateName_ = s.name;
    time_ = 0;
    shownFrame_ = -1;
    motionDone_ = false;
    if (!s.hasFrom) {
        if (s.kind == AnimState::Kind::move) from_ = transform().localPosition();
        if (s.kind == AnimState::Kind::scale) from_ = transform().localScale();
        if (s.kind == AnimState::Kind::fade) {
            std::vector<Fadable*> fadables;
            collectFadables(object(), fadables);
            // One start value serves the whole group: the first fadable's alpha, or 1 when there
            // is none. Parts with different alphas therefore all take the first one's value as the
            // fade begins.
            from_ = {fadables.empty() ? 1.0f : fadables.front()->alpha(), 0, 0};
        }
    } else {
        from_ = s.from;
    }
    // Shows the new state in the frame that enters it, at time 0; a motion with no duration is
    // complete right here.
    apply();
}

void Animator::apply() {
    const AnimState& s = data()->states[state_];
    if (s.kind == AnimState::Kind::still) return;
    if (s.kind == AnimState::Kind::sprites) {
        const int n = static_cast<int>(s.frames.size());
        if (n == 0) return;
        // At 10 frames per second, 0.5 s gives step 5. With 4 frames, a looping state shows frame
        // 1 and one that does not loop stays on frame 3.
        const int step = static_cast<int>(std::floor(time_ * s.fps + kEpsilon));
        const int frame = s.loop ? step % n : std::min(step, n - 1);
        if (frame == shownFrame_) return;
        shownFrame_ = frame;
        if (auto* r = object().getComponent<SpriteRenderer>())
            r->sprite = s.frames[frame];
        else
            warnOnce("sprite", "state '" + s.name + "' shows sprites but the object has no SpriteRenderer");
        return;
    }
    // A finished motion lets go, so other code may move the object afterwards.
    if (motionDone_) return;
    // Moving x from 0 to 4 over 0.5 s, 0.125 s gives p = 0.25 and x = 1. The cap at 1 keeps a long
    // frame from overshooting, and a zero duration avoids the division.
    const float p = s.duration > 0 ? static_cast<float>(std::min(1.0, (time_ + kEpsilon) / s.duration)) : 1.0f;
    // Set before the value is written, so the final position is still applied once.
    motionDone_ = p >= 1;
    const Vec3 v = from_ + (s.to - from_) * p;
    if (s.kind == AnimState::Kind::fade) {
        std::vector<Fadable*> fadables;
        collectFadables(object(), fadables);
        for (Fadable* f : fadables) f->setAlpha(v.x);
        return;
    }
    Transform& tr = transform();
    const Vec3 now = s.kind == AnimState::Kind::move ? tr.localPosition() : tr.localScale();
    // A two-dimensional motion keeps the z the object has now, not the one it had on entry.
    const Vec3 out = s.dimensions == 2 ? Vec3{v.x, v.y, now.z} : v;
    if (s.kind == AnimState::Kind::move)
        tr.setLocalPosition(out);
    else
        tr.setLocalScale(out);
}

bool Animator::holds(const AnimTransition& t) const {
    // A transition with exit time waits until the state has run its full length. After that all
    // its conditions must hold; an empty list holds at once.
    if (t.exitTime && time_ + kEpsilon < data()->states[state_].length()) return false;
    for (const AnimCondition& c : t.conditions) {
        const double v = values_[c.parameter];
        switch (c.test) {
            case AnimCondition::Test::set:
                if (v == 0) return false;
                break;
            case AnimCondition::Test::equals:
                if (v != c.value) return false;
                break;
            case AnimCondition::Test::greater:
                if (!(v > c.value)) return false;
                break;
            case AnimCondition::Test::less:
                if (!(v < c.value)) return false;
                break;
        }
    }
    return true;
}

void Animator::takeTransition() {
    for (const AnimTransition& t : data()->transitions) {
        // "any" never re-enters the state it would lead to, else it would restart it each frame.
        if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;
        if (!holds(t)) continue;
        // Triggers are cleared here and not in holds(), so a transition that fails on another
        // condition does not use them up. The first match in list order wins, and the others wait
        // for a later frame.
        for (const AnimCondition& c : t.conditions)
            if (c.test == AnimCondition::Test::set) values_[c.parameter] = 0;
        enter(t.to);
        return;
    }
}

}  // namespace sw
