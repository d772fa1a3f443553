/*
 * Runs animators on controllers written as JSON text and checks transitions, the playback of
 * states, parameters and loading. The fixture parses a controller, hands it to a new object with a
 * sprite and leaves the test to change parameters and count frames of 1/60 s. Changes to
 * parameters take effect in the next frame, which is why the tests run a frame between setting a
 * value and reading the state. The loading tests go through scene text and the fixture assets
 * instead, and check error lines and the sharing of controllers.
 */
#include "anim/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <nlohmann/json.hpp>

#include "anim/anim_types.h"
#include "app/dump.h"
#include "render/sprite_renderer.h"
#include "support/engine_fixture.h"

using namespace sw;

namespace {

// Registers the animation types before a test body runs, so scene text loaded later can name an
// Animator.
struct AnimFixture : test::EngineFixture {
    AnimFixture() { registerAnimTypes(types); }

    // An object with a sprite and an animator running the controller text.
    Animator& animator(const std::string& text, const std::string& name = "Hero") {
        auto c = std::make_shared<AnimController>();
        std::vector<std::string> errors;
        EXPECT_TRUE(parseController(text, *c, errors)) << test::joinLines(errors);
        // Warnings quote this name; the parameter test below looks for 'Test' in the log.
        c->name = "Test";
        SceneObject& o = scene().createObject(name);
        // The sprite helper below reads through this component without a null check, so it only
        // suits objects made here or given a renderer by the test.
        o.addComponent<SpriteRenderer>();
        Animator& a = o.addComponent<Animator>();
        a.setController(std::move(c));
        return a;
    }
    static SpriteRenderer& sprite(Animator& a) { return *a.object().getComponent<SpriteRenderer>(); }
};

TEST(AnimTransitions, ConditionsOnBoolFloatAndIntParameters) {
    struct Case {
        const char* name;
        const char* parameter;
        const char* when;
        // The miss puts the parameter on the wrong side or exactly on the limit, and the hit goes
        // just past it: 0.5 does not pass "greater 0.5", 0.6 does.
        std::function<void(Animator&)> miss, hit;
    };
    // Some defaults are there to keep the first frame in A. A float starts at 1 for "less 0.1"
    // because 0 would pass at once, and a bool starts at true for "equals false".
    const std::vector<Case> cases = {
        {"bool equals true", R"({"name": "p", "type": "bool"})", R"("equals": true)",
         [](Animator& a) { a.setBool("p", false); }, [](Animator& a) { a.setBool("p", true); }},
        {"bool equals false", R"({"name": "p", "type": "bool", "default": true})", R"("equals": false)",
         [](Animator& a) { a.setBool("p", true); }, [](Animator& a) { a.setBool("p", false); }},
        {"float greater", R"({"name": "p", "type": "float"})", R"("greater": 0.5)",
         [](Animator& a) { a.setFloat("p", 0.5f); }, [](Animator& a) { a.setFloat("p", 0.6f); }},
        {"float less", R"({"name": "p", "type": "float", "default": 1})", R"("less": 0.1)",
         [](Animator& a) { a.setFloat("p", 0.1f); }, [](Animator& a) { a.setFloat("p", 0.05f); }},
        {"int equals", R"({"name": "p", "type": "int"})", R"("equals": 3)", [](Animator& a) { a.setInteger("p", 2); },
         [](Animator& a) { a.setInteger("p", 3); }},
        {"int greater", R"({"name": "p", "type": "int"})", R"("greater": 2)", [](Animator& a) { a.setInteger("p", 2); },
         [](Animator& a) { a.setInteger("p", 3); }},
        {"int less", R"({"name": "p", "type": "int", "default": 5})", R"("less": 0)",
         [](Animator& a) { a.setInteger("p", 0); }, [](Animator& a) { a.setInteger("p", -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so no state or parameter carries over from the one before.
        AnimFixture f;
        Animator& a = f.animator(std::string(R"({"parameters": [)") + c.parameter + R"(],
            "states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "when": [{"parameter": "p", )" +
                                 c.when + "}]}]}");
        f.frames(1);
        EXPECT_EQ(a.currentState(), "A") << "the default does not pass";
        c.miss(a);
        f.frames(1);
        EXPECT_EQ(a.currentState(), "A");
        c.hit(a);
        f.frames(1);
        EXPECT_EQ(a.currentState(), "B");
    }
}

TEST(AnimTransitions, OneTriggerFiresOneTransitionAndStaysSetUntilConsumed) {
    AnimFixture f;
    Animator& a = f.animator(R"({"parameters": [{"name": "go", "type": "trigger"}],
        "states": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
        "transitions": [{"from": "A", "to": "B", "when": [{"parameter": "go"}]},
                        {"from": "B", "to": "C", "when": [{"parameter": "go"}]}]})");
    f.frames(1);
    a.setTrigger("go");
    f.frames(1);
    EXPECT_EQ(a.currentState(), "B");
    // B to C waits for the same trigger, so a trigger left set would have taken the animator on to
    // C during these frames.
    f.frames(5);
    EXPECT_EQ(a.currentState(), "B") << "the trigger was consumed by A → B";
    a.setTrigger("go");
    // Taken back before a frame has run, so the trigger is not seen at all and B to C does not
    // fire.
    a.resetTrigger("go");
    f.frames(1);
    EXPECT_EQ(a.currentState(), "B");

    // Set while no transition can take it yet: it waits.
    Animator& w = f.animator(R"({"parameters": [{"name": "go", "type": "trigger"}],
        "states": [{"name": "Slow", "fade": {"to": 0}, "duration": 0.5}, {"name": "Done"}],
        "transitions": [{"from": "Slow", "to": "Done", "exitTime": true, "when": [{"parameter": "go"}]}]})",
                             "Waiter");
    f.frames(1);
    w.setTrigger("go");
    // Now at frame 21 of the 30 that the fade of 0.5 s takes: the trigger is set, but the exit
    // time holds the transition back. The next ten frames reach 31, and the trigger set 30 frames
    // earlier still counts.
    f.frames(20);
    EXPECT_EQ(w.currentState(), "Slow");
    f.frames(10);
    EXPECT_EQ(w.currentState(), "Done");
}

TEST(AnimTransitions, AnyStateTransitionsAndTheEntryState) {
    AnimFixture f;
    // The entry names B although A is listed first. The transition from "any" also covers Hurt
    // itself, and its condition stays true after the change.
    Animator& a = f.animator(R"({"parameters": [{"name": "hurt", "type": "bool"}], "entry": "B",
        "states": [{"name": "A"}, {"name": "B"}, {"name": "Hurt", "fade": {"to": 0}, "duration": 1}],
        "transitions": [{"from": "any", "to": "Hurt", "when": [{"parameter": "hurt", "equals": true}]}]})");
    f.frames(1);
    EXPECT_EQ(a.currentState(), "B");
    a.setBool("hurt", true);
    f.frames(30);
    EXPECT_EQ(a.currentState(), "Hurt");
    // The first of the 30 frames enters the state at time 0 and the other 29 add 1/60 s each.
    // Entering again in each frame would hold the time at 0.
    EXPECT_NEAR(a.stateTime(), 29.0 / 60, 1e-9) << "entered once, not restarted each frame";

    // Without an entry the first state in the list is where the animator begins.
    Animator& first = f.animator(R"({"states": [{"name": "A"}, {"name": "B"}]})", "Plain");
    f.frames(1);
    EXPECT_EQ(first.currentState(), "A");
}

TEST(AnimTransitions, ExitTimeWaitsUntilTheStateHasPlayedThroughOnce) {
    struct Case {
        const char* name;
        const char* state;
        // The frame in which the transition fires, counted from the start: two pictures at 8 fps
        // last 0.25 s or 15 frames, and a fade of 0.5 s lasts 30. A state with nothing to play is
        // through after one frame.
        int framesToPlayThrough;
    };
    const std::vector<Case> cases = {
        {"looping sprites", R"({"name": "A", "sprites": ["a.svg", "b.svg"], "fps": 8})", 15},  // 0.25 s
        {"fade", R"({"name": "A", "fade": {"to": 0}, "duration": 0.5})", 30},
        {"still", R"({"name": "A"})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimFixture f;
        Animator& a = f.animator(std::string(R"({"states": [)") + c.state + R"(, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "exitTime": true}]})");
        // One frame short of the end. For the still state this is zero frames, so no state has
        // been entered by a frame yet and the check for A is left out.
        f.frames(c.framesToPlayThrough - 1);
        if (c.framesToPlayThrough > 1) {
            EXPECT_EQ(a.currentState(), "A");
        }
        f.frames(1);
        EXPECT_EQ(a.currentState(), "B");
    }
}

TEST(AnimStates, SpriteFramesAdvanceAtTheirRate) {
    struct Case {
        bool loop;
        int frame;  // at 60 frames a second
        const char* shown;
    };
    // At 8 fps a picture lasts 7.5 frames of 1/60 s.
    for (Case c : {Case{true, 1, "a.svg"}, Case{true, 7, "a.svg"}, Case{true, 8, "b.svg"}, Case{true, 14, "b.svg"},
                   Case{true, 15, "a.svg"}, Case{false, 15, "b.svg"}, Case{false, 60, "b.svg"}}) {
        // Frame numbers count from the start of the animator, so each row needs a fresh one. Frame
        // 7 is 0.117 s, before the change at 0.125 s, and frame 8 is 0.133 s, after it. Frame 15
        // is 0.25 s, the end of the list: a loop shows the first picture again, otherwise the last
        // one stays.
        AnimFixture f;
        Animator& a = f.animator(std::string(R"({"states": [{"name": "Walk", "sprites": ["a.svg", "b.svg"],
            "fps": 8, "loop": )") +
                                 (c.loop ? "true" : "false") + "}]}");
        f.frames(c.frame);
        EXPECT_EQ(AnimFixture::sprite(a).sprite.file, c.shown) << "loop " << c.loop << " frame " << c.frame;
    }
}

TEST(AnimStates, MoveScaleAndFadeRunOverTheirDurationAndThenLetGo) {
    struct Case {
        const char* name;
        const char* state;
        std::function<Vec3(Animator&)> read;
        Vec3 half, end;
    };
    auto position = [](Animator& a) { return a.transform().localPosition(); };
    auto scale = [](Animator& a) { return a.transform().localScale(); };
    // Packs the alpha of the object and of its first child into one Vec3, so a fade is read and
    // compared like a position.
    auto alphas = [](Animator& a) {
        SceneObject* child = a.object().transform().children().front();
        return Vec3{AnimFixture::sprite(a).color.a, child->getComponent<SpriteRenderer>()->color.a, 0};
    };
    // Half values are the midpoints, as the motion is linear. The move without "from" begins at
    // (1, 1, 7), so halfway to (3, 0, 1) it is at (2, 0.5, 4). A target with two numbers leaves z
    // alone, which is why the first row keeps its 7.
    const std::vector<Case> cases = {
        {"move", R"("move": {"from": [0, 0], "to": [2, 4]})", position, {1, 2, 7}, {2, 4, 7}},
        {"move from where it is", R"("move": {"to": [3, 0, 1]})", position, {2, 0.5f, 4}, {3, 0, 1}},
        {"scale", R"("scale": {"from": [1, 1, 1], "to": [3, 5, 1]})", scale, {2, 3, 1}, {3, 5, 1}},
        {"fade, children too", R"("fade": {"from": 1, "to": 0})", alphas, {0.5f, 0.5f, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimFixture f;
        Animator& a = f.animator(std::string(R"({"states": [{"name": "M", )") + c.state + R"(, "duration": 0.5}]})");
        // Set after the controller is assigned but before the first frame; a move without "from"
        // has to start from here, so the starting point must not be read earlier.
        a.transform().setLocalPosition({1, 1, 7});
        // Made for all rows, though only the fade reads it: the alpha reader takes the first child
        // without checking that there is one.
        f.scene().createObject("Child", &a.object()).addComponent<SpriteRenderer>();
        f.frames(15);
        const Vec3 half = c.read(a);
        EXPECT_NEAR(half.x, c.half.x, 1e-4);
        EXPECT_NEAR(half.y, c.half.y, 1e-4);
        EXPECT_NEAR(half.z, c.half.z, 1e-4);
        f.frames(15);
        // Compared exactly, unlike the halfway values: at 30 frames the motion has to land on its
        // target and not merely come close.
        EXPECT_EQ(c.read(a), c.end);
    }

    AnimFixture f;
    Animator& a = f.animator(R"({"states": [{"name": "M", "move": {"to": [2, 0]}, "duration": 0.5}]})");
    // One frame more than the 30 of the motion, so it has ended before the object is moved by
    // hand. An animator that went on writing its end value would pull x back to 2.
    f.frames(31);
    a.transform().setLocalPosition({-5, 0, 0});
    f.frames(5);
    EXPECT_EQ(a.transform().localPosition(), (Vec3{-5, 0, 0})) << "a finished motion leaves the object alone";
}

TEST(AnimStates, UnscaledTimeAnimatesWhileTheGameIsStopped) {
    AnimFixture f;
    const std::string fade = R"({"states": [{"name": "F", "fade": {"from": 1, "to": 0}, "duration": 0.5}]})";
    Animator& game = f.animator(fade, "Game");
    Animator& menu = f.animator(fade, "Menu");
    menu.unscaledTime = true;
    // At time scale 0 scaled time stands still, so the first fade stays at its start, while the
    // unscaled one plays through its 30 frames.
    f.engine.time().timeScale = 0;
    f.frames(30);
    EXPECT_FLOAT_EQ(AnimFixture::sprite(game).color.a, 1);
    EXPECT_FLOAT_EQ(AnimFixture::sprite(menu).color.a, 0);
}

TEST(AnimParameters, AnUnknownParameterWarnsOnceAndChangesNothing) {
    AnimFixture f;
    Animator& a = f.animator(R"({"parameters": [{"name": "p", "type": "bool"}], "states": [{"name": "A"}]})");
    a.setBool("Nope", true);
    a.setBool("Nope", true);
    EXPECT_FALSE(a.getBool("Nope"));
    // 'p' exists but is a bool, so setting a float counts as a separate mistake with its own
    // warning. Together with the single one for 'Nope' that makes the two expected below.
    a.setFloat("p", 1);  // of another kind
    EXPECT_FALSE(a.getBool("p"));
    int warnings = 0;
    for (const LogEntry& e : f.log.entries()) warnings += e.level == LogLevel::warning;
    EXPECT_EQ(warnings, 2) << test::joinLines([&] {
        std::vector<std::string> lines;
        for (const LogEntry& e : f.log.entries()) lines.push_back(e.text);
        return lines;
    }());
    EXPECT_TRUE(f.log.contains("Animator on 'Hero': no bool parameter 'Nope' in controller 'Test'"));
}

TEST(AnimLoading, AControllerNamedInASceneIsReadWithIt) {
    AnimFixture f;
    const auto errors = f.load(R"({"name": "s", "objects": [{"id": "hero", "name": "Hero",
        "components": [{"type": "Animator", "controller": "Blink", "unscaledTime": true}]}]})");
    ASSERT_TRUE(errors.empty()) << test::joinLines(errors);
    Animator& a = *f.scene().findByName("Hero")->getComponent<Animator>();
    EXPECT_TRUE(a.unscaledTime);
    f.frames(1);
    a.setBool("On", true);
    f.frames(1);
    // The state is read through the dump, which reports a controller by its name rather than by
    // its contents.
    const auto dumped = dumpState(f.engine, f.layers, nullptr, nullptr, {});
    const auto fields = dumped["objects"][0]["components"]["Animator"];
    EXPECT_EQ(fields["controller"], "Blink");
    EXPECT_EQ(fields["state"], "Blink");
}

TEST(AnimLoading, ABadControllerIsALoadErrorNamingFileObjectAndField) {
    const std::string where = "test.json: object 'hero': field 'Animator.controller': ";
    // The text put in place of the controller's name, quotes included, so that 42 can stand for a
    // value of the wrong kind.
    struct Case {
        const char* value;
        std::string error;
    };
    const std::vector<Case> cases = {
        {R"("Nope")", where + "no controller 'Nope' in assets/anim"},
        {R"("BadJson")", where + "assets/anim/BadJson.json: not valid JSON ("},
        {R"("BadState")", where + "assets/anim/BadState.json: transitions[0]: 'to': no state 'Wlk'"},
        {R"("BadArt")",
         where +
             "assets/anim/BadArt.json: states[0] 'Idle': 'sprites': no picture 'no_such_picture.svg' in assets/art"},
        {"42", where + "expected the name of a controller in assets/anim"},
    };
    for (const Case& c : cases) {
        AnimFixture f;
        const auto errors = f.load(std::string(R"({"name": "s", "objects": [{"id": "hero", "name": "Hero",
            "components": [{"type": "Animator", "controller": )") +
                                   c.value + "}]}]}");
        // One line that begins as expected (the parser adds its own words after "not valid JSON (").
        ASSERT_EQ(errors.size(), 1u) << test::joinLines(errors);
        // Cuts the line to the length of the expected text, so only its beginning has to match; a
        // shorter line fails as well.
        EXPECT_EQ(errors[0].substr(0, c.error.size()), c.error) << c.value;
        // A failed load must leave no half-built objects behind in the scene.
        EXPECT_TRUE(f.scene().objects().empty());
    }
}

}  // namespace

// One loader reads a controller once, however many animators and scenes name it; a broken one
// is read once too and still gives its one line for every field that names it.
TEST(AnimLoading, AControllerIsReadOnceAndShared) {
    AnimFixture f;
    // A loader of its own, so the read counts below start at zero and cover only these scenes. It
    // borrows the types and layers from the fixture.
    SceneFileLoader loader(f.types, STEPWISE_FIXTURES_DIR "/assets", f.layers);
    const auto scene = [](const std::string& controller) {
        return R"({"name": "s", "objects": [
            {"id": "a", "name": "A", "components": [{"type": "Animator", "controller": ")" + controller + R"("}]},
            {"id": "b", "name": "B", "components": [{"type": "Animator", "controller": ")" + controller + R"("}]}]})";
    };
    // Both scenes stay alive until the pointers are compared, so the addresses collected below
    // belong to controllers that still exist.
    std::vector<LoadedScene> loaded(2);
    std::vector<std::string> errors;
    ASSERT_TRUE(loader.parseScene(scene("Blink"), "one.json", loaded[0], errors)) << test::joinLines(errors);
    ASSERT_TRUE(loader.parseScene(scene("Blink"), "two.json", loaded[1], errors)) << test::joinLines(errors);
    // Four animators in two scenes name Blink, and the file is read once.
    EXPECT_EQ(loader.controllers().reads(), 1);
    EXPECT_EQ(loader.controllers().size(), 1u);
    // A set keeps equal pointers once, so a size of 1 means that all four animators hold the same
    // controller object, not equal copies.
    std::set<const AnimController*> shared;
    for (LoadedScene& s : loaded)
        for (auto& o : s.objects.objects) shared.insert(o->getComponent<Animator>()->controller.data.get());
    EXPECT_EQ(shared.size(), 1u);
    EXPECT_NE(*shared.begin(), nullptr);

    for (const char* label : {"one.json", "two.json"}) {
        LoadedScene bad;
        // The list is compared as a whole, so lines from the file before would make it fail.
        errors.clear();
        EXPECT_FALSE(loader.parseScene(scene("BadState"), label, bad, errors));
        const std::string line = "field 'Animator.controller': assets/anim/BadState.json: transitions[0]: 'to': no state 'Wlk'";
        // Each line begins with the label of the scene being parsed, so a remembered failure has
        // to be worded anew for the file and object that name it.
        EXPECT_EQ(errors, (std::vector<std::string>{std::string(label) + ": object 'a': " + line,
                                                    std::string(label) + ": object 'b': " + line}));
    }
    // One read for Blink and one for BadState, although the broken controller was named four
    // times.
    EXPECT_EQ(loader.controllers().reads(), 2);
}
