#include <gtest/gtest.h>

#include "core/log.h"
#include "render/art_budget.h"
#include "render/image.h"
#include "render/sdl_backend.h"
#include "render_fixture.h"
#include "support/headless.h"

namespace {

using sw::Color;
using sw::DrawCommand;

// 320 × 180 pixels at 100 pixels per world unit, drawn by the software renderer.
struct Offscreen : test::RenderFixture {
    explicit Offscreen(std::vector<sw::QualityLevel> levels = {}) : RenderFixture(std::move(levels), {320, 180}) {
        std::string error;
        auto made = sw::SdlBackend::offscreen(320, 180, STEPWISE_FIXTURES_DIR "/render", log, error);
        EXPECT_TRUE(made) << error;
        backend = made.get();
        render.setBackend(std::move(made));
        camera({0, 0, -10}, 0.9f).backgroundColor = kBackground;
    }
    sw::Image shot() {
        f();
        sw::Image image;
        std::string error;
        EXPECT_TRUE(render.capture(image, error)) << error;
        return image;
    }
    void f() { frames(1); }
    sw::SdlBackend* backend = nullptr;
    static constexpr Color kBackground{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1};
};

// Colours compared as bytes, with room for smoothing at the edges.
::testing::AssertionResult near(Color got, Color want) {
    const float d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
    if (d < 4 / 255.0f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.r * 255 << "," << got.g * 255 << "," << got.b * 255
                                         << " want " << want.r * 255 << "," << want.g * 255 << "," << want.b * 255;
}

constexpr Color kSolid{0x20 / 255.0f, 0x80 / 255.0f, 0xc0 / 255.0f, 1};
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1};

TEST(RenderSdl, SpriteLandsWhereTheCameraPutsIt) {
    Offscreen f;
    f.sprite("solid.svg", {1, 0.5f, 0});  // 50 × 20 pixels around (260, 140)
    const sw::Image image = f.shot();
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 180);
    EXPECT_TRUE(near(image.at(260, 140), kSolid));
    // Two pixels inside the lower-left corner, which is at (235, 130).
    EXPECT_TRUE(near(image.at(237, 132), kSolid));
    EXPECT_TRUE(near(image.at(260, 155), Offscreen::kBackground));  // above
    EXPECT_TRUE(near(image.at(290, 140), Offscreen::kBackground));  // right
    EXPECT_TRUE(near(image.at(60, 40), Offscreen::kBackground));    // mirrored through the centre
}

struct Turn {
    const char* what;
    bool flipX, flipY;
    float scaleX, rotation;
    Color upperLeft;  // what the picture shows in its upper-left quarter
};

class RenderSdlOrientation : public ::testing::TestWithParam<Turn> {};

// quadrants.svg: red upper-left, green upper-right, blue lower-left, yellow lower-right.
TEST_P(RenderSdlOrientation, MirrorsAndTurnsAsTheWorldSays) {
    const Turn& t = GetParam();
    Offscreen f;
    sw::SpriteRenderer& s = f.sprite("quadrants.svg", {});
    s.flipX = t.flipX;
    s.flipY = t.flipY;
    s.transform().setLocalScale({t.scaleX, 1, 1});
    s.transform().setLocalRotation(t.rotation);
    const sw::Image image = f.shot();
    // The picture is centred on (160, 90), so this point lies in its upper-left quarter, away from
    // the lines where the colours meet.
    EXPECT_TRUE(near(image.at(160 - 25, 90 + 25), t.upperLeft)) << t.what;
}

// Positive rotation is counter-clockwise: a quarter turn left brings the upper-right green to the
// upper left, and a quarter turn right brings up the lower-left blue.
INSTANTIATE_TEST_SUITE_P(Render, RenderSdlOrientation,
                         ::testing::Values(Turn{"as drawn", false, false, 1, 0, kRed},
                                           Turn{"flip x", true, false, 1, 0, kGreen},
                                           Turn{"flip y", false, true, 1, 0, kBlue},
                                           Turn{"both", true, true, 1, 0, kYellow},
                                           Turn{"negative scale", false, false, -1, 0, kGreen},
                                           Turn{"quarter turn left", false, false, 1, 90, kGreen},
                                           Turn{"quarter turn right", false, false, 1, -90, kBlue}));

// A picture drawn 30 units (3,000 pixels) a side is made in tiles; the part on the screen
// shows as the whole picture would, turned and mirrored alike.
TEST_P(RenderSdlOrientation, ATiledPictureMirrorsAndTurnsAlike) {
    const Turn& t = GetParam();
    Offscreen f;
    sw::SpriteRenderer& s = f.sprite("quadrants.svg", {});
    s.size = {30, 30};
    s.flipX = t.flipX;
    s.flipY = t.flipY;
    s.transform().setLocalScale({t.scaleX, 1, 1});
    s.transform().setLocalRotation(t.rotation);
    const sw::Image image = f.shot();
    EXPECT_TRUE(near(image.at(160 - 25, 90 + 25), t.upperLeft)) << t.what;
    EXPECT_TRUE(near(image.at(5, 175), t.upperLeft)) << t.what;
}

TEST(RenderSdl, RectanglesFillTheirPlaceTurnedOrNot) {
    Offscreen f;
    f.render.addOverlay([](sw::DrawList& out) {
        DrawCommand flat;
        flat.kind = DrawCommand::Kind::rect;
        flat.center = {60, 60};
        flat.size = {40, 20};
        flat.color = kRed;
        out.add(flat);
        DrawCommand turned = flat;
        turned.center = {200, 100};
        turned.size = {60, 60};
        turned.rotation = 45;
        turned.color = kGreen;
        out.add(turned);
    });
    const sw::Image image = f.shot();
    EXPECT_TRUE(near(image.at(60, 60), kRed));
    // Near the lower-right corner: the rectangle covers x 40 to 80 and y 50 to 70.
    EXPECT_TRUE(near(image.at(78, 52), kRed));
    EXPECT_TRUE(near(image.at(60, 75), Offscreen::kBackground));
    EXPECT_TRUE(near(image.at(200, 100), kGreen));
    // Half the diagonal of a 60-pixel square is about 42.4, so the top corner reaches y 142.
    // Unturned, the square would end at 130 and this pixel would be background.
    EXPECT_TRUE(near(image.at(200, 138), kGreen));                 // a corner turned to the top
    // 26 pixels out on both axes: inside the unturned square, but 26 + 26 = 52 is more than the
    // 42.4 the turned one reaches.
    EXPECT_TRUE(near(image.at(226, 126), Offscreen::kBackground));  // where the unturned corner was
}

struct Aligned {
    sw::TextAlign align;
    enum { start, end, middle } edge;  // of the lit columns
    int at;
};

class RenderSdlText : public ::testing::TestWithParam<Aligned> {};

TEST_P(RenderSdlText, TextStaysInItsRectangleAligned) {
    Offscreen f;
    f.render.addOverlay([](sw::DrawList& out) {
        DrawCommand text;
        text.kind = DrawCommand::Kind::text;
        text.center = {160, 120};
        text.size = {240, 40};  // x 40–280, y 100–140
        text.align = GetParam().align;
        text.runs = {{"Step", true, false, {1, 1, 1, 1}, 28}, {"wise", false, true, {1, 1, 0, 1}, 28}};
        out.add(text);
    });
    const sw::Image image = f.shot();
    // left and right start beyond the opposite edges, so the first lit pixel replaces both.
    int lit = 0, outside = 0, left = 320, right = -1;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
            if (!near(image.at(x, y), Offscreen::kBackground)) {
                const bool inside = x >= 40 && x < 280 && y >= 100 && y < 140;
                (inside ? lit : outside)++;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(outside, 0);
    // For centred text the middle is taken between the outermost lit columns, so the two runs are
    // measured together as one line.
    const int edge = GetParam().edge == Aligned::start ? left : GetParam().edge == Aligned::end ? right : (left + right) / 2;
    // Leaves a few pixels for the space around the glyphs, which don't start or end exactly at the
    // rectangle's edge.
    EXPECT_NEAR(edge, GetParam().at, 4);
}

INSTANTIATE_TEST_SUITE_P(Render, RenderSdlText,
                         ::testing::Values(Aligned{sw::TextAlign::left, Aligned::start, 40},
                                           Aligned{sw::TextAlign::right, Aligned::end, 280},
                                           Aligned{sw::TextAlign::center, Aligned::middle, 160}));

// A sprite keeps its picture's number from frame to frame and takes the new picture's when
// its file changes (an animation frame); the backend draws what the number stands for.
TEST(RenderSdl, ASpriteKeepsItsPicturesNumberUntilItsFileChanges) {
    Offscreen f;
    sw::SpriteRenderer& s = f.sprite("solid.svg", {});
    const int solid = f.drawn().at(0).picture;
    EXPECT_GE(solid, 0);
    EXPECT_TRUE(near(f.shot().at(160, 90), kSolid));
    // A whole frame was drawn by the backend in between, and the number has to be the same
    // afterwards.
    EXPECT_EQ(f.drawn().at(0).picture, solid);
    s.sprite = {"quadrants.svg"};
    const sw::DrawCommand quadrants = f.drawn().at(0);
    EXPECT_NE(quadrants.picture, solid);
    EXPECT_EQ(quadrants.picture, f.render.art().numberOf("quadrants.svg"));
    EXPECT_TRUE(near(f.shot().at(160 - 25, 90 + 25), kRed));
    s.sprite = {"solid.svg"};
    // Going back to the first file gives its old number again, not a new one.
    EXPECT_EQ(f.drawn().at(0).picture, solid);
    EXPECT_TRUE(near(f.shot().at(160, 90), kSolid));
}

// 4,000 × 2,000 pixels, the camera on a point where tiles meet (2,048, 1,024 from the
// picture's top-left): no texture is larger than a tile, only the tiles in view are made, and
// every pixel of the columns and rows along the seams is the picture's own colour.
TEST(RenderSdl, ALargePictureIsMadeInTilesThatMeetWithoutASeam) {
    Offscreen f;
    f.sprite("quadrants.svg", {-0.48f, 0.24f, 0}).size = {40, 20};
    const sw::Image image = f.shot();
    f.backend->waitForArt();
    const sw::SdlBackend::ArtCounts c = f.backend->artCounts();
    EXPECT_LE(c.largestSide, sw::art::kTile);
    EXPECT_GE(c.rasterised, 4);  // the four about the point
    EXPECT_LE(c.rasterised, 9);  // not the 32 of the whole picture
    // The seams fall at x = 160 and y = 90; the quadrants meet at (112, 114).
    for (int x = 150; x < 170; ++x)
        for (int y = 0; y < 180; ++y)
            if (y < 112 || y > 116) {
                ASSERT_TRUE(near(image.at(x, y), y > 114 ? kGreen : kYellow)) << x << "," << y;
            }
    for (int y = 80; y < 100; ++y)
        for (int x = 0; x < 320; ++x)
            if (x < 110 || x > 114) {
                ASSERT_TRUE(near(image.at(x, y), x < 112 ? kBlue : kYellow)) << x << "," << y;
            }
}

// A picture drawn at ever new sizes, with textures let go beyond 6 MB: they stay within it
// (beside what the last two frames drew), and those drawn last are kept while the oldest go.
// The pixels made and not yet in a texture stay within their share meanwhile.
TEST(RenderSdl, TexturesStayWithinTheirBudgetTheLeastRecentlyDrawnGoingFirst) {
    Offscreen f;
    const std::size_t budget = std::size_t{6} << 20;
    f.backend->textureBudget(budget);
    sw::SpriteRenderer& s = f.sprite("quadrants.svg", {});
    std::vector<float> sides{12};
    while (sides.size() < 12) sides.push_back(sides.back() * 1.13f);
    const std::size_t twoFrames = 2 * 4 * std::size_t{sw::art::kTile} * sw::art::kTile * 4;
    for (float side : sides) {
        s.size = {side, side};
        f.shot();
        EXPECT_LE(f.backend->artCounts().textureBytes, budget + twoFrames) << side;
        EXPECT_LE(f.backend->artCounts().heldBytes, sw::art::kMadeBudget + sw::art::kDiskQueueBudget);
    }
    f.backend->waitForArt();
    const int made = f.backend->artCounts().rasterised;
    s.size = {sides[sides.size() - 2], sides[sides.size() - 2]};
    EXPECT_TRUE(near(f.shot().at(5, 175), kRed));
    EXPECT_EQ(f.backend->artCounts().rasterised, made) << "drawn lately: still there";
    s.size = {sides[0], sides[0]};
    EXPECT_TRUE(near(f.shot().at(5, 175), kRed));
    EXPECT_GT(f.backend->artCounts().rasterised, made) << "drawn first: let go and made again";
}

TEST(RenderSdl, LowTextureQualityKeepsTheDrawnSize) {
    Offscreen f({{"Low", 1, 0.25f, false}});
    f.sprite("solid.svg", {});
    const sw::Image image = f.shot();
    // Coarse texels blur the edges; inside them the picture still spans its full size.
    EXPECT_TRUE(near(image.at(160 - 19, 90 - 4), kSolid));
    // The picture reaches 25 pixels to each side and 10 up and down, so 19 and 4 are well inside
    // and 28 is just past the edge. A picture drawn at its reduced texture size would leave these
    // two points uncovered.
    EXPECT_TRUE(near(image.at(160 + 19, 90 + 4), kSolid));
    EXPECT_TRUE(near(image.at(160 + 28, 90), Offscreen::kBackground));
}

TEST(RenderSdl, ScreenshotIsAPngOfTheLastFrame) {
    Offscreen f;
    f.sprite("solid.svg", {-1, -0.5f, 0});
    // Only runs the frame; saving the screenshot then works from that last frame.
    f.f();
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(f.render.saveScreenshot(dir.path / "shot.png", error)) << error;
    sw::Image back;
    ASSERT_TRUE(sw::loadPng(dir.path / "shot.png", back, error)) << error;
    EXPECT_EQ(back.width, 320);
    EXPECT_EQ(back.height, 180);
    // The sprite is off the centre on both axes, so an image mirrored or upside down after saving
    // and loading would show background here.
    EXPECT_TRUE(near(back.at(60, 40), kSolid));
    EXPECT_TRUE(near(back.at(260, 140), Offscreen::kBackground));
}

TEST(RenderSdl, HeadlessRunWithoutABackendRefusesAScreenshot) {
    test::RenderFixture f;
    f.frames(1);
    std::string error;
    test::TempDir dir;
    EXPECT_FALSE(f.render.saveScreenshot(dir.path / "shot.png", error));
    // Looks for a part of the message, so that the refusal is known to come from the absence of a
    // backend and not from writing the file.
    EXPECT_NE(error.find("draws nothing"), std::string::npos) << error;
}

}  // namespace
