/*
 * Turns a widget's select state into one of its four tints, with the normal tint as fallback.
 */
#include "ui/selectable.h"

namespace sw {

Color Selectable::tint(SelectState state) const {
    switch (state) {
        case SelectState::highlighted: return highlightedColor;
        case SelectState::pressed: return pressedColor;
        case SelectState::disabled: return disabledColor;
        case SelectState::normal: break;
    }
    return normalColor;
}

}  // namespace sw
