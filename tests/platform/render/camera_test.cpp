/*
 * Checks the camera's conversions between world and screen, the choice of the main camera, and its
 * aspect and axes. Each table case builds a fixture with its own screen, turns the camera and
 * converts one point both ways. Screen pixels start at the bottom-left corner with y upwards, as
 * the corner cases show.
 */
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {

using sw::Vec2;
using sw::Vec3;

struct Case {
    const char* what;
    sw::Screen screen;
    Vec3 eye;
    float turn;  // camera rotation, degrees
    // Half the view's height in world units: 5.4 shows 10.8 units, which is 100 pixels per unit on
    // a screen 1080 high.
    float size;
    Vec3 world;
    Vec2 pixels;
};

class CameraConversions : public ::testing::TestWithParam<Case> {};

TEST_P(CameraConversions, WorldToPixelsAndBack) {
    const Case& c = GetParam();
    test::RenderFixture f({}, c.screen);
    sw::Camera& cam = f.camera(c.eye, c.size);
    cam.transform().setLocalRotation(c.turn);

    const Vec2 px = cam.worldToScreen(c.world);
    EXPECT_NEAR(px.x, c.pixels.x, 0.01) << c.what;
    EXPECT_NEAR(px.y, c.pixels.y, 0.01) << c.what;
    // Starts from the expected pixels, not from px, so an error in one direction can't cancel the
    // same error in the other.
    const Vec3 back = cam.screenToWorld(c.pixels);
    EXPECT_NEAR(back.x, c.world.x, 1e-4) << c.what;
    EXPECT_NEAR(back.y, c.world.y, 1e-4) << c.what;
    EXPECT_EQ(back.z, 0) << c.what;
}

constexpr sw::Screen kLandscape{1920, 1080};
constexpr sw::Screen kPortrait{1080, 1920};

// In the turned case the camera's right is world up, so (0, 1) lands 100 pixels right of the
// centre, at 1060. In portrait one unit is 1920 / 10.8, about 177.8 pixels, so x = 1 lands near
// 717.8.
INSTANTIATE_TEST_SUITE_P(
    Camera, CameraConversions,
    ::testing::Values(
        Case{"centre", kLandscape, {0, 0, -10}, 0, 5.4f, {0, 0, 0}, {960, 540}},
        Case{"100 px per unit at 1080 high", kLandscape, {0, 0, -10}, 0, 5.4f, {1, 2, 0}, {1060, 740}},
        Case{"bottom-left corner", kLandscape, {0, 0, -10}, 0, 5.4f, {-9.6f, -5.4f, 0}, {0, 0}},
        Case{"top-right corner", kLandscape, {0, 0, -10}, 0, 5.4f, {9.6f, 5.4f, 0}, {1920, 1080}},
        Case{"follows the eye", kLandscape, {3, -2, -10}, 0, 5.4f, {4, -1, 0}, {1060, 640}},
        Case{"zoomed out", kLandscape, {0, 0, -10}, 0, 10.8f, {2, 0, 0}, {1060, 540}},
        Case{"turned camera: world up runs to the right", kLandscape, {0, 0, -10}, 90, 5.4f, {0, 1, 0}, {1060, 540}},
        Case{"portrait: height sets the scale", kPortrait, {0, 0, -10}, 0, 5.4f, {1, 5.4f, 0}, {540 + 1920 / 10.8f, 1920}},
        Case{"portrait: left edge", kPortrait, {0, 0, -10}, 0, 5.4f, {-540 / (1920 / 10.8f), 0, 0}, {0, 960}}));

TEST(Camera, MainIsTheFirstLiveCameraTaggedMainCamera) {
    test::RenderFixture f;
    f.camera({}, 1, "Untagged");
    f.camera({}, 2).setEnabled(false);
    sw::Camera& off = f.camera({}, 3);
    off.object().setActive(false);
    sw::Camera& expected = f.camera({}, 4);
    f.camera({}, 5);
    EXPECT_EQ(sw::Camera::main(f.scene()), &expected);
    f.scene().destroy(expected.object());
    f.frames(1);
    // The sizes 1 to 5 tell the cameras apart, so the next in line is known by its 5 without
    // touching the destroyed one.
    EXPECT_EQ(sw::Camera::main(f.scene())->orthographicSize, 5);
}

TEST(Camera, AspectAndAxesFollowTheScreenAndTheObject) {
    test::RenderFixture f({}, {1280, 720});
    sw::Camera& cam = f.camera();
    EXPECT_NEAR(cam.aspect(), 16.0 / 9.0, 1e-6);
    cam.transform().setLocalRotation(90);
    EXPECT_NEAR(cam.right().x, 0, 1e-6);
    EXPECT_NEAR(cam.right().y, 1, 1e-6);
    EXPECT_NEAR(cam.up().x, -1, 1e-6);
    EXPECT_EQ(cam.forward(), (Vec3{0, 0, 1}));
    // No frame runs in between: the aspect has to come from the screen as it is at the call.
    f.screen = {720, 1280};  // the window turned
    EXPECT_NEAR(cam.aspect(), 9.0 / 16.0, 1e-6);
}

}  // namespace
