/*
 * Checks the camera components by running small scenes in a headless game and reading back
 * transforms, camera sizes and log entries. Most tests build their scene as JSON text from the
 * helpers at the top, set the screen size, advance some frames and compare with numbers worked out
 * by hand. The puzzle level test instead loads the real scenes of the build list and checks that
 * the background covers the view.
 */
#include <gtest/gtest.h>

#include <regex>

#include "camera/camera_controller.h"
#include "camera/camera_solution.h"
#include "render/camera.h"
#include "render/sprite_renderer.h"
#include "support/headless.h"

using namespace sw;

namespace {

// The screen size is set before the scene loads, so components that read it at their start see the
// test's size. A failed load is reported with EXPECT because the fatal ASSERT macros return from
// the function and cannot be used in a constructor.
struct CameraGame : test::HeadlessGame {
    CameraGame(int width, int height, const std::string& objects) {
        host.screen = {width, height};
        EXPECT_TRUE(loadText(R"({"name": "Cam", "objects": [)" + objects + "]}"));
    }
    // The result of find is dereferenced unchecked, so the path must name an object that is still
    // in the scene.
    SceneObject& object(const std::string& path) { return *host.engine.scene().find(path); }
    Camera& camera() { return *object("Main Camera").getComponent<Camera>(); }
    // Joins every entry above plain information, so an empty string means that neither a warning
    // nor an error was logged.
    std::string warnings() const {
        std::string s;
        for (const auto& e : host.log.entries())
            if (e.level != LogLevel::info) s += e.text + "\n";
        return s;
    }
};

// The extra fields are pasted straight after the type's closing quote, so they must be empty or
// begin with a comma.
std::string followCamera(const std::string& type, const std::string& fields, Vec3 at = {0, 0, -10}) {
    return R"({"name": "Main Camera", "tag": "MainCamera", "position": [)" + std::to_string(at.x) + ", " +
           std::to_string(at.y) + ", " + std::to_string(at.z) + R"(],
               "components": [{"type": "Camera"}, {"type": ")" + type + R"("  )" + fields + "}]}";
}

// Begins with a comma because it is appended to the camera in the same object list; its id is what
// "#target" refers to.
const char* kTarget = R"(, {"id": "target", "name": "Target", "position": [10, 4, 2]})";

struct Zoom {
    const char* type;
    int height;
    float orthographicSize;
};

// The width stays at 1920 while the height varies. CameraController gives 1080 / 100 / 0.7, about
// 15.43, and CameraController_m divides by 80: 1080 gives 13.5 and 2400 gives 30.
TEST(FollowCamera, ZoomsFromTheScreenHeightByItsOwnDivisor) {
    for (Zoom z : {Zoom{"CameraController", 1080, 1080 / 100.0f / 0.7f}, Zoom{"CameraController_m", 1080, 13.5f},
                   Zoom{"CameraController", 720, 720 / 100.0f / 0.7f}, Zoom{"CameraController_m", 2400, 30}}) {
        CameraGame g(1920, z.height, followCamera(z.type, ""));
        g.frames(1);
        EXPECT_NEAR(g.camera().orthographicSize, z.orthographicSize, 1e-4) << z.type << " at " << z.height;
    }
}

TEST(FollowCamera, BlendsAShareOfTheGapEachFrameAndAddsTheOffsetAfterwards) {
    {
        // At speed 1 the whole gap closes in one frame, so x and y land on the target and z ends
        // at 2 − 12 = −10.
        CameraGame g(1920, 1080, followCamera("CameraController", R"(, "Player": "#target", "m_speed": 1)") + kTarget);
        g.frames(1);
        const Vec3 p = g.object("Main Camera").transform().position();
        EXPECT_FLOAT_EQ(p.x, 10);
        EXPECT_FLOAT_EQ(p.y, 4);
        EXPECT_FLOAT_EQ(p.z, 2 - 12);
    }
    // The default 0.1 closes a tenth of the gap per frame, whatever the frame time; z settles
    // at the target's z − 12 / 0.1.
    CameraGame g(1920, 1080, followCamera("CameraController_m", R"(, "Player": "#target")") + kTarget);
    // From x 0 the camera covers a tenth of 10 and reaches 1. In z it covers a tenth of the 12
    // units between −10 and 2, and the offset of −12 then takes it to −20.8.
    g.frames(1);
    EXPECT_NEAR(g.object("Main Camera").transform().position().x, 1, 1e-5);
    EXPECT_NEAR(g.object("Main Camera").transform().position().z, -10 + 1.2 - 12, 1e-4);
    // This frame is a tenth of a second long, yet x moves by a tenth of the remaining 9, to 1.9; a
    // blend scaled by time would land elsewhere.
    g.host.frame(1.0 / 10);
    EXPECT_NEAR(g.object("Main Camera").transform().position().x, 1.9, 1e-5);
    // The gap left in x shrinks by 0.9 each frame, so 400 frames make it negligible. In z the
    // blend and the offset cancel when a tenth of the gap equals 12, which is 120 units behind the
    // target.
    g.frames(400);
    const Vec3 settled = g.object("Main Camera").transform().position();
    EXPECT_NEAR(settled.x, 10, 1e-3);
    EXPECT_NEAR(settled.y, 4, 1e-3);
    EXPECT_NEAR(settled.z, 2 - 120, 1e-2);
}

TEST(FollowCamera, BlendFactorIsClampedToZeroToOne) {
    // Speed 2 acts as 1 and stops at 10 instead of overshooting to 20; speed −1 acts as 0 and
    // stays at 0 instead of backing away to −10.
    for (auto [speed, x] : {std::pair{2.0f, 10.0f}, std::pair{-1.0f, 0.0f}}) {
        CameraGame g(1920, 1080,
                     followCamera("CameraController", R"(, "Player": "#target", "m_speed": )" + std::to_string(speed)) +
                         kTarget);
        g.frames(1);
        EXPECT_FLOAT_EQ(g.object("Main Camera").transform().position().x, x) << speed;
    }
}

TEST(FollowCamera, StopsWhereItIsWhenTheTargetIsGoneButKeepsZooming) {
    CameraGame g(1920, 1080, followCamera("CameraController", R"(, "Player": "#target")") + kTarget);
    g.frames(5);
    g.host.engine.scene().destroy(g.object("Target"));
    // The position is sampled one frame after the target is destroyed, and the three later frames
    // must not change it.
    g.frames(1);
    const Vec3 stopped = g.object("Main Camera").transform().position();
    // A new height after the loss shows that zooming does not depend on the target: 720 has to
    // give about 10.29.
    g.host.screen = {1280, 720};
    g.frames(3);
    EXPECT_EQ(g.object("Main Camera").transform().position().x, stopped.x);
    EXPECT_EQ(g.object("Main Camera").transform().position().z, stopped.z);
    EXPECT_NEAR(g.camera().orthographicSize, 720 / 100.0f / 0.7f, 1e-4);
    EXPECT_EQ(g.warnings(), "");
}

struct Fit {
    int width, height;
    float orthographicSize;
    const char* size;  // the sprite's size in world units; "[0, 0]": the picture's own
    Vec2 scale;
};

// The background starts at scale 3 on every axis, so the expected values can only come from the
// component overwriting them, z included.
std::string fitScene(const Fit& f) {
    return R"({"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
               "components": [{"type": "Camera", "orthographicSize": )" +
           std::to_string(f.orthographicSize) + R"(}]},
             {"id": "bg", "name": "Background", "scale": [3, 3, 3],
              "components": [{"type": "SpriteRenderer", "sprite": "background.svg", "size": )" +
           f.size + R"(},
                             {"type": "CameraSolution", "backGroundImage": "#bg", "camera": "#cam"}]})";
}

TEST(CameraSolution, StretchesTheBackgroundToFillTheViewAtAnyAspect) {
    // The picture's own size is known to the renderer, so a throwaway game with no objects is
    // started just to ask for it.
    const Vec2 own = [] {
        CameraGame g(1920, 1080, "");
        return g.host.render->pictureSize("background.svg");
    }();
    ASSERT_GT(own.x, 0);
    // The view is twice orthographicSize high and that times the aspect wide. At 2400 × 1080 with
    // 5.4 it measures 24 × 10.8, so a 19.2 × 10.8 sprite is scaled by 24 / 19.2 = 1.25 in x and 1
    // in y.
    for (const Fit& f : {Fit{1920, 1080, 5, "[10, 5]", {16.0f / 9, 2}},       // 1000 × 500 pixels
                         Fit{1920, 1080, 5.4f, "[19.2, 10.8]", {1, 1}},         // 16:9 level
                         Fit{2400, 1080, 5.4f, "[19.2, 10.8]", {1.25f, 1}},     // 20:9
                         Fit{2340, 1080, 5.4f, "[19.2, 10.8]", {1.21875f, 1}},  // 19.5:9
                         Fit{1440, 1080, 5.4f, "[19.2, 10.8]", {0.75f, 1}},     // 4:3
                         Fit{1080, 1920, 5.4f, "[19.2, 10.8]", {0.3164062f, 1}},
                         Fit{1280, 720, 5.4f, "[0, 0]", {1080 * 16.0f / 9 / own.x, 1080 / own.y}}}) {
        CameraGame g(f.width, f.height, fitScene(f));
        g.frames(1);
        const Vec3 s = g.object("Background").transform().localScale();
        EXPECT_NEAR(s.x, f.scale.x, 1e-4) << f.width << "x" << f.height << " " << f.size;
        EXPECT_NEAR(s.y, f.scale.y, 1e-4) << f.width << "x" << f.height << " " << f.size;
        EXPECT_EQ(s.z, 0);
    }
}

TEST(CameraSolution, FitsOnceAtStartAndWarnsWhenThereIsNoPicture) {
    CameraGame g(1440, 1080, fitScene({1440, 1080, 5.4f, "[19.2, 10.8]", {}}));
    g.frames(1);
    // Both the screen and the zoom change after the start. A refit would give a view about 35.56
    // wide and a scale near 1.85, so the old 0.75 shows that none took place.
    g.host.screen = {2400, 1080};
    g.camera().orthographicSize = 8;
    g.frames(2);
    EXPECT_NEAR(g.object("Background").transform().localScale().x, 0.75f, 1e-5) << "no refit";

    // The renderer here has no sprite and so no size to divide by; the scale has to stay at 1 and
    // the warning has to name the object.
    CameraGame bare(1920, 1080, R"({"id": "cam", "name": "Main Camera", "tag": "MainCamera",
                                    "components": [{"type": "Camera"}]},
                                   {"id": "bg", "name": "Sky", "components": [{"type": "SpriteRenderer"},
                                    {"type": "CameraSolution", "backGroundImage": "#bg", "camera": "#cam"}]})");
    bare.frames(1);
    EXPECT_EQ(bare.object("Sky").transform().localScale().x, 1);
    EXPECT_NE(bare.warnings().find("'Sky' shows no picture"), std::string::npos) << bare.warnings();
}

// Every puzzle level of the build list, at a wide, a standard and a square-ish screen: the
// drawn background covers the whole view, so no camera colour shows at the edges.
TEST(CameraSolution, EveryPuzzleLevelShowsNoEmptyBorderAtAnyAspect) {
    // regex_match must cover the whole file name, so Level12.json counts while a name with
    // anything before or after that pattern does not.
    const std::regex level(R"(Level\d+\.json)");
    int levels = 0;
    test::HeadlessGame probe;
    for (const auto& entry : probe.host.engine.scenes().buildList()) {
        if (!std::regex_match(entry.file, level)) continue;
        ++levels;
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{1440, 1080}}) {
            // Every level and screen size gets a fresh game, with the screen set before the start
            // because the background is fitted only once.
            test::HeadlessGame g;
            g.host.screen = {w, h};
            ASSERT_TRUE(g.start(entry.name));
            g.frames(2);
            const SceneObject* bg = g.host.engine.scene().find("Background");
            ASSERT_NE(bg, nullptr) << entry.file;
            EXPECT_NE(g.host.engine.scene().findFirst<stepwise::CameraSolution>(), nullptr) << entry.file;
            const Camera* cam = Camera::main(g.host.engine.scene());
            // The factor 0.01 turns pixels into world units at 100 pixels per unit, the unit in
            // which the camera's size is given.
            const Vec2 size = bg->getComponent<SpriteRenderer>()->pixelSize() * 0.01f;
            const Vec3 scale = bg->transform().lossyScale();
            const Vec2 centre = bg->transform().position().xy() - cam->transform().position().xy();
            const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
            // The distance between the centres plus half the view must fit within half the
            // background. An exact fit makes both sides equal, so the small allowance absorbs
            // rounding.
            EXPECT_LE(std::abs(centre.x) + halfW, size.x * scale.x / 2 + 1e-3) << entry.file << " at " << w << "x" << h;
            EXPECT_LE(std::abs(centre.y) + halfH, size.y * scale.y / 2 + 1e-3) << entry.file << " at " << w << "x" << h;
        }
    }
    // Without this count the test would pass without checking anything if no file name matched.
    EXPECT_GE(levels, 3);
}

TEST(Parallax, ScrollsLeftInItsOwnFrameAndJumpsBackAtItsBoundKeepingY) {
    auto strip = [](float x, float z, float rotation) {
        return R"({"name": "Strip", "position": [)" + std::to_string(x) + ", 2, " + std::to_string(z) +
               R"(], "rotation": )" + std::to_string(rotation) +
               R"(, "components": [{"type": "Parallax", "speed": 6, "endX": -10, "StartX": 10}]})";
    };
    {
        CameraGame g(1920, 1080, strip(0, 3, 0));
        // Speed 6 over a quarter of a second moves the strip 1.5 units to the left.
        g.host.frame(0.25);
        const Vec3 p = g.object("Strip").transform().position();
        EXPECT_NEAR(p.x, -1.5, 1e-5);
        EXPECT_EQ(p.z, 3);
    }
    {
        // Turned upside down, its own left is the world's right.
        CameraGame g(1920, 1080, strip(0, 0, 180));
        g.host.frame(0.25);
        EXPECT_NEAR(g.object("Strip").transform().position().x, 1.5, 1e-4);
    }
    {
        // Landing exactly on endX jumps back in the same frame, to z 0.
        CameraGame g(1920, 1080, strip(-8.5f, 3, 0));
        // −8.5 − 1.5 is exactly −10, which floats hold without rounding, so this checks that the
        // bound itself counts as reached.
        g.host.frame(0.25);
        const Vec3 p = g.object("Strip").transform().position();
        EXPECT_EQ(p.x, 10);
        EXPECT_EQ(p.y, 2);
        EXPECT_EQ(p.z, 0);
    }
    {
        // While paused nothing moves.
        CameraGame g(1920, 1080, strip(0, 0, 0));
        g.host.engine.time().timeScale = 0;
        g.host.frame(0.25);
        EXPECT_EQ(g.object("Strip").transform().position().x, 0);
    }
}

}  // namespace
