/*
 * Keeps the chosen index within the options, tells bindings and then listeners when it changes,
 * and lays out the open list. Both setters go through constrained, and so does itemRects, since
 * options is public and may shrink after the value was set.
 */
#include "ui/dropdown.h"

#include <algorithm>

#include "ui/binding_field.h"
#include "ui/selectable_fields.h"

namespace sw {

int Dropdown::constrained(int index) const {
    // The empty case comes first because std::clamp needs its upper bound not below the lower, and
    // here it would be -1.
    return options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValueWithoutNotify(int index) { value_ = constrained(index); }

void Dropdown::setValue(int index) {
    const int before = value_;
    setValueWithoutNotify(index);
    // Compared after clamping: with three options and index 2 chosen, setValue(9) ends at 2 again
    // and notifies nobody.
    if (value_ == before) return;
    invokeBindings(onValueChanged.list, OpArg(value_), *this, "onValueChanged");
    // The copy lets a listener add or remove listeners during the loop. value_ is read anew for
    // each call, so if one listener sets another index, those after it get the newer one.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l(value_);
}

// y grows upwards, so item i has its bottom at top - h * (i + 1). For a dropdown at y 100, height
// 50, with option 2 chosen, top is 250 and that item's bottom is 250 - 150 = 100, right over the
// dropdown.
std::vector<Rect> Dropdown::itemRects(const Rect& own, float screenHeight) const {
    const float h = own.height;
    const float needed = h * static_cast<float>(options.size());
    // Opened over the dropdown, the list covers as little of the panel around it as it can.
    float top = own.y + own.height + h * static_cast<float>(constrained(value_));
    top = std::max(top, needed);        // not below the bottom edge
    top = std::min(top, screenHeight);  // nor above the top one, which wins on a tiny screen
    std::vector<Rect> rects;
    for (std::size_t i = 0; i < options.size(); ++i)
        rects.push_back({own.x, top - h * static_cast<float>(i + 1), own.width, h});
    return rects;
}

void Dropdown::registerTo(TypeRegistry& types) {
    auto b = registerType<Dropdown>(types, "Dropdown");
    // The value field is bound to value_ itself, not to a setter, so clamping is left to awake.
    addSelectableFields(b)
        .field("options", &Dropdown::options)
        .field("value", &Dropdown::value_)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .field("fontSize", &Dropdown::fontSize)
        .field("textColor", &Dropdown::textColor)
        .field("itemColor", &Dropdown::itemColor)
        .field("selectedColor", &Dropdown::selectedColor)
        .field("selectedTextColor", &Dropdown::selectedTextColor)
        .field("listSprite", &Dropdown::listSprite)
        .field("itemSprite", &Dropdown::itemSprite)
        .op("SetValue", &Dropdown::SetValue);
}

}  // namespace sw
