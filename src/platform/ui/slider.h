#pragma once
#include <functional>
#include <vector>

#include "scene/ref.h"
#include "scene/scene_object.h"
#include "ui/binding.h"
#include "ui/selectable.h"

namespace sw {

class TypeRegistry;

// A value in a range, set by dragging along the track from left to right. The handle's
// anchors follow the value across its parent, and the fill's right anchor does too.
class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    FloatBindings onValueChanged;  // a binding without an argument gets the new value
    Ref<SceneObject> handle;
    Ref<SceneObject> fill;

    float value() const { return value_; }
    // Clamped to the range (and rounded for whole numbers); listeners hear only a change.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void addListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    void SetValue(float v) { setValue(v); }

    // Moves the handle and the fill to the value.
    void placeParts();

    void awake() override;
    void pointerPressed(Vec2 screen) override { dragTo(screen); }
    void pointerDragged(Vec2 screen) override { dragTo(screen); }

    static void registerTo(TypeRegistry& types);

private:
    float constrained(float v) const;
    void dragTo(Vec2 screen);
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace sw
