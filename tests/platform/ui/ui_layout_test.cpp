/*
 * Checks the screen rectangle that a UIRect works out from its anchors, pivot, size, position and
 * scale, and from how the canvas fits the screen. Each table row sets the fixture's screen size,
 * is written into a one-element JSON scene, loaded, and compared with the rectangle read back by
 * path. The nested test then uses a parent's scaled rectangle as the frame for its children.
 * Rectangles are in screen pixels with y pointing up, and x and y name the lower-left corner.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ui/ui_rect.h"
#include "ui_fixture.h"

using namespace sw;

namespace {

// One row of the table. Size and position are in canvas units, which equal pixels on a 1920×1080
// screen; expected is in pixels of the row's own screen.
struct Layout {
    const char* what;
    int screenWidth, screenHeight;
    float match;  // below 0: the default "expand"
    Vec2 anchorMin, anchorMax, pivot, size, position, scale;
    Rect expected;
};

// Gives the vector as a JSON array, such as [0.5, 1], ready to paste into the scene text.
std::string pair(Vec2 v) {
    std::ostringstream s;
    s << "[" << v.x << ", " << v.y << "]";
    return s.str();
}

class UiLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(UiLayout, ScreenRectFollowsAnchorsPivotAndTheScreen) {
    const Layout& c = GetParam();
    test::UiFixture f;
    f.screen = {c.screenWidth, c.screenHeight};
    // A negative match leaves both match keys out of the Canvas, so that row runs with the
    // canvas's default mode; other rows name matchWidthOrHeight and pass the number on.
    f.loadOk(R"({"name": "s", "objects": [{"id": "canvas", "name": "Canvas",
        "components": [{"type": "Canvas")" +
               (c.match < 0 ? std::string() : R"(, "screenMatchMode": "matchWidthOrHeight", "matchWidthOrHeight": )" + std::to_string(c.match)) + R"(}],
        "children": [{"name": "E", "position": )" + pair(c.position) + R"(, "scale": )" + pair(c.scale) + R"(,
          "components": [{"type": "UIRect", "anchorMin": )" + pair(c.anchorMin) + R"(, "anchorMax": )" +
              pair(c.anchorMax) + R"(, "pivot": )" + pair(c.pivot) + R"(, "size": )" + pair(c.size) + "}]}]}]}");
    const Rect r = f.scene().find("Canvas/E")->getComponent<UIRect>()->screenRect();
    // The tolerance covers table values rounded to three decimals, such as 133.333 for 200 × 2/3.
    EXPECT_NEAR(r.x, c.expected.x, 0.01) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 0.01) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 0.01) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 0.01) << c.what;
}

// With a match value the canvas scale blends the width and height ratios as logarithms: 2400×1080
// has ratios 1.25 and 1, so half way gives √1.25 ≈ 1.118 and a width of 223.607. Without one the
// smaller ratio wins: 1440/1920 = 0.75 makes 200×100 into 150×75. Between spread anchors, size is
// added to the anchored span, so -40 on 2400 leaves 2360 with 20 on either side. A negative scale
// flips the element about its pivot, yet the width stays positive: from pivot x 960 it covers 860
// to 960.
INSTANTIATE_TEST_SUITE_P(
    UiScreens, UiLayout,
    ::testing::Values(
        Layout{"reference screen", 1920, 1080, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {100, 50}, {1, 1},
               {960, 540, 200, 100}},
        Layout{"smaller, same shape", 1280, 720, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {100, 50}, {1, 1},
               {640, 360, 133.333f, 66.667f}},
        Layout{"twice as large", 3840, 2160, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {100, 50}, {1, 1},
               {1920, 1080, 400, 200}},
        Layout{"wide phone matched by height", 2400, 1080, 1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {100, 50},
               {1, 1}, {1200, 540, 200, 100}},
        Layout{"wide phone matched by width", 2400, 1080, 0, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {100, 50},
               {1, 1}, {1200, 540, 250, 125}},
        Layout{"wide phone half way (log blend)", 2400, 1080, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100},
               {100, 50}, {1, 1}, {1200, 540, 223.607f, 111.803f}},
        Layout{"portrait half way keeps the scale", 1080, 1920, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100},
               {100, 50}, {1, 1}, {540, 960, 200, 100}},
        Layout{"wide phone expands: the smaller ratio", 2400, 1080, -1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100},
               {100, 50}, {1, 1}, {1200, 540, 200, 100}},
        Layout{"4:3 expands: the smaller ratio", 1440, 1080, -1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100},
               {100, 50}, {1, 1}, {720, 540, 150, 75}},
        Layout{"portrait expands", 1080, 1920, -1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {100, 50}, {1, 1},
               {540, 960, 112.5f, 56.25f}},
        Layout{"bottom-left corner", 1280, 720, 0.5f, {0, 0}, {0, 0}, {0, 0}, {300, 80}, {20, 30}, {1, 1},
               {13.333f, 20, 200, 53.333f}},
        Layout{"top-right corner", 1920, 1080, 0.5f, {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10}, {1, 1},
               {1810, 970, 100, 100}},
        Layout{"stretched with margins", 2400, 1080, 1, {0, 0}, {1, 1}, {.5f, .5f}, {-40, -40}, {0, 0}, {1, 1},
               {20, 20, 2360, 1040}},
        Layout{"scaled about its pivot", 1920, 1080, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {2, 2},
               {860, 490, 200, 100}},
        Layout{"mirrored keeps its area", 1920, 1080, 0.5f, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {0, 0}, {-1, 1},
               {860, 540, 100, 50}}));

TEST(UiLayoutNested, ChildrenLayOutInTheirParentsScaledRect) {
    test::UiFixture f;
    f.loadOk(R"({"name": "s", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Panel", "scale": [0.5, 0.5],
          "components": [{"type": "UIRect", "size": [800, 400]}],
          "children": [{"name": "Close", "position": [-20, -20],
            "components": [{"type": "UIRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1]}]},
                       {"name": "Fill"}]}]}]})");
    // 800×400 at half scale is 400×200 about the centre (960, 540), so the corner is at 960 - 200
    // and 540 - 100.
    EXPECT_EQ(f.scene().find("Canvas/Panel")->getComponent<UIRect>()->screenRect(), (Rect{760, 440, 400, 200}));
    // Close names no size and comes out as 100×100 halved by the Panel's scale. Its pivot hangs
    // from the Panel's top-right corner (1160, 640), and its offset of -20 is halved too, so it
    // ends at (1150, 630) and starts at (1100, 580).
    EXPECT_EQ(f.scene().find("Canvas/Panel/Close")->getComponent<UIRect>()->screenRect(), (Rect{1100, 580, 50, 50}));
    Vec2 centre;
    ASSERT_TRUE(f.ui.locate("Canvas/Panel/Fill", centre)) << "an object without a UIRect fills its parent";
    EXPECT_EQ(centre, (Vec2{960, 540}));

    // Moving the object (as an animation would) moves the element.
    f.scene().find("Canvas/Panel")->transform().setLocalPosition({100, 0, 0});
    // No frame runs after the move, so screenRect must read the transform as it is now. The 100
    // units are not halved, because the Panel's scale applies to its content and not to its own
    // position.
    EXPECT_EQ(f.scene().find("Canvas/Panel")->getComponent<UIRect>()->screenRect(), (Rect{860, 440, 400, 200}));
    // A path that matches no object makes locate return false.
    EXPECT_FALSE(f.ui.locate("Canvas/Nowhere", centre));
}

}  // namespace
