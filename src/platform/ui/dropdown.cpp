#include "ui/dropdown.h"

#include <algorithm>

#include "ui/binding_field.h"
#include "ui/selectable_fields.h"

namespace sw {

int Dropdown::constrained(int index) const {
    return options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValueWithoutNotify(int index) { value_ = constrained(index); }

void Dropdown::setValue(int index) {
    const int before = value_;
    setValueWithoutNotify(index);
    if (value_ == before) return;
    invokeBindings(onValueChanged.list, OpArg(value_), *this, "onValueChanged");
    const auto listeners = listeners_;
    for (const auto& l : listeners) l(value_);
}

std::vector<Rect> Dropdown::itemRects(const Rect& own, float screenHeight) const {
    const float h = own.height;
    const float needed = h * static_cast<float>(options.size());
    const bool below = own.y - needed >= 0 || own.y >= screenHeight - (own.y + own.height);
    std::vector<Rect> rects;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const float fromTop = h * static_cast<float>(i + 1);
        const float y = below ? own.y - fromTop : own.y + own.height + needed - fromTop;
        rects.push_back({own.x, y, own.width, h});
    }
    return rects;
}

void Dropdown::registerTo(TypeRegistry& types) {
    auto b = registerType<Dropdown>(types, "Dropdown");
    addSelectableFields(b)
        .field("options", &Dropdown::options)
        .field("value", &Dropdown::value_)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .field("fontSize", &Dropdown::fontSize)
        .field("textColor", &Dropdown::textColor)
        .field("itemColor", &Dropdown::itemColor)
        .field("selectedColor", &Dropdown::selectedColor)
        .op("SetValue", &Dropdown::SetValue);
}

}  // namespace sw
