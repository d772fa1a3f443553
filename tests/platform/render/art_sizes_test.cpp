/*
 * Checks how ArtSizes reads a picture's size out of SVG text, and how it rewrites that text to
 * show only a part of the picture. One table gives opening tags to parseSvgSize, and a fixture
 * folder stands in for real files. The other gives svgRegion a text and a rectangle in pixels,
 * then compares the new tag and the rest of the text separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/art_sizes.h"

namespace {

struct Svg {
    const char* text;
    float w, h;
};

class RenderArtSizes : public ::testing::TestWithParam<Svg> {};

TEST_P(RenderArtSizes, ReadsTheOwnSizeAsSdlImageDoes) {
    const sw::Vec2 s = sw::ArtSizes::parseSvgSize(GetParam().text);
    EXPECT_NEAR(s.x, GetParam().w, 1e-3) << GetParam().text;
    EXPECT_NEAR(s.y, GetParam().h, 1e-3) << GetParam().text;
}

// Plain sides win over the viewBox (60 × 90, not 600 × 900), while missing or percentage sides
// fall back to it. Units become pixels at 96 to the inch, so 1in and 72pt both give 96. Names must
// match whole: stroke-width is no width, and svgx is passed over.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderArtSizes,
    ::testing::Values(
        Svg{R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="90" viewBox="0 0 600 900">)", 60, 90},
        Svg{R"(<?xml version="1.0"?><svg width='32px' height='16px'>)", 32, 16},
        Svg{R"(<svg viewBox="0,0,400,100">)", 400, 100},
        Svg{R"(<svg width="100%" height="100%" viewBox="0 0 80 20">)", 80, 20},
        Svg{R"(<svg stroke-width="3" viewBox="0 0 10 20">)", 10, 20},
        Svg{R"(<svg width="1in" height="72pt">)", 96, 96},
        Svg{R"(<svgx width="5" height="5"><svg width="7" height="8">)", 7, 8},
        Svg{R"(<html>no picture</html>)", 0, 0}));

TEST(RenderArtSizes, MissingFileHasNoSize) {
    sw::ArtSizes sizes(STEPWISE_FIXTURES_DIR "/render");
    EXPECT_EQ(sizes.pixelSize("solid.svg"), (sw::Vec2{50, 20}));
    EXPECT_EQ(sizes.pixelSize("nothing.svg"), (sw::Vec2{0, 0}));
}

}  // namespace

struct Region {
    const char* what;
    const char* text;
    // width and height are the whole picture's drawn size in pixels, which may differ from the
    // size in its tag; x, y, w and h cut the part out of that, from the top-left.
    int width, height, x, y, w, h;
    const char* tag;  // the <svg> tag written for the part; "" when there is none to write
};

class RenderSvgRegion : public ::testing::TestWithParam<Region> {};

// A tile is the picture's text under a new <svg> tag: the tile's size, and the user space it
// shows as its viewBox; the rest of the tag and the text stay as they were.
TEST_P(RenderSvgRegion, CutsTheViewBoxDownToThePart) {
    const Region& r = GetParam();
    const std::string out = sw::ArtSizes::svgRegion(r.text, r.width, r.height, r.x, r.y, r.w, r.h);
    if (std::string(r.tag).empty()) {
        EXPECT_EQ(out, "") << r.what;
        return;
    }
    // The search starts at the svg tag because an XML prolog has a closing bracket of its own.
    // Without a tag, end is npos, and the next check stops the test before substr(end) would
    // throw.
    const std::size_t end = out.find('>', out.find("<svg"));
    ASSERT_NE(end, std::string::npos) << r.what;
    EXPECT_EQ(out.substr(0, end + 1), r.tag) << r.what;
    const std::string text = r.text;
    EXPECT_EQ(out.substr(end), text.substr(text.find('>', text.find("<svg")))) << r.what;
}

// Pixels turn into user units on each axis apart. In the second row 1000 pixels show 100 units, so
// x becomes 10 + 500 / 10 = 60 and the width 100 / 10 = 10. A box of another shape than the
// picture is placed by preserveAspectRatio first: 100 units centred in 200 leave 50 on each side,
// hence the -50.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderSvgRegion,
    ::testing::Values(
        Region{"the top-left quarter", R"(<svg xmlns="x" width="100" height="50" viewBox="0 0 200 100"><rect/></svg>)",
               400, 200, 0, 0, 200, 100,
               R"(<svg xmlns="x" width="200" height="100" viewBox="0.000000 0.000000 100.000000 50.000000" preserveAspectRatio="none">)"},
        Region{"an inner part of a shifted box", R"(<svg viewBox="10 20 100 100" width="100" height="100"></svg>)", 1000,
               1000, 500, 250, 100, 50,
               R"(<svg width="100" height="50" viewBox="60.000000 45.000000 10.000000 5.000000" preserveAspectRatio="none">)"},
        Region{"stretched one way", R"(<svg width="10" height="10" viewBox="0 0 10 10"/>)", 100, 1000, 0, 500, 100, 500,
               R"(<svg width="100" height="500" viewBox="0.000000 5.000000 10.000000 5.000000" preserveAspectRatio="none"/>)"},
        Region{"a box narrower than the picture, centred", R"(<svg width="200" height="100" viewBox="0 0 100 100">)", 200, 100,
               0, 0, 100, 100,
               R"(<svg width="100" height="100" viewBox="-50.000000 0.000000 100.000000 100.000000" preserveAspectRatio="none">)"},
        Region{"a box narrower than the picture, to the left",
               R"(<svg width='200' height='100' viewBox='0 0 100 100' preserveAspectRatio='xMinYMid meet'>)", 200, 100, 100, 0,
               100, 100,
               R"(<svg width="100" height="100" viewBox="100.000000 0.000000 100.000000 100.000000" preserveAspectRatio="none">)"},
        Region{"no viewBox: the size is the user space", R"(<?xml version="1.0"?><svg width="64" height="32" fill="#fff">)",
               128, 64, 64, 0, 64, 64,
               R"(<?xml version="1.0"?><svg fill="#fff" width="64" height="64" viewBox="32.000000 0.000000 32.000000 32.000000" preserveAspectRatio="none">)"},
        Region{"no size at all", R"(<svg fill="#fff"></svg>)", 10, 10, 0, 0, 5, 5, ""},
        Region{"no svg tag", R"(<html></html>)", 10, 10, 0, 0, 5, 5, ""}));
