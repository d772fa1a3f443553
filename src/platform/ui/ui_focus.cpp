// Key and gamepad focus: which button a submit key clicks.
#include <cmath>
#include <limits>

#include "input/input.h"
#include "scene/scene_object.h"
#include "ui/button.h"
#include "ui/ui_system.h"

namespace sw {

namespace {

struct Candidate {
    Button* button;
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

}  // namespace

void UiSystem::handleKeys(Input& input, const std::vector<Node>& nodes) {
    std::vector<Candidate> candidates;
    int current = -1;
    for (const Node& n : nodes) {
        Button* b = n.object->getComponent<Button>();
        if (!n.navigable || !b || !b->isActiveAndEnabled() || !b->interactable) continue;
        if (b == focused_.get()) current = static_cast<int>(candidates.size());
        candidates.push_back({b, n.rect.center()});
    }
    if (current < 0) focused_.reset();
    if (candidates.empty()) return;

    const bool submit = submitted(input);
    const bool tab = input.keyWentDown("Tab");
    const Direction* move = nullptr;
    for (const Direction& d : kDirections)
        if (input.keyWentDown(d.key)) move = &d;
    if (!submit && !tab && !move) return;

    // The first key only shows where focus is: nothing moves or clicks until it is seen.
    if (current < 0) {
        focused_.reset(candidates.front().button);
        return;
    }
    int next = current;
    if (tab) {
        const int n = static_cast<int>(candidates.size());
        const bool back = input.keyHeld("Left Shift") || input.keyHeld("Right Shift");
        next = (current + (back ? n - 1 : 1)) % n;
    } else if (move) {
        const int found = nearestToward(candidates, current, move->towards);
        if (found >= 0) next = found;
    }
    focused_.reset(candidates[next].button);
    if (submit && !tab && !move) candidates[next].button->click();
}

}  // namespace sw
