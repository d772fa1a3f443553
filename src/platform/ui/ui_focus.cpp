// Key and gamepad focus: which widget the keys act on. Buttons click on submit; a focused
// slider or dropdown takes left and right for its own value, and up and down still move on
// (an open dropdown list takes them too). Only what can be seen and pressed takes focus: a
// control covered by a panel cannot, so the keys stay inside an open pop-up.
#include <cmath>
#include <limits>

#include "input/input.h"
#include "scene/scene_object.h"
#include "ui/button.h"
#include "ui/dropdown.h"
#include "ui/layout.h"
#include "ui/slider.h"
#include "ui/ui_system.h"

namespace sw {

namespace {

struct Candidate {
    Selectable* widget;
    Vec2 centre;
};

struct Direction {
    const char* key;
    Vec2 towards;
};
constexpr Direction kDirections[] = {
    {"Up", {0, 1}}, {"Down", {0, -1}}, {"Left", {-1, 0}}, {"Right", {1, 0}},
    {"GamepadUp", {0, 1}}, {"GamepadDown", {0, -1}}, {"GamepadLeft", {-1, 0}}, {"GamepadRight", {1, 0}},
};
constexpr const char* kSubmitKeys[] = {"Return", "Enter", "Keypad Enter", "Space", "GamepadA"};

bool submitted(const Input& input) {
    for (const char* k : kSubmitKeys)
        if (input.keyWentDown(k)) return true;
    return false;
}

bool sideways(Vec2 dir) { return dir.y == 0; }

// Left or right on a focused slider or dropdown changes its value; true if it did.
bool adjust(Selectable& widget, Vec2 dir) {
    if (!sideways(dir)) return false;
    if (auto* slider = dynamic_cast<Slider*>(&widget)) {
        const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10;
        slider->setValue(slider->value() + step * dir.x);
        return true;
    }
    if (auto* dropdown = dynamic_cast<Dropdown*>(&widget)) {
        dropdown->setValue(dropdown->value() + static_cast<int>(dir.x));
        return true;
    }
    return false;
}

void submit(Selectable& widget) {
    if (auto* button = dynamic_cast<Button*>(&widget)) button->click();
    if (auto* dropdown = dynamic_cast<Dropdown*>(&widget)) {
        if (dropdown->isOpen()) dropdown->hide();
        else dropdown->show();
    }
}

// The nearest candidate within 45° of the direction; failing that, the nearest ahead at all.
int nearestToward(const std::vector<Candidate>& all, int from, Vec2 dir) {
    int best = -1, fallback = -1;
    float bestDist = std::numeric_limits<float>::max(), fallbackDist = bestDist;
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        if (i == from) continue;
        const Vec2 d = all[i].centre - all[from].centre;
        const float along = d.x * dir.x + d.y * dir.y;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        if (along <= 0) continue;
        const float dist = d.length();
        if (along >= across && dist < bestDist) best = i, bestDist = dist;
        if (dist < fallbackDist) fallback = i, fallbackDist = dist;
    }
    return best >= 0 ? best : fallback;
}

// The topmost main action, else the first control.
Selectable* defaultOf(const std::vector<Candidate>& all) {
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->widget->autoFocus) return it->widget;
    return all.front().widget;
}

}  // namespace

void UiSystem::handleKeys(Input& input, const std::vector<Node>& nodes) {
    const bool submitKey = submitted(input);
    const bool tab = input.keyWentDown("Tab");
    const Direction* move = nullptr;
    for (const Direction& d : kDirections)
        if (input.keyWentDown(d.key)) move = &d;
    const bool anyKey = submitKey || tab || move;
    if (anyKey) keysInUse_ = true;
    // Until keys are used (a finger, a mouse) nothing shows focus.
    if (!keysInUse_) return;

    const Screen& screen = screenOf(engine_);
    std::vector<Candidate> candidates;
    int current = -1;
    for (const Node& n : nodes) {
        Selectable* w = n.object->getComponent<Selectable>();
        if (!n.navigable || !w || !w->isActiveAndEnabled() || !w->interactable) continue;
        const Vec2 c = n.rect.center();
        if (c.x < 0 || c.y < 0 || c.x > screen.width || c.y > screen.height) continue;  // slid away
        if (hitTest(nodes, c).widget != w) continue;                                     // under a panel
        if (w == focused_.get()) current = static_cast<int>(candidates.size());
        candidates.push_back({w, n.rect.center()});
    }
    if (candidates.empty()) {
        focused_.reset();
        return;
    }
    // No focus yet, or a panel opened over it, or it went away: the main action takes it,
    // and the key that brought it only shows where it is.
    if (current < 0) {
        focused_.reset(defaultOf(candidates));
        return;
    }
    if (!anyKey && !input.keyWentDown("Escape")) return;

    Selectable& widget = *candidates[current].widget;
    if (auto* list = dynamic_cast<Dropdown*>(&widget); list && list->isOpen()) {
        // The open list runs top to bottom: up picks the option before.
        if (move && !sideways(move->towards)) list->setValue(list->value() - static_cast<int>(move->towards.y));
        else if (move) adjust(widget, move->towards);
        else list->hide();
        return;
    }
    if (move && adjust(widget, move->towards)) return;
    int next = current;
    if (tab) {
        const int n = static_cast<int>(candidates.size());
        const bool back = input.keyHeld("Left Shift") || input.keyHeld("Right Shift");
        next = (current + (back ? n - 1 : 1)) % n;
    } else if (move) {
        const int found = nearestToward(candidates, current, move->towards);
        if (found >= 0) next = found;
    }
    focused_.reset(candidates[next].widget);
    if (submitKey && !tab && !move) submit(*candidates[next].widget);
}

}  // namespace sw
