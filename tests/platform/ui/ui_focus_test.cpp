/*
 * Tests how keys and the gamepad move focus between controls and work the focused one. Each f.key
 * call presses on one frame and releases on the next, and the test then asks the UI which control
 * has focus. The scenes are fixed texts whose positions decide where an arrow key leads, with y
 * growing upwards. Other tests read the draw commands to see how focus looks, or open a pop-up and
 * tap the screen to see where focus goes.
 */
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
    // Must follow the load, as it adds a listener to each button that exists at this moment.
    f.recordClicks();
    EXPECT_EQ(focusedName(f), "none");
    f.key("Return");
    EXPECT_EQ(focusedName(f), "M") << "the first key only shows focus, on the first button";
    EXPECT_TRUE(f.clicks.empty());

    // Each row goes on from where the last one ended. A second Right stays on R, as nothing lies
    // further right. Off is straight above M but not interactable, so Up from M goes to R, which
    // is 30 higher. Tab follows the hierarchy M, L, R, D and wraps round: from R to D, then to M.
    const std::vector<std::pair<const char*, const char*>> moves = {
        {"Right", "R"}, {"Right", "R"}, {"Left", "M"}, {"Left", "L"}, {"Down", "D"}, {"Up", "M"},
        // Nothing lies straight above M: the nearest button higher up at all.
        {"Up", "R"}, {"Up", "R"}, {"Tab", "D"}, {"Tab", "M"}, {"Tab", "L"}, {"Tab", "R"}};
    for (const auto& [key, expected] : moves) {
        f.key(key);
        EXPECT_EQ(focusedName(f), expected) << "after " << key;
    }
    EXPECT_TRUE(f.clicks.empty());
    // Focus is on R and stays there, so the three submit keys that follow each click R once.
    f.key("Right");
    f.key("Return");
    f.key("Space");
    f.key("GamepadA");
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"Canvas/R", "Canvas/R", "Canvas/R"}));
}

TEST(UiFocus, TheFocusedButtonIsDrawnHighlighted) {
    test::UiFixture f;
    f.loadOk(kGrid);
    // Finds M by its place: it has no position, so its centre is that of the 1920 by 1080 screen.
    // Transparent black comes back if no rect is there.
    auto tintOfM = [&] {
        for (const auto& c : f.drawn())
            if (c.kind == DrawCommand::Kind::rect && c.center == Vec2{960, 540}) return c.color;
        return Color{0, 0, 0, 0};
    };
    // Read before the key press, while nothing has focus.
    const Color normal = tintOfM();
    f.key("Tab");
    EXPECT_EQ(tintOfM(), f.button("Canvas/M").highlightedColor);
    EXPECT_EQ(normal, f.button("Canvas/M").normalColor);
}

TEST(UiFocus, FocusLeavesAButtonThatStopsBeingInteractableForTheFirstOne) {
    test::UiFixture f;
    f.loadOk(kGrid);
    f.key("Tab");
    // M has focus at this point. No key follows, only a frame, so the UI itself must see that the
    // button can no longer hold focus.
    f.button("Canvas/M").interactable = false;
    f.frames(1);
    EXPECT_EQ(focusedName(f), "L") << "the first interactable button in hierarchy order, at once";
}

// A HUD with its main action, and a pop-up over the whole screen with its own.
const char* kHudAndPopUp = R"({"name": "s", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "Pause", "position": [-600, 400], "components": [{"type": "UIRect", "size": [100, 100]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Go", "position": [600, 400], "components": [{"type": "UIRect", "size": [100, 100]}, {"type": "Image"},
        {"type": "Button", "autoFocus": true}]},
      {"id": "popUp", "name": "PopUp", "active": false, "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
        "size": [0, 0]}, {"type": "Image"}], "children": [
        {"name": "Restart", "position": [-200, 0], "components": [{"type": "UIRect", "size": [200, 100]}, {"type": "Image"},
          {"type": "Button", "autoFocus": true}]},
        {"name": "Close", "position": [200, 0], "components": [{"type": "UIRect", "size": [200, 100]}, {"type": "Image"},
          {"type": "Button"}]}]}]}]})";

TEST(UiFocus, StartsOnTheMainActionAndStaysInsideAnOpenPopUp) {
    test::UiFixture f;
    f.loadOk(kHudAndPopUp);
    f.recordClicks();
    // Pause comes first in the hierarchy, but Go has autoFocus and wins.
    f.key("Return");
    EXPECT_EQ(focusedName(f), "Go") << "the first key shows the main action";
    EXPECT_TRUE(f.clicks.empty());

    f.scene().find("Canvas/PopUp")->setActive(true);
    f.frames(1);
    EXPECT_EQ(focusedName(f), "Restart") << "the panel's main action takes focus at once";
    // The HUD buttons lie higher up and would be reached if focus could leave the panel. Instead,
    // Tab goes to Close and back to Restart, Up and Left find nothing further and stay, and the
    // last Tab ends on Close, which the Return below then clicks.
    for (const char* key : {"Tab", "Tab", "Up", "Left", "Tab"}) {
        f.key(key);
        EXPECT_TRUE(focusedName(f) == "Restart" || focusedName(f) == "Close") << "after " << key << ": " << focusedName(f);
    }
    f.key("Return");
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"Canvas/PopUp/Close"}));
    f.scene().find("Canvas/PopUp")->setActive(false);
    f.frames(1);
    EXPECT_EQ(focusedName(f), "Go") << "back to the screen's main action";
}

TEST(UiFocus, APressOfThePointerHidesFocusUntilAKeyAgain) {
    test::UiFixture f;
    f.loadOk(kHudAndPopUp);
    f.key("Tab");
    ASSERT_EQ(focusedName(f), "Go");
    // An empty spot: the nearest button, Pause, covers x from 310 to 410 and y from 90 to 190 on
    // the screen. A press hides focus even when it hits no button.
    f.tap({10, 10});
    EXPECT_EQ(focusedName(f), "none");
    f.scene().find("Canvas/PopUp")->setActive(true);
    f.frames(1);
    EXPECT_EQ(focusedName(f), "none") << "a finger user sees no focus appear";
    // This key only brings focus back, on the pop-up's main action; it does not also move it.
    f.key("Down");
    EXPECT_EQ(focusedName(f), "Restart");
}

TEST(UiFocus, TheFocusedControlIsLiftedAndRinged) {
    test::UiFixture f;
    f.loadOk(kGrid);
    // The height limit leaves out thin rects that share M's centre, so that the size found is that
    // of the button.
    auto sizeOfM = [&] {
        for (const auto& c : f.drawn())
            if (c.kind == DrawCommand::Kind::rect && c.center == Vec2{960, 540} && c.size.y > 50) return c.size;
        return Vec2{0, 0};
    };
    // Counted before focus appears, as the ring is measured by the commands it adds.
    const std::size_t plain = f.drawn().size();
    EXPECT_EQ(sizeOfM(), (Vec2{200, 100}));
    f.key("Tab");
    // Focus enlarges the button by 8 percent: 200 becomes 216.
    EXPECT_NEAR(sizeOfM().x, 216, 0.01);
    EXPECT_EQ(f.drawn().size(), plain + 4) << "the four sides of the ring";
}

TEST(UiFocus, ACanvasCanKeepKeysAway) {
    test::UiFixture f;
    // With navigation off for the canvas, keys neither show focus nor click, even though Go could
    // be clicked otherwise.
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
    // The first key only shows focus, here on B, the first control in the hierarchy; moving starts
    // with the next key.
    f.key("Tab");
    EXPECT_EQ(focusedName(f), "B");
    f.key("Down");
    EXPECT_EQ(focusedName(f), "S");
    // Each press changes the value by 0.1, so two take it from 0.5 to 0.7 and the Left below
    // brings it to 0.6. The tolerance is for float rounding.
    f.key("Right");
    f.key("Right");
    EXPECT_EQ(focusedName(f), "S") << "left and right belong to the slider";
    EXPECT_NEAR(slider.value(), 0.7f, 1e-5);
    f.key("Left");
    EXPECT_NEAR(slider.value(), 0.6f, 1e-5);
    f.key("Down");
    EXPECT_EQ(focusedName(f), "D");
    // Three options make 2 the highest index: the first press goes from 1 to 2, the second has no
    // effect.
    f.key("Right");
    f.key("Right");
    EXPECT_EQ(dropdown.value(), 2) << "clamped at the last option";
    f.key("Return");
    EXPECT_TRUE(dropdown.isOpen());
    // On a closed dropdown this would move focus up to S. While the list is open it goes from
    // index 2 to 1 and focus stays on D.
    f.key("Up");
    EXPECT_EQ(dropdown.value(), 1) << "the open list takes up and down";
    EXPECT_EQ(focusedName(f), "D");
    // Again one press more than there are options left: 1 to 2, then no change.
    f.key("Down");
    f.key("Down");
    EXPECT_EQ(dropdown.value(), 2);
    f.key("Return");
    EXPECT_FALSE(dropdown.isOpen());
    // Opens the list once more, so that Escape has something to close.
    f.key("Return");
    f.key("Escape");
    EXPECT_FALSE(dropdown.isOpen()) << "escape closes it too";
}

}  // namespace
