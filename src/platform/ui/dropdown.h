#pragma once
#include <functional>
#include <string>
#include <vector>

#include "scene/assets.h"
#include "ui/binding.h"
#include "ui/rect.h"
#include "ui/selectable.h"

namespace sw {

class TypeRegistry;

// Shows the chosen option; a click opens the list of options on top of everything, with the
// chosen one over the dropdown itself, and a click on one picks it (a click anywhere else
// closes the list). The list is drawn on its own backdrop, in the dropdown's font.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    IntBindings onValueChanged;  // a binding without an argument gets the new index
    float fontSize = 36;         // reference pixels
    Color textColor{0.13f, 0.13f, 0.13f, 1};
    Color itemColor{1, 1, 1, 1};            // the list's backdrop
    Color selectedColor{0.8f, 0.88f, 1, 1};  // behind the chosen option
    Color selectedTextColor{0.13f, 0.13f, 0.13f, 1};
    Sprite listSprite;  // picture of the backdrop (none: a plain rectangle)
    Sprite itemSprite;  // picture behind the chosen option (none: a plain rectangle)

    int value() const { return value_; }
    // Clamped to the options; listeners hear only a different index.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    void addListener(std::function<void(int)> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    void SetValue(int index) { setValue(index); }

    bool isOpen() const { return open_; }
    void show() { open_ = !options.empty(); }
    void hide() { open_ = false; }

    // The open list's items, top to bottom: the chosen one over the dropdown's rect, the list
    // moved as little as it takes to stay on a screen of that height.
    std::vector<Rect> itemRects(const Rect& own, float screenHeight) const;

    void awake() override { setValueWithoutNotify(value_); }
    void pointerReleased(bool over) override {
        if (over) show();
    }

    static void registerTo(TypeRegistry& types);

private:
    int constrained(int index) const;
    int value_ = 0;
    bool open_ = false;
    std::vector<std::function<void(int)>> listeners_;
};

}  // namespace sw
