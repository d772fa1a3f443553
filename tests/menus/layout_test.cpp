/*
 * Opens the scenes of the build list at three screen shapes and looks for controls that leave the
 * screen or cover one another. The UI system supplies the laid-out rectangles, a filter keeps the
 * controls a player could press at that moment, and the rest are compared in pairs. Findings come
 * back as text, so an empty string means no problem and a failure prints the paths concerned.
 * Panels that start hidden are then opened one at a time and checked by themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/pause_menu_handler.h"
#include "scene/scene_object.h"
#include "support/headless.h"
#include "ui/canvas.h"
#include "ui/selectable.h"
#include "ui/ui_system.h"

namespace {

struct Aspect {
    const char* name;
    int width, height;
};
// The height stays at 1080 and only the width changes, from 1440 to 2400.
constexpr Aspect kAspects[] = {{"4:3", 1440, 1080}, {"16:9", 1920, 1080}, {"20:9", 2400, 1080}};

struct Widget {
    std::string path;
    sw::Rect rect;
};

// Rectangles must share more than one unit on both axes to count. With a from 0 to 100 and b
// starting at 99, 99 + 1 < 100 is false and they pass; with b at 98 they overlap.
bool overlap(const sw::Rect& a, const sw::Rect& b) {
    constexpr float kSlack = 1;  // touching edges are fine
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
           b.y + kSlack < a.y + a.height;
}

bool inside(const sw::Rect& r, const sw::Screen& s) {
    constexpr float kSlack = 1;
    return r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= s.width + kSlack && r.y + r.height <= s.height + kSlack;
}

// True only when no part is visible. A control that is partly cut off is therefore kept and
// reported by the inside check.
bool offScreen(const sw::Rect& r, const sw::Screen& s) {
    return r.x + r.width <= 0 || r.y + r.height <= 0 || r.x >= s.width || r.y >= s.height;
}

// The walk starts at the object itself, so an object counts as below itself.
bool below(const sw::SceneObject& o, const sw::SceneObject& root) {
    for (const sw::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->object() == &root) return true;
    return false;
}

bool related(const sw::SceneObject& a, const sw::SceneObject& b) { return below(a, b) || below(b, a); }

// What a player can press: live, interactable, not under a panel, and not slid away off the
// screen (a hidden drawer); `within`, when given, only inside that panel. Each must stay on
// the screen and clear of the others.
std::string problems(sw::Host& host, const sw::SceneObject* within, const sw::Screen& screen) {
    // The list of controls holds pointers into this vector, so it must stay alive and unchanged
    // until the comparison is done.
    const auto nodes = host.ui->layout();
    std::vector<const sw::UiSystem::Node*> controls;
    for (const auto& n : nodes) {
        if (within && !below(*n.object, *within)) continue;
        auto* w = n.object->getComponent<sw::Selectable>();
        if (!w || !w->isActiveAndEnabled() || !w->interactable || offScreen(n.rect, screen)) continue;
        // If something else answers a press at the centre, the control is covered and is left out.
        if (host.ui->hitTest(nodes, n.rect.center()).widget != w) continue;
        controls.push_back(&n);
    }
    std::string found;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto& c = *controls[i];
        if (!inside(c.rect, screen)) found += c.object->path() + " leaves the screen\n";
        // Starting at i + 1 compares each pair once. A control nested in another is exempt, since
        // it lies on its parent.
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (overlap(c.rect, controls[j]->rect) && !related(*c.object, *controls[j]->object))
                found += c.object->path() + " overlaps " + controls[j]->object->path() + "\n";
    }
    return found;
}

class ShippedScreens : public ::testing::TestWithParam<std::string> {};

// Each screen as it opens, then each of its panels opened alone, at each shape of screen.
TEST_P(ShippedScreens, NoControlOverlapsAnotherOrLeavesTheScreen) {
    for (const Aspect& a : kAspects) {
        test::HeadlessGame g;
        // The pause flag is static and outlives a game. HeadlessGame is used directly here,
        // without the reset that MenuGame does, so it is cleared by hand.
        stepwise::PauseMenuHandler::GameIsPaused = false;
        g.host.screen = {a.width, a.height};
        ASSERT_TRUE(g.start(GetParam()));
        g.frames(90);  // past the opening fades and slides
        const sw::Screen& screen = g.host.screen;
        EXPECT_EQ(problems(g.host, nullptr, screen), "") << GetParam() << " at " << a.name;

        // The hidden panels are collected before any is opened, so opening and closing them cannot
        // change the list being walked.
        std::vector<sw::SceneObject*> panels;
        for (const auto& o : g.host.engine.scene().objects())
            if (o->getComponent<sw::Canvas>() && !o->transform().parent())
                for (sw::SceneObject* child : o->transform().children())
                    if (!child->activeSelf()) panels.push_back(child);
        for (sw::SceneObject* panel : panels) {
            panel->setActive(true);
            g.frames(1);
            EXPECT_EQ(problems(g.host, panel, screen), "")
                << GetParam() << " at " << a.name << " with " << panel->path() << " open";
            panel->setActive(false);
            g.frames(1);
        }
    }
    stepwise::PauseMenuHandler::GameIsPaused = false;
}

std::vector<std::string> everyScene() {
    std::vector<std::string> names;
    for (const auto& s : test::shippedScenes()) names.push_back(s.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(BuildList, ShippedScreens, ::testing::ValuesIn(everyScene()), [](const auto& info) {
    std::string n = info.param;
    std::erase(n, ' ');
    return n;
});

}  // namespace
