#pragma once
#include "scene/component.h"
#include "scene/math.h"

namespace sw {

enum class SelectState { normal, highlighted, pressed, disabled };

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// What every pressable widget shares: the interactable flag, the tints of its states
// (applied to the Image on its object), and the pointer events the UI system sends it.
class Selectable : public Component {
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The screen's or the panel's main action: keys start here, and come here when a panel
    // opens over the control they were on.
    bool autoFocus = false;

    Color tint(SelectState state) const;
    void SetInteractable(bool on) { interactable = on; }

    // Sent only while interactable, in screen pixels.
    virtual void pointerPressed(Vec2) {}
    virtual void pointerDragged(Vec2) {}
    // `over`: the pointer was released over this same widget.
    virtual void pointerReleased(bool) {}
};

}  // namespace sw
