#pragma once
#include <functional>
#include <vector>

#include "ui/binding.h"
#include "ui/selectable.h"

namespace sw {

class TypeRegistry;

// Clicks when a press on it is released over it, or when focused and submitted by key.
class Button : public Selectable {
public:
    ClickBindings onClick;

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    // The scene file's bindings first, then the listeners added in code.
    void click();

    // Once every target of its scene bindings is gone, it can do nothing and shows so.
    void update() override;

    void pointerReleased(bool over) override {
        if (over) click();
    }

    static void registerTo(TypeRegistry& types);

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace sw
