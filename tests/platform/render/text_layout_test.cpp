/*
 * Checks where sw::layoutText places pieces of text in a 100 × 100 box. The measurer Mono stands
 * in for real fonts, so the expected numbers can be worked out by hand. A table of layouts feeds
 * one parameterised test, which compares run index, text, left edge and top piece by piece. A
 * second test keeps the text fixed and varies the vertical alignment.
 */
#include <gtest/gtest.h>

#include "render/text_layout.h"

namespace {

using sw::PlacedText;
using sw::TextAlign;
using sw::TextRun;

// A monospaced face: every character half its size wide, ascent 0.8 of the size.
struct Mono : sw::TextMeasure {
    float width(const TextRun& s, const std::string& t) override { return s.size * 0.5f * t.size(); }
    float ascent(const TextRun& s) override { return s.size * 0.8f; }
    float lineHeight(const TextRun& s) override { return s.size; }
};

TextRun run(const std::string& text, float size = 20, bool bold = false) {
    TextRun r;
    r.text = text;
    r.size = size;
    r.bold = bold;
    return r;
}

struct Expected {
    // Index into Layout::runs of the run the piece was cut from; a run that wraps gives several
    // pieces with the same index.
    std::size_t run;
    std::string text;
    float x, top;
};

struct Layout {
    // Printed with a failure, since the cases share one test body.
    const char* what;
    std::vector<TextRun> runs;
    TextAlign align;
    bool wrap;
    std::vector<Expected> pieces;
};

class RenderTextLayout : public ::testing::TestWithParam<Layout> {};

// The box is 100 × 100; a 20-pixel character is 10 wide and a line 20 high.
TEST_P(RenderTextLayout, Places) {
    const Layout& l = GetParam();
    Mono mono;
    // No vertical alignment is passed, and the expected tops rely on the default being the middle:
    // a single 20-pixel line lands at (100 - 20) / 2 = 40.
    const auto placed = sw::layoutText(l.runs, {100, 100}, l.align, l.wrap, mono);
    // Has to stop the test on a mismatch, because the loop indexes pieces by the positions of
    // placed.
    ASSERT_EQ(placed.size(), l.pieces.size()) << l.what;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].run, l.pieces[i].run) << l.what << " #" << i;
        EXPECT_EQ(placed[i].text, l.pieces[i].text) << l.what << " #" << i;
        EXPECT_FLOAT_EQ(placed[i].x, l.pieces[i].x) << l.what << " #" << i;
        EXPECT_FLOAT_EQ(placed[i].top, l.pieces[i].top) << l.what << " #" << i;
    }
}

// In the first case "one two" is 7 characters, 70 wide, so x is (100 - 70) / 2 = 15; unwrapped,
// all 13 characters give (100 - 130) / 2 = -15. With sizes 40 and 20 the ascents are 32 and 16, so
// the smaller run starts 16 below the line's top of 30. In the style-change case "aaa" and "bb"
// form one 50-wide word, which does not fit after the 60 of "aaaaa ", so both move down.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderTextLayout,
    ::testing::Values(
        Layout{"wraps at the space before the word that overflows, centred both ways",
               {run("one two three")}, TextAlign::center, true,
               {{0, "one two", 15, 30}, {0, "three", 25, 50}}},
        Layout{"no wrap: one line, overflowing evenly", {run("one two three")}, TextAlign::center, false,
               {{0, "one two three", -15, 40}}},
        Layout{"a newline always breaks; left", {run("ab\ncd")}, TextAlign::left, false,
               {{0, "ab", 0, 30}, {0, "cd", 0, 50}}},
        Layout{"right", {run("ab cd")}, TextAlign::right, true, {{0, "ab cd", 50, 40}}},
        Layout{"runs share the baseline of the tallest", {run("Hi ", 40), run("yo")}, TextAlign::left, true,
               {{0, "Hi ", 0, 30}, {1, "yo", 60, 30 + 32 - 16}}},
        Layout{"a word is not broken where the style changes", {run("aaaaa aaa", 20), run("bb", 20, true)},
               TextAlign::left, true, {{0, "aaaaa", 0, 30}, {0, "aaa", 0, 50}, {1, "bb", 30, 50}}},
        Layout{"a word wider than the box keeps a line of its own", {run("a abcdefghijkl b")}, TextAlign::left, true,
               {{0, "a", 0, 20}, {0, "abcdefghijkl", 0, 40}, {0, "b", 0, 60}}},
        Layout{"an empty line keeps its height", {run("a\n\nb")}, TextAlign::left, true,
               {{0, "a", 0, 20}, {0, "b", 0, 60}}}));

}  // namespace

namespace {

// Two lines of 20 in a box 100 high: top at 0, middle at 30, bottom at 60.
TEST(RenderTextLayoutVertical, TheBlockSitsAtTheTopMiddleOrBottom) {
    Mono mono;
    const std::vector<TextRun> runs{run("ab\ncd")};
    const std::pair<sw::TextVAlign, float> cases[] = {
        {sw::TextVAlign::top, 0}, {sw::TextVAlign::middle, 30}, {sw::TextVAlign::bottom, 60}};
    for (const auto& [valign, top] : cases) {
        const auto placed = sw::layoutText(runs, {100, 100}, TextAlign::left, true, mono, valign);
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_FLOAT_EQ(placed[0].top, top);
        EXPECT_FLOAT_EQ(placed[1].top, top + 20);
    }
}

}  // namespace
