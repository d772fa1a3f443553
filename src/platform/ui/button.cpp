/*
 * Runs a click through the scene bindings and the code's listeners, and turns the button off when
 * nothing is left for it to call.
 */
#include "ui/button.h"

#include <algorithm>

#include "ui/binding_field.h"
#include "ui/selectable_fields.h"

namespace sw {

void Button::click() {
    invokeBindings(onClick.list, OpArg{}, *this, "onClick");
    // A copy: a listener may add or remove listeners.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l();
}

void Button::update() {
    // Listeners added in code keep the button usable without live bindings. Nothing here turns
    // interactable back on.
    if (!interactable || onClick.list.empty() || !listeners_.empty()) return;
    if (std::none_of(onClick.list.begin(), onClick.list.end(), [](const Binding& b) { return b.target.get(); }))
        interactable = false;
}

void Button::registerTo(TypeRegistry& types) {
    auto b = registerType<Button>(types, "Button");
    addSelectableFields(b).field("onClick", &Button::onClick);
}

}  // namespace sw
