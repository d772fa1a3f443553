/*
 * Tests the controller file reader in two ways: faulty texts must be refused with an exact
 * message, and two controllers from the game's assets must load and animate as intended. The
 * second part runs real engine frames and looks at the SpriteRenderer, so it covers the path from
 * file through Animator to the picture shown. Parameters are set between frames and take effect in
 * the next one.
 */
#include "data/anim_controller.h"

#include <gtest/gtest.h>

#include "anim/animator.h"
#include "files/asset_files.h"
#include "render/sprite_renderer.h"
#include "support/engine_fixture.h"

using namespace sw;

namespace {

TEST(AnimControllerFile, MistakesAreReportedWithWhereTheyAre) {
    struct Case {
        std::string text, error;
    };
    const std::string a = R"({"name": "A"})";
    // Each text has one mistake, and the message leads to it by position and, where there is one,
    // by name. Positions count from 0, so the second of two states called A is states[1].
    const std::vector<Case> cases = {
        {R"({"states": [{"name": "A"}], "stats": 1})", "unknown key 'stats'"},
        {R"({"parameters": []})", "expected \"states\": a list of at least one state"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1] 'A': the name is used twice"},
        {R"({"states": [{"name": "any"}]})",
         "states[0] 'any': \"any\" names every state in transitions; a state cannot be called so"},
        {R"({"states": [{"name": "A", "sprites": ["a.svg"], "fade": {"to": 0}, "duration": 1}]})",
         "states[0] 'A': a state either shows \"sprites\" or runs one of \"move\", \"scale\", \"fade\""},
        {R"({"states": [{"name": "A", "fade": {"to": 0}}]})",
         "states[0] 'A': 'duration': expected the seconds the motion takes"},
        {R"({"states": [{"name": "A", "move": {"from": [0, 0, 0], "to": [1, 1]}, "duration": 1}]})",
         "states[0] 'A': 'move.from': expected [x, y] or [x, y, z], as many as in \"to\""},
        {R"({"states": [{"name": "A", "fade": {"to": 0}, "duration": 1, "fps": 4}]})",
         "states[0] 'A': 'fps' belongs to a state that shows \"sprites\""},
        {R"({"parameters": [{"name": "p", "type": "int", "default": 1.5}], "states": [{"name": "A"}]})",
         "parameters[0] 'p': 'default': expected a whole number"},
        {R"({"parameters": [{"name": "p", "type": "string"}], "states": [{"name": "A"}]})",
         "parameters[0] 'p': 'type': expected \"bool\", \"float\", \"int\" or \"trigger\""},
        {R"({"states": [{"name": "A"}], "entry": "Z"})", "entry: no state 'Z'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})",
         "transitions[0]: 'from': expected the state it leaves, or \"any\""},
        {R"({"parameters": [{"name": "p", "type": "bool"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "when": [{"parameter": "p", "greater": 0}]}]})",
         "transitions[0]: when[0]: a bool is tested with \"equals\": true or false"},
        {R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "when": [{"parameter": "t", "equals": true}]}]})",
         "transitions[0]: when[0]: a trigger is named alone: {\"parameter\": \"t\"}"},
        {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "when": [{"parameter": "f"}]}]})",
         "transitions[0]: when[0]: expected one test: \"equals\", \"greater\" or \"less\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "when": [{"parameter": "q"}]}]})",
         "transitions[0]: when[0]: no parameter 'q'"},
    };
    for (const Case& c : cases) {
        AnimController out;
        std::vector<std::string> errors;
        EXPECT_FALSE(parseController(c.text, out, errors)) << c.text;
        // Comparing the whole list checks the wording and also that one mistake gives one message,
        // with no others following from it.
        EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.text;
    }
}

// The game's own controllers: they load, and drive the walker and the screen fade as meant.
struct Shipped : test::EngineFixture {
    // Loads a controller from the game's assets and puts it on a new object of the same name, next
    // to the SpriteRenderer it drives. A failed load is reported with its messages but does not
    // end the test, since EXPECT_TRUE goes on. The returned Animator lives in this fixture's
    // scene, so the fixture has to outlast its use.
    Animator& run(const std::string& name) {
        auto c = std::make_shared<AnimController>();
        std::vector<std::string> errors;
        EXPECT_TRUE(
            loadController(sw::AssetFiles(STEPWISE_ASSETS_DIR), name, *c, errors))
            << test::joinLines(errors);
        SceneObject& o = scene().createObject(name);
        o.addComponent<SpriteRenderer>();
        Animator& a = o.addComponent<Animator>();
        a.setController(std::move(c));
        return a;
    }
    // Both helpers read what the renderer would draw, not the Animator's own state. They use the
    // component without a null check, so pass them an Animator made by run().
    static std::string sprite(Animator& a) { return a.object().getComponent<SpriteRenderer>()->sprite.file; }
    static float alpha(Animator& a) { return a.object().getComponent<SpriteRenderer>()->color.a; }
};

TEST(AnimShippedControllers, TheWalkerWalksWhileIsWalkingHolds) {
    Shipped f;
    Animator& a = f.run("Walker");
    f.frames(1);
    EXPECT_EQ(Shipped::sprite(a), "walker_idle.svg");
    a.setBool("IsWalking", true);
    std::vector<std::string> shown;
    // Two pictures at 8 fps last 0.25 seconds, or 15 frames at 60 a second, 7.5 for each. Frames 0
    // to 7 show the first picture, 8 to 14 the second, which makes the count of 7 below, and frame
    // 15 is back at the first.
    for (int i = 0; i < 16; ++i) {
        f.frames(1);
        shown.push_back(Shipped::sprite(a));
    }
    EXPECT_EQ(a.currentState(), "Walk");
    EXPECT_EQ(shown.front(), "walker_walk1.svg");
    EXPECT_EQ(shown.back(), "walker_walk1.svg") << "two pictures at 8 fps: round again after 15 frames";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "walker_walk2.svg"), 7);
    a.setBool("IsWalking", false);
    f.frames(1);
    EXPECT_EQ(Shipped::sprite(a), "walker_idle.svg");
}

TEST(AnimShippedControllers, TheScreenFadeFadesInThenOutOnEnd) {
    Shipped f;
    Animator& a = f.run("ScreenFade");
    f.frames(1);
    EXPECT_GT(Shipped::alpha(a), 0.9f) << "a scene opens behind an opaque panel";
    // With the frame above this makes 30, by which the panel must be fully clear.
    f.frames(29);
    EXPECT_FLOAT_EQ(Shipped::alpha(a), 0);
    a.setTrigger("end");
    // This frame enters FadeOut at the start of its motion and adds no time to it. The fade lasts
    // 54 frames, so 27 more reach half and another 27 the end. Had the entering frame counted, the
    // alpha would be 28/54, about 0.519, and miss the tolerance of 1e-4.
    f.frames(1);
    EXPECT_EQ(a.currentState(), "FadeOut");
    f.frames(27);
    EXPECT_NEAR(Shipped::alpha(a), 0.5f, 1e-4);
    f.frames(27);
    EXPECT_FLOAT_EQ(Shipped::alpha(a), 1);
}

}  // namespace
