/*
 * Checks the list of draw commands that RenderSystem builds, and when that list goes to the
 * backend, without drawing a pixel. The tests place a camera and sprites through the fixture,
 * build a frame and read positions, sizes and order back. With the default screen and camera a
 * world unit is 100 pixels and the origin falls at (960, 540), y upwards; the expected numbers
 * rest on this. drawn() only builds the list, while frames() runs whole engine frames, as the
 * tests of presenting need.
 */
#include <gtest/gtest.h>

#include "render/particle_burst.h"
#include "render/render_backend.h"
#include "render_fixture.h"

namespace {

using sw::DrawCommand;
using sw::Vec2;
using sw::Vec3;

TEST(RenderSystem, WorldSpritesDrawByOrderThenCreation) {
    test::RenderFixture f;
    f.camera();
    f.sprite("solid.svg", {1, 0, 0}, 1);
    f.sprite("solid.svg", {2, 0, 0}, 0);
    f.sprite("solid.svg", {3, 0, 0}, 1);
    f.sprite("solid.svg", {4, 0, 0}, -1);
    f.sprite("solid.svg", {5, 0, 0}, 0).setEnabled(false);
    f.sprite("solid.svg", {6, 0, 0}, 0).object().setActive(false);
    f.sprite("", {7, 0, 0}, 0);  // no picture
    std::vector<float> xs;
    // Turns the pixel centre back into the world x that names each sprite: 1360 gives (1360 - 960)
    // / 100 = 4. The two sprites of order 1 must come out as 1, 3, the order they were created in.
    for (const DrawCommand& c : f.drawn()) xs.push_back((c.center.x - 960) / 100);
    EXPECT_EQ(xs, (std::vector<float>{4, 2, 1, 3}));
}

// A frame's list is kept to compare with the next one: its sprites refer to the names the
// renderer keeps, never to what drew them, whatever that does afterwards.
TEST(RenderSystem, ADrawnSpriteKeepsItsPictureWhateverItsDrawerDoesNext) {
    test::RenderFixture f;
    f.camera();
    sw::SpriteRenderer& s = f.sprite("solid.svg", {});
    std::string overlaid = "quadrants.svg", none;
    f.render.addOverlay([&](sw::DrawList& out) {
        DrawCommand c;
        c.sprite = overlaid;  // by name only, as a panel draws
        c.size = {10, 10};
        out.add(c);
        DrawCommand rect;
        rect.kind = DrawCommand::Kind::rect;
        rect.sprite = none;  // a plain rect, as an image without a picture draws
        out.add(rect);
    });
    f.render.buildFrame();
    // This must be a copy, since the next buildFrame replaces the renderer's own list.
    const sw::DrawList first = f.render.lastFrame();
    s.sprite = {"particle.svg"};
    // The overlay holds both strings by reference, so this changes the very text its commands were
    // made from. The saved list must still read the old names, and the next build picks up the new
    // ones.
    overlaid = none = "particle.svg";
    ASSERT_EQ(first.commands().size(), 3u);
    EXPECT_EQ(first.commands()[0].sprite, "solid.svg");
    EXPECT_EQ(first.commands()[1].sprite, "quadrants.svg");
    EXPECT_EQ(first.commands()[2].sprite, "");
    for (int i : {0, 1}) EXPECT_GE(first.commands()[i].picture, 0) << first.commands()[i].sprite << " has its number";
    f.render.buildFrame();
    EXPECT_NE(f.render.lastFrame(), first);
    EXPECT_EQ(f.render.lastFrame().commands()[0].sprite, "particle.svg");
    // A picture has one number whoever draws it: the sprite renderer's command and the overlay's,
    // which gave only a name, must agree.
    EXPECT_EQ(f.render.lastFrame().commands()[0].picture, f.render.lastFrame().commands()[1].picture);
}

TEST(RenderSystem, BackgroundFromTheMainCameraThenOverlaysInOrder) {
    test::RenderFixture f;
    f.sprite("solid.svg", {0, 0, 0});
    std::vector<std::string> calls;
    f.render.addOverlay([&](sw::DrawList& out) {
        calls.push_back("canvas after " + std::to_string(out.commands().size()));
        DrawCommand rect;
        rect.kind = DrawCommand::Kind::rect;
        out.add(rect);
    });
    f.render.addOverlay([&](sw::DrawList& out) { calls.push_back("top after " + std::to_string(out.commands().size())); });

    // No main camera: no world, but the overlays still draw.
    f.drawn();
    // Each overlay gets the list as filled so far, so the second one already counts the first
    // one's rect. The sprite is missing from the count because no camera shows it.
    EXPECT_EQ(calls, (std::vector<std::string>{"canvas after 0", "top after 1"}));
    EXPECT_EQ(f.render.lastFrame().clearColor, sw::DrawList{}.clearColor);

    calls.clear();
    f.camera().backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    f.frames(1);  // through the end of the frame
    EXPECT_EQ(calls, (std::vector<std::string>{"canvas after 1", "top after 2"}));
    EXPECT_EQ(f.render.lastFrame().clearColor, (sw::Color{0.1f, 0.2f, 0.3f, 1}));
}

struct Placement {
    const char* what;
    Vec3 scale;
    bool flipX, flipY;
    float parentTurn, ownTurn;
    // A side of 0 is not given: with both at 0 the picture's own size is used, and with one at 0
    // that side follows from the picture's shape.
    Vec2 size;  // field value, world units
    // Expected command:
    Vec2 pixels;
    bool drawnFlipX, drawnFlipY;
    float rotation;
};

class SpritePlacement : public ::testing::TestWithParam<Placement> {};

// solid.svg is 50 × 20 pixels: 0.5 × 0.2 world units at its own size.
TEST_P(SpritePlacement, SizeMirroringAndTurn) {
    const Placement& p = GetParam();
    test::RenderFixture f;
    f.camera();
    sw::SceneObject& parent = f.scene().createObject("Parent");
    parent.transform().setLocalRotation(p.parentTurn);
    parent.transform().setLocalPosition({1, 1, 0});
    sw::SpriteRenderer& s = f.sprite("solid.svg", {});
    // With false the sprite keeps its local position of zero and so lands on the parent at (1, 1),
    // which is pixel (1060, 640). The parent's turn then changes the rotation but not the centre.
    s.object().transform().setParent(&parent.transform(), false);
    s.object().transform().setLocalScale(p.scale);
    s.object().transform().setLocalRotation(p.ownTurn);
    s.flipX = p.flipX;
    s.flipY = p.flipY;
    s.size = p.size;

    const auto drawn = f.drawn();
    ASSERT_EQ(drawn.size(), 1u) << p.what;
    const DrawCommand& c = drawn[0];
    EXPECT_NEAR(c.center.x, 1060, 1e-3) << p.what;
    EXPECT_NEAR(c.center.y, 640, 1e-3) << p.what;
    EXPECT_NEAR(c.size.x, p.pixels.x, 1e-3) << p.what;
    EXPECT_NEAR(c.size.y, p.pixels.y, 1e-3) << p.what;
    EXPECT_EQ(c.flipX, p.drawnFlipX) << p.what;
    EXPECT_EQ(c.flipY, p.drawnFlipY) << p.what;
    EXPECT_NEAR(c.rotation, p.rotation, 1e-4) << p.what;
    EXPECT_EQ(c.sprite, "solid.svg") << p.what;
}

// Drawn size is the size in units times the scale without its sign, times 100 pixels. A width of 2
// alone gives 200, and the height follows as 200 × 20 / 50 = 80. A negative scale toggles the flip
// flag of its axis, so -2 with flipX set draws 100 pixels wide and unmirrored. Turns of parent and
// object add up: 30 + 15 = 45.
INSTANTIATE_TEST_SUITE_P(
    Render, SpritePlacement,
    ::testing::Values(
        Placement{"own size", {1, 1, 1}, false, false, 0, 0, {0, 0}, {50, 20}, false, false, 0},
        Placement{"negative x scale mirrors", {-1, 1, 1}, false, false, 0, 0, {0, 0}, {50, 20}, true, false, 0},
        Placement{"negative y scale mirrors", {1, -1, 1}, false, false, 0, 0, {0, 0}, {50, 20}, false, true, 0},
        Placement{"flag and negative scale cancel", {-2, 1, 1}, true, false, 0, 0, {0, 0}, {100, 20}, false, false, 0},
        Placement{"flags alone", {1, 1, 1}, true, true, 0, 0, {0, 0}, {50, 20}, true, true, 0},
        Placement{"turns with the object and its parent", {1, 1, 1}, false, false, 30, 15, {0, 0}, {50, 20}, false,
                  false, 45},
        Placement{"size in world units", {1, 1, 1}, false, false, 0, 0, {3, 1}, {300, 100}, false, false, 0},
        Placement{"one side given keeps the picture's shape", {1, 1, 1}, false, false, 0, 0, {2, 0}, {200, 80}, false,
                  false, 0},
        Placement{"scale times size", {2, 3, 1}, false, false, 0, 0, {1, 1}, {200, 300}, false, false, 0}));

// Counts what reaches the screen.
struct CountingBackend : sw::RenderBackend {
    explicit CountingBackend(int& presents) : presents(presents) {}
    bool present(const sw::DrawList&) override {
        ++presents;
        return true;
    }
    bool capture(const sw::DrawList&, sw::Image&, std::string&) override { return false; }
    // Refers to the test's own counter, because the backend itself is handed over to the render
    // system.
    int& presents;
};

TEST(RenderSystem, AnUnchangedFrameIsNotDrawnAgainUnlessTheScreenLostIt) {
    test::RenderFixture f;
    int presents = 0;
    f.render.setBackend(std::make_unique<CountingBackend>(presents));
    f.camera();
    sw::SpriteRenderer& s = f.sprite("solid.svg", {});
    f.frames(3);
    EXPECT_EQ(presents, 1) << "the first frame, then nothing new";
    s.transform().setLocalPosition({0.5f, 0, 0});
    f.frames(2);
    EXPECT_EQ(presents, 2) << "the move is drawn once";
    f.render.invalidate();
    f.frames(2);
    EXPECT_EQ(presents, 3) << "uncovered: drawn again";
    // The render system works on this same Screen object, so writing the field is enough for the
    // next frame to see it.
    f.screen.width = 1280;
    f.frames(1);
    EXPECT_EQ(presents, 4) << "a new size lays out anew";
    EXPECT_EQ(f.render.presentedFrames(), 4);
}

TEST(RenderSystem, EffectsMarkedOverUiDrawAfterTheCanvas) {
    test::RenderFixture f;
    f.camera();
    f.sprite("solid.svg", {1, 0, 0}, 50);
    auto& confetti = f.scene().createObject("Confetti").addComponent<sw::ParticleBurst>();
    // One particle makes one command, which the count of three below relies on.
    confetti.count = 1;
    confetti.overUi = true;
    f.render.addOverlay([](sw::DrawList& out) {
        DrawCommand dim;
        dim.kind = DrawCommand::Kind::rect;
        out.add(dim);
    });
    f.frames(1);
    const auto drawn = f.render.lastFrame().commands();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].sprite, "solid.svg");
    EXPECT_EQ(drawn[1].kind, DrawCommand::Kind::rect) << "the panel's dimming";
    EXPECT_EQ(drawn[2].sprite, "particle.svg") << "over it, though its order is lower than the sprite's";
}

TEST(RenderSystem, BackdropsGrowWithTheViewAtAnyShapeOfScreen) {
    struct Case {
        sw::Screen screen;
        Vec2 cover, width;  // pixels drawn
    };
    // The view is 10.8 units high, so 1080 pixels give 100 to a unit and 400 give 37.037. The
    // backdrop of 19.2 × 10.8 units is 1920 × 1080 at first; cover enlarges both sides by 2400 /
    // 1920 = 1.25 to 2400 × 1350, but leaves it alone on the 1440 screen, which it already fills.
    // Fit by width stretches only the width: on the 1280 screen the ground keeps its height of 2 ×
    // 37.037 = 74.074.
    for (const Case& c : {Case{{2400, 1080}, {2400, 1350}, {2400, 200}}, Case{{1440, 1080}, {1920, 1080}, {1920, 200}},
                          Case{{1280, 400}, {1280, 720}, {1280, 74.074f}}}) {
        test::RenderFixture f({}, c.screen);
        f.camera();
        auto& back = f.sprite("solid.svg", {});
        back.size = {19.2f, 10.8f};
        back.fit = sw::SpriteRenderer::Fit::cover;
        auto& ground = f.sprite("solid.svg", {0, -4.5f, 0});
        ground.size = {19.2f, 2};
        ground.fit = sw::SpriteRenderer::Fit::width;
        const auto drawn = f.drawn();
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_NEAR(drawn[0].size.x, c.cover.x, 0.5) << c.screen.width;
        EXPECT_NEAR(drawn[0].size.y, c.cover.y, 0.5) << c.screen.width;
        EXPECT_NEAR(drawn[1].size.x, c.width.x, 0.5) << c.screen.width;
        EXPECT_NEAR(drawn[1].size.y, c.width.y, 0.5) << c.screen.width;
    }
}

TEST(RenderSystem, TurnedCameraTurnsTheWorldBack) {
    test::RenderFixture f;
    // The camera's turn is taken off the sprite's: 50 - 20 = 30 degrees on the screen.
    f.camera().transform().setLocalRotation(20);
    f.sprite("solid.svg", {}).transform().setLocalRotation(50);
    EXPECT_NEAR(f.drawn().at(0).rotation, 30, 1e-4);
}

}  // namespace
