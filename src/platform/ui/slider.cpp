/*
 * Keeps a slider's value inside its range and its parts in step with it. A press or drag becomes a
 * fraction of the track, then a value for setValue(), which constrains it, moves the handle and
 * fill, and notifies if it changed. awake() constrains and places without notifying, since the
 * scene file's "value" key is bound straight to value_.
 */
#include "ui/slider.h"

#include <algorithm>
#include <cmath>

#include "ui/binding_field.h"
#include "ui/layout.h"
#include "ui/selectable_fields.h"
#include "ui/ui_rect.h"

namespace sw {

float Slider::constrained(float v) const {
    // The range may run backwards, so the ends are sorted for std::clamp, which needs the lower
    // one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Rounding can leave a fractional range: in 0.5 to 2.5, 2.5 rounds to 3 and is brought back to
    // 2.
    return wholeNumbers ? std::clamp(std::round(v), std::ceil(lo), std::floor(hi)) : v;
}

void Slider::setValueWithoutNotify(float v) {
    value_ = constrained(v);
    placeParts();
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    if (value_ == before) return;
    invokeBindings(onValueChanged.list, OpArg(value_), *this, "onValueChanged");
    // Copied, so that a listener may add or remove listeners while the loop runs.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l(value_);
}

float Slider::normalizedValue() const {
    // Works for a backward range too: from 10 to 0, the value 7 gives -3 / -10 = 0.3.
    return maxValue == minValue ? 0 : std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::placeParts() {
    const float t = normalizedValue();
    if (SceneObject* h = handle.get())
        if (UIRect* r = h->getComponent<UIRect>()) r->anchorMin.x = r->anchorMax.x = t;
    if (SceneObject* f = fill.get())
        if (UIRect* r = f->getComponent<UIRect>()) r->anchorMax.x = t;
}

void Slider::awake() { setValueWithoutNotify(value_); }

void Slider::dragTo(Vec2 screen) {
    // The handle travels across its parent; without a handle, across the slider itself.
    const SceneObject* h = handle.get();
    const SceneObject& track = h && h->transform().parent() ? h->transform().parent()->object() : object();
    Placement p;
    if (!placementOf(track, screenOf(engine()), p)) return;
    const Rect r = p.screenRect();
    if (r.width <= 0) return;
    const float t = std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f);
    setValue(minValue + t * (maxValue - minValue));
}

void Slider::registerTo(TypeRegistry& types) {
    auto b = registerType<Slider>(types, "Slider");
    addSelectableFields(b)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value_)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("handle", &Slider::handle)
        .field("fill", &Slider::fill)
        .op("SetValue", &Slider::SetValue);
}

}  // namespace sw
