/*
 * Turns touches into virtual buttons and axes, once per pollAll(). Each active control compares
 * the touches with its rectangle and, when the answer changes, presses or releases, which writes
 * its button at once and rescales its object. pollAll() writes the axes only after that loop,
 * because several controls may share one.
 */
#include "ui/touch_control.h"

#include <map>
#include <set>

#include "data/field_traits.h"
#include "input/input.h"
#include "scene/engine.h"
#include "scene/transform.h"
#include "ui/ui_rect.h"

namespace sw {

namespace {
constexpr float kHeldScale = 0.92f;
}

bool TouchControl::touched(const Input& input) const {
    const UIRect* rect = object().getComponent<UIRect>();
    if (!rect) return false;
    // The rectangle as laid out at rest: the press shrink must not let a thumb slip off.
    Rect r = rect->screenRect();
    // While held, a 100-wide rectangle measures 92; dividing by 0.92 restores the 100.
    if (held_) {
        const Vec2 c = r.center();
        r.width /= kHeldScale;
        r.height /= kHeldScale;
        r.x = c.x - r.width / 2;
        r.y = c.y - r.height / 2;
    }
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch t = input.touch(i);
        // Ended and canceled touches do not count, so lifting the finger inside the rectangle
        // releases the control.
        if (t.phase != TouchPhase::ended && t.phase != TouchPhase::canceled && r.contains(t.position)) return true;
    }
    return false;
}

void TouchControl::poll(Input& input) {
    // True for one poll only, the one in which pollAll() reads it.
    releasedNow_ = false;
    const bool now = touched(input);
    if (now && !held_) press(input);
    else if (!now && held_) release(input);
}

void TouchControl::press(Input& input) {
    held_ = true;
    pressedAt_ = engine().time().frameCount;
    if (!button.empty()) input.setVirtualButton(button, true);
    const Vec3 s = transform().localScale();
    transform().setLocalScale({s.x * kHeldScale, s.y * kHeldScale, s.z});
}

void TouchControl::release(Input& input) {
    held_ = false;
    releasedNow_ = true;
    const Vec3 s = transform().localScale();
    transform().setLocalScale({s.x / kHeldScale, s.y / kHeldScale, s.z});
    if (!button.empty()) input.setVirtualButton(button, false);
}

void TouchControl::pollAll(Scene& scene, Input& input) {
    std::map<std::string, const TouchControl*> owner;  // per axis: the held control pressed last
    std::set<std::string> letGo;
    const auto& controls = scene.listOf<TouchControl>();
    // By index: a control's poll may add components, and so grow the list.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        TouchControl* control = controls[i].item;
        if (!control->isActiveAndEnabled()) continue;
        control->poll(input);
        if (control->axis.empty()) continue;
        if (control->held_) {
            const TouchControl*& o = owner[control->axis];
            // A new entry starts as null. With >=, controls pressed in the same frame are settled
            // in favour of the later one in the list.
            if (!o || control->pressedAt_ >= o->pressedAt_) o = control;
        } else if (control->releasedNow_) {
            letGo.insert(control->axis);
        }
    }
    // If -1 was pressed in frame 10 and 1 in frame 12, the axis is 1. When the second is let go,
    // the first is the owner and writes -1, and the loop below does not zero the axis.
    for (const auto& [axis, control] : owner) input.setVirtualAxis(axis, control->axisValue);
    for (const auto& axis : letGo)
        if (!owner.count(axis)) input.setVirtualAxis(axis, 0);
}

void TouchControl::onDestroy() {
    if (!held_) return;
    Input* input = engine().service<Input>();
    if (!input) return;
    if (!button.empty()) input->setVirtualButton(button, false);
    // Cleared only if it still reads this control's value, so a different value set by another
    // control stays.
    if (!axis.empty() && input->virtualAxis(axis) == axisValue) input->setVirtualAxis(axis, 0);
}

void TouchControl::registerTo(TypeRegistry& types) {
    registerType<TouchControl>(types, "TouchControl")
        .field("button", &TouchControl::button)
        .field("axis", &TouchControl::axis)
        .field("axisValue", &TouchControl::axisValue);
}

}  // namespace sw
