/*
 * Checks what size in pixels an SVG has by its own header, and what a picture name gives when no
 * such file exists. One header per case goes straight to the parser; the last test reads files
 * from the fixtures folder.
 */
#include <gtest/gtest.h>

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

// Percentages and missing sides fall back to the last two viewBox numbers. At 96 pixels to the
// inch, 1in and 72pt are the same length, so both give 96.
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
