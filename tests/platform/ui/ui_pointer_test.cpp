/*
 * Drives presses, releases, drags and scripted clicks through a headless UI, and checks which
 * button hears a click and whether the world behind the UI sees the press. Scenes are JSON text
 * put together by the small string helpers and loaded into a fresh UiFixture for each test. Click
 * recording has to start after loading, because it attaches listeners to the objects that exist at
 * that moment. Input is only queued until the next frame runs, so its effect can be checked after
 * that frame and not before.
 */
#include <gtest/gtest.h>

#include "app/input_script.h"
#include "ui/slider.h"
#include "ui_fixture.h"

using namespace sw;

namespace {

// A 200×200 element at the screen's centre, or where asked.
std::string element(const std::string& name, const std::string& components, const std::string& extra = "") {
    // Both optional parts are pasted in as raw JSON, so each must begin with its own comma. The
    // components text continues the list after UIRect, while the extra text adds fields to the
    // object itself, such as position or active.
    return R"({"name": ")" + name + R"(")" + extra + R"(, "components": [{"type": "UIRect", "size": [200, 200]})" +
           components + "]}";
}
const std::string kButton = R"(, {"type": "Image"}, {"type": "Button"})";
const std::string kPanel = R"(, {"type": "Image"})";

// Children are passed as one string with the commas already between them; an empty string gives a
// canvas without children. The sort order matters only where a scene has more than one canvas.
std::string canvas(const std::string& name, const std::string& children, int sortOrder = 0) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Canvas", "sortOrder": )" + std::to_string(sortOrder) +
           R"(}], "children": [)" + children + "]}";
}
std::string scene(const std::string& roots) { return R"({"name": "s", "objects": [)" + roots + "]}"; }

// One row of the hit table: a scene, a single tap, and what both sides of the UI should notice.
struct HitCase {
    const char* what;
    std::string scene;
    Vec2 at;
    // Paths of the buttons clicked, in order. Empty means that no button may react, which is not
    // the same as the press reaching the world.
    std::vector<std::string> clicked;
    // True when the UI keeps the press for itself. A plain panel has no click to report and still
    // claims, so this is checked apart from the clicks.
    bool claimed;
};

class UiHitTest : public ::testing::TestWithParam<HitCase> {};

// A fresh fixture for each row matters because the probe's flag is set on an unclaimed press and
// is not reset afterwards.
TEST_P(UiHitTest, TheTopmostElementUnderThePointerTakesThePress) {
    const HitCase& c = GetParam();
    test::UiFixture f;
    f.loadOk(c.scene);
    f.recordClicks();
    f.tap(c.at);
    EXPECT_EQ(f.clicks, c.clicked) << c.what;
    // The probe is added after the UI, so by its pointer step the UI has had its chance to claim
    // the press.
    EXPECT_EQ(f.world.sawUnclaimedPress, !c.claimed) << c.what << ": the world behind saw the press";
}

const Vec2 kCentre{960, 540};

// Most rows put two 200 by 200 elements on the same spot and tap the centre, so only order, state
// or flags can decide between them. The row beside the child taps x 1110: the child spans 860 to
// 1060 and the parent 760 to 1160, so only the parent is under the pointer. The sort order row
// lists the higher canvas first, so that creation order alone would give the wrong answer.
INSTANTIATE_TEST_SUITE_P(
    UiOrder, UiHitTest,
    ::testing::Values(
        HitCase{"a later sibling draws on top", scene(canvas("Canvas", element("A", kButton) + "," + element("B", kButton))),
                kCentre, {"Canvas/B"}, true},
        HitCase{"a child draws over its parent",
                scene(canvas("Canvas", R"({"name": "P", "components": [{"type": "UIRect", "size": [400, 400]}, {"type": "Image"},
                  {"type": "Button"}], "children": [)" + element("C", kButton) + "]}")),
                kCentre, {"Canvas/P/C"}, true},
        HitCase{"the parent outside its child",
                scene(canvas("Canvas", R"({"name": "P", "components": [{"type": "UIRect", "size": [400, 400]}, {"type": "Image"},
                  {"type": "Button"}], "children": [)" + element("C", kButton) + "]}")),
                {960 + 150, 540}, {"Canvas/P"}, true},
        HitCase{"a higher sort order wins although created first",
                scene(canvas("Top", element("A", kButton), 2) + "," + canvas("Under", element("B", kButton), 0)), kCentre,
                {"Top/A"}, true},
        HitCase{"a panel image blocks what is behind it",
                scene(canvas("Canvas", element("A", kButton) + "," + element("Panel", kPanel))), kCentre, {}, true},
        HitCase{"an image that is no raycast target lets the press through",
                scene(canvas("Canvas", element("A", kButton) + "," +
                                           element("Panel", R"(, {"type": "Image", "raycastTarget": false})"))),
                kCentre, {"Canvas/A"}, true},
        HitCase{"a disabled image neither draws nor blocks",
                scene(canvas("Canvas", element("A", kButton) + "," +
                                           element("Panel", R"(, {"type": "Image", "enabled": false})"))),
                kCentre, {"Canvas/A"}, true},
        HitCase{"an inactive button is not hit",
                scene(canvas("Canvas", element("A", kButton) + "," + element("B", kButton, R"(, "active": false)"))),
                kCentre, {"Canvas/A"}, true},
        HitCase{"an inactive parent hides its children",
                scene(canvas("Canvas", element("A", kButton) + R"(, {"name": "Group", "active": false, "children": [)" +
                                           element("B", kButton) + "]}")),
                kCentre, {"Canvas/A"}, true},
        HitCase{"an inactive canvas is not hit",
                scene(canvas("Under", element("A", kButton)) + "," +
                      R"({"name": "Top", "active": false, "components": [{"type": "Canvas", "sortOrder": 5}], "children": [)" +
                      element("B", kButton) + "]}"),
                kCentre, {"Under/A"}, true},
        HitCase{"a non-interactable button ignores the press but still covers what is behind",
                scene(canvas("Canvas", element("A", kButton) + "," +
                                           element("B", R"(, {"type": "Image"}, {"type": "Button", "interactable": false})"))),
                kCentre, {}, true},
        HitCase{"a press on a button's label goes to the button",
                scene(canvas("Canvas", R"({"name": "Go", "components": [{"type": "UIRect", "size": [300, 100]}, {"type": "Image"},
                  {"type": "Button"}], "children": [{"name": "Label", "components": [{"type": "Image"}, {"type": "Text", "text": "Go"}]}]})")),
                kCentre, {"Canvas/Go"}, true},
        HitCase{"empty space reaches the world", scene(canvas("Canvas", element("A", kButton))), {100, 100}, {}, false}));

// A is centred at x 660 and spans 560 to 760, B is centred at 1260 and spans 1160 to 1360, so
// neither point touches the other button.
TEST(UiPointer, AClickNeedsPressAndReleaseOnTheSameButton) {
    test::UiFixture f;
    f.loadOk(scene(canvas("Canvas", element("A", kButton, R"(, "position": [-300, 0])") + "," +
                                        element("B", kButton, R"(, "position": [300, 0])"))));
    f.recordClicks();
    const Vec2 a{660, 540}, b{1260, 540}, nowhere{100, 100};
    // Three broken clicks: pressed on A and released on B, pressed on nothing and released on B,
    // pressed on A and released on nothing.
    f.tap(a, b);
    f.tap(nowhere, b);
    f.tap(a, nowhere);
    EXPECT_TRUE(f.clicks.empty());
    // A whole click after the broken ones shows that no half-finished press was left behind to
    // spoil it.
    f.tap(b, b);
    EXPECT_EQ(f.clicks, std::vector<std::string>{"Canvas/B"});
}

// The layout is kept from the last draw; what code changes before the next presses decides them.
TEST(UiPointer, PressesFindTheButtonsWhereCodeLeftThemSinceTheLastDraw) {
    test::UiFixture f;
    f.loadOk(scene(canvas("Canvas", element("A", kButton, R"(, "position": [-300, 0])") + "," +
                                        element("B", kButton, R"(, "position": [300, 0])"))));
    f.recordClicks();
    const Vec2 a{660, 540}, b{1260, 540}, c{960, 840};
    // Lets the layout settle with both buttons in their first places, so that an outdated copy
    // exists for the later taps to trip over.
    f.frames(2);
    // UI y grows downwards here: a local position of 0, 300 puts A's centre at 960, 840, which is
    // point c.
    f.scene().find("Canvas/A")->transform().setLocalPosition({0, 300, 0});
    // Nothing is left at A's old place. A hit test on the kept layout would click A here and add a
    // second entry to the list.
    f.tap(a);
    f.tap(c);
    // The same check for switching an object off: B was in the kept layout but must not take this
    // press.
    f.scene().find("Canvas/B")->setActive(false);
    f.tap(b);
    // This time A stays in place and active, and only its flag changes. Of the four taps, just the
    // one at c before this line may count.
    f.button("Canvas/A").interactable = false;
    f.tap(c);
    EXPECT_EQ(f.clicks, std::vector<std::string>{"Canvas/A"});
}

// The press lands while the button still reacts, so the flag has to be looked at again on release
// and not only when the press begins.
TEST(UiPointer, ABecomingNonInteractableButtonIgnoresTheRelease) {
    test::UiFixture f;
    f.loadOk(scene(canvas("Canvas", element("A", kButton))));
    f.recordClicks();
    f.inject([&] { f.input.pointerMoved(kCentre); f.input.pointerButton(true); });
    f.frames(1);
    f.button("Canvas/A").interactable = false;
    // The pointer is not moved, so the release happens over A and only the flag can stop the
    // click.
    f.inject([&] { f.input.pointerButton(false); });
    f.frames(1);
    EXPECT_TRUE(f.clicks.empty());
}

// A script names a widget by path, but the click is made at the widget's centre like any other
// press. B can therefore be located and still not be clicked, because Cover is a later sibling in
// the same place.
TEST(UiPointer, TheInputScriptClickGoesThroughTheHitTest) {
    test::UiFixture f;
    f.loadOk(scene(canvas("Canvas", element("A", kButton, R"(, "position": [-300, 0])") + "," +
                                        element("B", kButton, R"(, "position": [300, 0])") + "," +
                                        element("Cover", kPanel, R"(, "position": [300, 0])"))));
    f.recordClicks();
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parseInputScript(R"([{"frame": 3, "click": "Canvas/A"}, {"frame": 6, "click": "Canvas/B"},
                                    {"frame": 9, "click": "Canvas/Missing"}])",
                                 steps, error))
        << error;
    InputScriptPlayer player(f.engine, f.input, steps);
    // The locator turns a path into a screen point and returns false when there is no such widget,
    // which is how the third step comes to fail.
    player.setWidgetLocator([&](const std::string& path, Vec2& centre) { return f.ui.locate(path, centre); });
    f.engine.addSystem(player);
    // Runs past the step at frame 9, so all three steps have had their turn before the results are
    // read.
    f.frames(12);
    EXPECT_EQ(f.clicks, std::vector<std::string>{"Canvas/A"}) << "B lies under a panel";
    // The message counts steps from 1. The covered B is no failure of the script, as its widget
    // was found.
    EXPECT_EQ(player.failure(), "input script: step 3: no widget at 'Canvas/Missing' to click");
}

TEST(UiPointer, DraggingASliderFollowsThePointerAcrossItsTrack) {
    test::UiFixture f;
    f.loadOk(scene(canvas("Canvas", R"({"name": "Volume", "components": [{"type": "UIRect", "size": [1000, 40]},
        {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 10, "handle": "#knob"}],
        "children": [{"id": "knob", "name": "Knob", "components": [{"type": "UIRect", "anchorMin": [0, 0],
          "anchorMax": [0, 1], "size": [40, 0]}, {"type": "Image"}]}]})")));
    auto& slider = *f.scene().find("Canvas/Volume")->getComponent<Slider>();
    std::vector<float> heard;
    slider.addListener([&](float v) { heard.push_back(v); });
    // The track runs from x 460 to 1460.
    f.inject([&] { f.input.pointerMoved({560, 540}); f.input.pointerButton(true); });
    f.frames(1);
    // 560 lies 100 into a track of 1000, a tenth of the range from 0 to 10, so the press alone
    // sets the value to 1.
    EXPECT_FLOAT_EQ(slider.value(), 1);
    // The button is still held. The pointer is now beyond the right end and also well below the 40
    // high track, so the drag must go on outside the slider's own rectangle.
    f.inject([&] { f.input.pointerMoved({2000, 900}); });
    f.frames(1);
    EXPECT_FLOAT_EQ(slider.value(), 10) << "clamped at the end of the track";
    // The pointer moves and is released within one frame. Following it to x 960 would give 5, so a
    // value still at 10 shows that this last move is ignored.
    f.inject([&] { f.input.pointerMoved({960, 0}); f.input.pointerButton(false); });
    f.frames(1);
    EXPECT_FLOAT_EQ(slider.value(), 10) << "the release ends the drag";
    // One call for each change of value; the release adds none.
    EXPECT_EQ(heard, (std::vector<float>{1, 10}));
    // The handle's place is read after a further frame, once the layout has taken up the new
    // value.
    f.frames(1);
    Vec2 knob;
    ASSERT_TRUE(f.ui.locate("Canvas/Volume/Knob", knob));
    EXPECT_FLOAT_EQ(knob.x, 1460) << "the handle sits at the value";
}

}  // namespace
