#pragma once
// The scene-file keys every pressable widget shares; for the widgets' .cpp files only.
#include "data/field_traits.h"
#include "ui/selectable.h"

namespace sw {

template <class C>
TypeBuilder<C>& addSelectableFields(TypeBuilder<C>& b) {
    return b.field("interactable", &Selectable::interactable)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .field("autoFocus", &Selectable::autoFocus)
        .op("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace sw
