/*
 * Checks the values of Slider and Dropdown and the list that a dropdown opens. The value tests use
 * a bare component: they set a start value silently, attach a listener, set a new value, and
 * compare both the result and what was heard. The list tests click through a loaded scene, look at
 * the draw order, or ask a lone Dropdown for its item rectangles. Screen y points up, so the first
 * option is the highest in the list.
 */
#include <gtest/gtest.h>

#include "ui/dropdown.h"
#include "ui/slider.h"
#include "ui_fixture.h"

using namespace sw;

namespace {

struct SliderCase {
    const char* what;
    float min, max;
    bool whole;
    float start, set;
    // Both the value kept at the end and, when notified is true, the one value the listener hears.
    float expected;
    bool notified;
};

class UiSliderValue : public ::testing::TestWithParam<SliderCase> {};

TEST_P(UiSliderValue, IsClampedAndNotifiesOnlyOnChange) {
    const SliderCase& c = GetParam();
    test::UiFixture f;
    Slider& s = f.scene().createObject("S").addComponent<Slider>();
    s.minValue = c.min;
    s.maxValue = c.max;
    s.wholeNumbers = c.whole;
    // The range and rounding are set before the start value and the listener is added after it, so
    // whatever is heard comes from setValue alone.
    s.setValueWithoutNotify(c.start);
    std::vector<float> heard;
    s.addListener([&](float v) { heard.push_back(v); });
    s.setValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.expected) << c.what;
    EXPECT_EQ(heard, c.notified ? std::vector<float>{c.expected} : std::vector<float>{}) << c.what;
}

// The new value is clamped and rounded first and compared with the old one afterwards: 12 becomes
// 10, which the slider already has, and 3.2 becomes 3, so both stay silent. With the limits
// reversed, 10 to 0, a request for 20 still ends at 10.
INSTANTIATE_TEST_SUITE_P(
    UiCases, UiSliderValue,
    ::testing::Values(SliderCase{"inside the range", 0, 10, false, 2, 7.25f, 7.25f, true},
                      SliderCase{"above the range", 0, 10, false, 2, 15, 10, true},
                      SliderCase{"below the range", -5, 5, false, 2, -9, -5, true},
                      SliderCase{"the same value", 0, 10, false, 4, 4, 4, false},
                      SliderCase{"clamped to the value it has", 0, 10, false, 10, 12, 10, false},
                      SliderCase{"whole numbers round", 0, 10, true, 2, 6.6f, 7, true},
                      SliderCase{"whole numbers round to the same", 0, 10, true, 3, 3.2f, 3, false},
                      SliderCase{"a reversed range still clamps", 10, 0, false, 5, 20, 10, true}));

TEST(UiSlider, SettingWithoutNotifyIsSilentAndAFileValueIsClamped) {
    test::UiFixture f;
    f.loadOk(R"({"name": "s", "objects": [{"name": "S", "components": [
        {"type": "Slider", "minValue": 1, "maxValue": 3, "value": 9}]}]})");
    Slider& s = *f.scene().find("S")->getComponent<Slider>();
    // The file asks for 9 with a maximum of 3, so loading has to apply the limit as well.
    EXPECT_FLOAT_EQ(s.value(), 3);
    int heard = 0;
    s.addListener([&](float) { ++heard; });
    s.setValueWithoutNotify(2);
    EXPECT_FLOAT_EQ(s.value(), 2);
    EXPECT_EQ(heard, 0);
}

// Values are zero-based indices into the three options, so the valid range is 0 to 2.
struct DropdownCase {
    const char* what;
    int start, set;
    int expected;
    bool notified;
};

class UiDropdownValue : public ::testing::TestWithParam<DropdownCase> {};

TEST_P(UiDropdownValue, NotifiesOnlyForADifferentIndex) {
    const DropdownCase& c = GetParam();
    test::UiFixture f;
    Dropdown& d = f.scene().createObject("D").addComponent<Dropdown>();
    // The options come before the index, since their number limits it.
    d.options = {"Low", "Medium", "High"};
    d.setValueWithoutNotify(c.start);
    std::vector<int> heard;
    d.addListener([&](int v) { heard.push_back(v); });
    d.setValue(c.set);
    EXPECT_EQ(d.value(), c.expected) << c.what;
    EXPECT_EQ(heard, c.notified ? std::vector<int>{c.expected} : std::vector<int>{}) << c.what;
}

// Clamping again comes before the comparison: index 7 becomes 2, which is a change from 0 but not
// from 2.
INSTANTIATE_TEST_SUITE_P(
    UiCases, UiDropdownValue,
                         ::testing::Values(DropdownCase{"a different index", 0, 2, 2, true},
                                           DropdownCase{"the same index", 1, 1, 1, false},
                                           DropdownCase{"past the end clamps", 0, 7, 2, true},
                                           DropdownCase{"past the end, already last", 2, 7, 2, false},
                                           DropdownCase{"below zero clamps", 2, -1, 0, true}));

// Behind covers y 690 to 790, exactly where the first item falls when the list opens with the
// third option chosen.
const char* kDropdownScene = R"({"name": "s", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "Behind", "position": [0, 200], "components": [{"type": "UIRect", "size": [400, 100]},
        {"type": "Image"}, {"type": "Button"}]},
      {"name": "Quality", "components": [{"type": "UIRect", "size": [400, 100]}, {"type": "Image"},
        {"type": "Dropdown", "options": ["Low", "Medium", "High"], "value": 2}]}]}]})";

TEST(UiDropdown, AClickOpensTheListAndAClickOnAnOptionPicksIt) {
    test::UiFixture f;
    f.loadOk(kDropdownScene);
    f.recordClicks();
    Dropdown& d = *f.scene().find("Canvas/Quality")->getComponent<Dropdown>();
    std::vector<int> heard;
    d.addListener([&](int v) { heard.push_back(v); });
    // The dropdown spans y 490..590; the list opens with "High" over it, 100 pixels an item.
    f.tap({960, 540});
    ASSERT_TRUE(d.isOpen());
    // From the bottom the items are High at 490 to 590, Medium at 590 to 690 and Low at 690 to
    // 790, so y 740 picks index 0.
    f.tap({960, 740});  // the first item lies over the button behind
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(d.value(), 0);
    EXPECT_EQ(heard, std::vector<int>{0});
    EXPECT_TRUE(f.clicks.empty()) << "the open list covers what is behind it";

    f.tap({960, 540});
    // The list is 400 pixels wide about x 960, so x 1500 is outside it. The click closes the list
    // without changing the value, and the UI still claims it, as the last check shows.
    f.tap({1500, 900});
    EXPECT_FALSE(d.isOpen()) << "a click elsewhere closes the list";
    EXPECT_EQ(heard, std::vector<int>{0});
    EXPECT_FALSE(f.world.sawUnclaimedPress);
}

TEST(UiDropdown, TheOpenListIsDrawnOnTopOfEverything) {
    test::UiFixture f;
    f.loadOk(kDropdownScene);
    f.tap({960, 540});
    const auto drawn = f.drawn();
    ASSERT_GE(drawn.size(), 6u);
    // Commands are listed in drawing order, so the last one is on top. High is both the last
    // option and the chosen one, which puts its text at the dropdown's own centre.
    const auto& last = drawn.back();
    ASSERT_EQ(last.kind, DrawCommand::Kind::text);
    EXPECT_EQ(last.runs.at(0).text, "High");
    EXPECT_EQ(last.center.y, 540) << "the chosen item, over the dropdown";
}

struct ListCase {
    const char* what;
    float dropdownY;  // bottom edge, pixels
    int value;
    // The upper edge of the first option, which is also the top of the whole list.
    float firstItemTop;
};

class OpenList : public ::testing::TestWithParam<ListCase> {};

// Three items of 100 pixels on a 1080-pixel screen.
TEST_P(OpenList, OpensOverTheDropdownAndStaysOnTheScreen) {
    // No scene is needed: the rectangles follow from the options, the value and the two arguments,
    // which are the dropdown's own rectangle and the screen height.
    Dropdown d;
    d.options = {"Low", "Medium", "High"};
    d.setValueWithoutNotify(GetParam().value);
    const auto items = d.itemRects({0, GetParam().dropdownY, 400, 100}, 1080);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FLOAT_EQ(items[0].y + items[0].height, GetParam().firstItemTop) << GetParam().what;
    for (const auto& r : items) {
        EXPECT_GE(r.y, 0) << GetParam().what;
        EXPECT_LE(r.y + r.height, 1080) << GetParam().what;
    }
}

// The list is placed so that the chosen item covers the dropdown, then shifted as a whole if it
// leaves the screen. With the middle item chosen at y 490, the first is one item higher and its
// top is 690. At y 20 the three items would reach down to -180, so they are lifted by 180 and the
// top goes from 120 to 300. At y 950 with the last chosen, the top would be 1250, so the list is
// pushed down to 1080.
INSTANTIATE_TEST_SUITE_P(Table, OpenList,
                         ::testing::Values(ListCase{"first chosen: hangs from the dropdown", 490, 0, 590},
                                           ListCase{"middle chosen", 490, 1, 690},
                                           ListCase{"near the bottom: lifted", 20, 0, 300},
                                           ListCase{"near the top: pushed down", 950, 2, 1080}));

}  // namespace
