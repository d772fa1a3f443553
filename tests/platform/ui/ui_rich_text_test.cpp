/*
 * Checks how parseRichText cuts a marked-up label into runs of text with one style each. The table
 * compares the runs in a compact written form, and the last test starts from a bold, half-faded
 * base style to see what tags inherit. Markup that the parser cannot use stays in the text as
 * typed.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ui/rich_text.h"

using namespace sw;

namespace {

// A run written compactly: text|flags|size|colour, flags b and i, colour as 0..255 red.
std::string describe(const std::vector<TextRun>& runs) {
    std::ostringstream s;
    for (const TextRun& r : runs) {
        s << "[" << r.text << "|" << (r.bold ? "b" : "") << (r.italic ? "i" : "") << "|" << r.size;
        // White is left out to keep the table short. Adding 0.5 before the cast rounds to the
        // nearest step, so an alpha of 80 in hex prints as 128.
        if (r.color != Color{1, 1, 1, 1})
            s << "|" << static_cast<int>(r.color.r * 255 + 0.5f) << "," << static_cast<int>(r.color.g * 255 + 0.5f) << ","
              << static_cast<int>(r.color.b * 255 + 0.5f) << "," << static_cast<int>(r.color.a * 255 + 0.5f);
        s << "]";
    }
    return s.str();
}

struct RichCase {
    const char* text;
    const char* runs;
};

class UiRichText : public ::testing::TestWithParam<RichCase> {};

TEST_P(UiRichText, SplitsIntoStyledRuns) {
    // This size appears in each run that no size tag covers.
    TextRun base;
    base.size = 36;
    EXPECT_EQ(describe(parseRichText(GetParam().text, base)), GetParam().runs) << GetParam().text;
}

// A tag counts only with a known name, a usable value and its own closing tag; otherwise it stays
// as text, as with a size of 0 or a colour given by name. Crossed tags follow from this: in
// <b>x<i>y</b>z</i> the <i> is not closed before </b>, so it is kept as text, and so is the later
// </i>. A pair around nothing yields no run.
INSTANTIATE_TEST_SUITE_P(
    UiTags, UiRichText,
    ::testing::Values(
        RichCase{"plain", "[plain||36]"}, RichCase{"", ""},
        RichCase{"a <b>bold</b> word", "[a ||36][bold|b|36][ word||36]"},
        RichCase{"<i>slanted</i>", "[slanted|i|36]"},
        RichCase{"<color=#ff0000>red</color>!", "[red||36|255,0,0,255][!||36]"},
        RichCase{"<color=#00ff0080>half</color>", "[half||36|0,255,0,128]"},
        RichCase{"<size=50>big</size>", "[big||50]"},
        RichCase{"<size=12.5>small</size>", "[small||12.5]"},
        RichCase{"<b>bold <i>both</i> bold</b>", "[bold |b|36][both|bi|36][ bold|b|36]"},
        RichCase{"<size=20><color=#0000ff>x<b>y</b></color>z</size>",
                 "[x||20|0,0,255,255][y|b|20|0,0,255,255][z||20]"},
        RichCase{"<b>open", "[<b>open||36]"},
        RichCase{"close</b>", "[close</b>||36]"},
        RichCase{"<u>under</u>", "[<u>under</u>||36]"},
        RichCase{"<color=red>x</color>", "[<color=red>x</color>||36]"},
        RichCase{"<size=0>x</size>", "[<size=0>x</size>||36]"},
        RichCase{"<size=big>x</size>", "[<size=big>x</size>||36]"},
        RichCase{"1 < 2 and 3 > 2", "[1 < 2 and 3 > 2||36]"},
        RichCase{"a <<b>b</b>", "[a <||36][b|b|36]"},
        RichCase{"<b>x<i>y</b>z</i>", "[x<i>y|b|36][z</i>||36]"},
        RichCase{"<b></b>", ""}));

TEST(UiRichTextBase, TagsBuildOnTheLabelsOwnStyleAndFade) {
    TextRun base;
    base.bold = true;
    base.color = {1, 1, 1, 0.5f};
    base.size = 40;
    const auto runs = parseRichText("a<color=#ff0000>b</color>", base);
    // Stops here on a wrong count, because runs[1] is read below.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].size, 40);
    // The tag's six digits carry no alpha, so the half must come from the base.
    EXPECT_FLOAT_EQ(runs[1].color.a, 0.5f) << "a fade of the label reaches coloured runs";
}

}  // namespace
