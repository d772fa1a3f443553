#pragma once
#include <cstdint>
#include <string>

#include "scene/component.h"

namespace sw {

class Input;
class Scene;
class TypeRegistry;

// An on-screen control for the virtual input layer: while any touch (the mouse counts as
// touch 0 on desktop) rests inside its rectangle it holds a virtual button down, or holds a
// virtual axis at its value. Every touch is tested, so two thumbs work two controls at once;
// of two held controls on one axis the one pressed last wins, and letting it go hands the axis
// back to the other. It sits on a UI element with a UIRect and shrinks a little while held.
class TouchControl : public Component {
public:
    std::string button;  // virtual button held while touched; "" for none
    std::string axis;    // virtual axis set while touched; "" for none
    float axisValue = 0;

    bool held() const { return held_; }
    void onDestroy() override;

    // The UI system calls this in the pointer step, before the frame's every-frame calls, so
    // that no reader misses a press.
    static void pollAll(Scene& scene, Input& input);

    static void registerTo(TypeRegistry& types);

private:
    void poll(Input& input);
    void press(Input& input);
    void release(Input& input);
    bool touched(const Input& input) const;
    bool held_ = false;
    bool releasedNow_ = false;
    std::int64_t pressedAt_ = 0;
};

}  // namespace sw
