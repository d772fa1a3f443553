#include <gtest/gtest.h>

#include "ui/dropdown.h"
#include "ui/slider.h"
#include "ui_fixture.h"

using namespace sw;

namespace {

// Three buttons in a row and one below the middle:   L  M  R
//                                                        D
const char* kGrid = R"({"name": "s", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "M", "components": [{"type": "UIRect", "size": [200, 100]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "L", "position": [-400, 0], "components": [{"type": "UIRect", "size": [200, 100]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "R", "position": [400, 30], "components": [{"type": "UIRect", "size": [200, 100]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Off", "position": [0, 300], "components": [{"type": "UIRect", "size": [200, 100]}, {"type": "Image"},
        {"type": "Button", "interactable": false}]},
      {"name": "D", "position": [40, -300], "components": [{"type": "UIRect", "size": [200, 100]}, {"type": "Image"}, {"type": "Button"}]}]}]})";

std::string focusedName(test::UiFixture& f) { return f.ui.focused() ? f.ui.focused()->object().name() : "none"; }

TEST(UiFocus, KeysMoveFocusAndSubmitClicksTheFocusedButton) {
    test::UiFixture f;
    f.loadOk(kGrid);
    f.recordClicks();
    EXPECT_EQ(focusedName(f), "none");
    f.key("Return");
    EXPECT_EQ(focusedName(f), "M") << "the first key only shows focus, on the first button";
    EXPECT_TRUE(f.clicks.empty());

    const std::vector<std::pair<const char*, const char*>> moves = {
        {"Right", "R"}, {"Right", "R"}, {"Left", "M"}, {"Left", "L"}, {"Down", "D"}, {"Up", "M"},
        // Nothing lies straight above M: the nearest button higher up at all.
        {"Up", "R"}, {"Up", "R"}, {"Tab", "D"}, {"Tab", "M"}, {"Tab", "L"}, {"Tab", "R"}};
    for (const auto& [key, expected] : moves) {
        f.key(key);
        EXPECT_EQ(focusedName(f), expected) << "after " << key;
    }
    EXPECT_TRUE(f.clicks.empty());
    f.key("Right");
    f.key("Return");
    f.key("Space");
    f.key("GamepadA");
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"Canvas/R", "Canvas/R", "Canvas/R"}));
}

TEST(UiFocus, TheFocusedButtonIsDrawnHighlighted) {
    test::UiFixture f;
    f.loadOk(kGrid);
    auto tintOfM = [&] {
        for (const auto& c : f.drawn())
            if (c.kind == DrawCommand::Kind::rect && c.center == Vec2{960, 540}) return c.color;
        return Color{0, 0, 0, 0};
    };
    const Color normal = tintOfM();
    f.key("Tab");
    EXPECT_EQ(tintOfM(), f.button("Canvas/M").highlightedColor);
    EXPECT_EQ(normal, f.button("Canvas/M").normalColor);
}

TEST(UiFocus, FocusLeavesAButtonThatStopsBeingInteractable) {
    test::UiFixture f;
    f.loadOk(kGrid);
    f.key("Tab");
    f.button("Canvas/M").interactable = false;
    f.frames(1);
    EXPECT_EQ(focusedName(f), "none");
    f.key("Right");
    EXPECT_EQ(focusedName(f), "L") << "the first interactable button in hierarchy order";
}

TEST(UiFocus, ACanvasCanKeepKeysAway) {
    test::UiFixture f;
    f.loadOk(R"({"name": "s", "objects": [{"name": "Hud", "components": [{"type": "Canvas", "keyboardNavigation": false}],
        "children": [{"name": "Go", "components": [{"type": "UIRect"}, {"type": "Image"}, {"type": "Button"}]}]}]})");
    f.recordClicks();
    f.key("Right");
    f.key("Space");
    EXPECT_EQ(focusedName(f), "none");
    EXPECT_TRUE(f.clicks.empty());
}

}  // namespace

namespace {

// A button above a slider above a dropdown: up and down move between them; left and right
// change the focused slider's or dropdown's value; submit opens the dropdown.
const char* kSettingsColumn = R"({"name": "s", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "B", "position": [0, 200], "components": [{"type": "UIRect", "size": [200, 100]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "S", "components": [{"type": "UIRect", "size": [600, 40]}, {"type": "Image"},
        {"type": "Slider", "value": 0.5}]},
      {"name": "D", "position": [0, -200], "components": [{"type": "UIRect", "size": [300, 80]}, {"type": "Image"},
        {"type": "Dropdown", "options": ["Low", "Medium", "High"], "value": 1}]}]}]})";

TEST(UiFocus, SlidersAndDropdownsAreReachedAndChangedByKeys) {
    test::UiFixture f;
    f.loadOk(kSettingsColumn);
    auto& slider = *f.scene().find("Canvas/S")->getComponent<Slider>();
    auto& dropdown = *f.scene().find("Canvas/D")->getComponent<Dropdown>();
    f.key("Tab");
    EXPECT_EQ(focusedName(f), "B");
    f.key("Down");
    EXPECT_EQ(focusedName(f), "S");
    f.key("Right");
    f.key("Right");
    EXPECT_EQ(focusedName(f), "S") << "left and right belong to the slider";
    EXPECT_NEAR(slider.value(), 0.7f, 1e-5);
    f.key("Left");
    EXPECT_NEAR(slider.value(), 0.6f, 1e-5);
    f.key("Down");
    EXPECT_EQ(focusedName(f), "D");
    f.key("Right");
    f.key("Right");
    EXPECT_EQ(dropdown.value(), 2) << "clamped at the last option";
    f.key("Return");
    EXPECT_TRUE(dropdown.isOpen());
    f.key("Return");
    EXPECT_FALSE(dropdown.isOpen());
}

}  // namespace
