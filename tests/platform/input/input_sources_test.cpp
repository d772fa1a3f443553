/*
 * Feeds an Input by hand and reads back what a game would see: named and virtual axes and buttons,
 * held keys, typed text and listener events. Each test starts from configured(), which binds one
 * axis and one button. A call to beginFrame() ends a frame, after which went-down answers and
 * typed text are gone. The last test also takes typed text through the script parser and writer.
 */
#include <gtest/gtest.h>

#include "data/project.h"
#include "app/input_script.h"
#include "input/input.h"

using namespace sw;

namespace {

// Left is the negative side and Right the positive one, so Right alone reads as 1.
Input configured() {
    Project project;
    project.axes["Horizontal"] = {{"Left"}, {"Right"}};
    project.buttons["Jump"] = {"Space"};
    Input input;
    input.configure(project);
    return input;
}

TEST(InputSources, NamedAndVirtualInputCanBeReadApart) {
    Input in = configured();
    in.key("Right", true);
    in.key("Space", true);
    in.setVirtualAxis("Horizontal", -0.5f);
    in.setVirtualButton("Jump", true);
    EXPECT_EQ(in.namedAxis("Horizontal"), 1);
    EXPECT_EQ(in.virtualAxis("Horizontal"), -0.5f);
    EXPECT_EQ(in.axis("Horizontal"), -0.5f) << "together, the virtual layer wins while it is off rest";
    EXPECT_TRUE(in.namedButtonWentDown("Jump"));
    EXPECT_TRUE(in.virtualButtonWentDown("Jump"));
    in.beginFrame();
    EXPECT_FALSE(in.namedButtonWentDown("Jump"));
    EXPECT_FALSE(in.virtualButtonWentDown("Jump"));
    // Going up and down again within one frame still counts as a new press.
    in.key("Space", false);
    in.key("Space", true);
    EXPECT_TRUE(in.namedButtonWentDown("Jump"));
    EXPECT_FALSE(in.virtualButtonWentDown("Jump")) << "a key is not a virtual press";
}

TEST(InputSources, TheStickPressesTheArrowsPastHalfWayAndLetsGoBelowAThird) {
    Input in = configured();
    StickKeys stick;
    struct Step {
        float x;
        bool left, right;
    };
    // The order matters: 0.4 presses nothing on the way up from rest, but keeps Right held on the
    // way down from 0.6. From -0.35 to 0.9 the stick changes sides in one move, so Left must go up
    // as Right goes down.
    for (const Step& s : {Step{0.4f, false, false}, Step{0.6f, false, true}, Step{0.4f, false, true},
                          Step{0.2f, false, false}, Step{-0.55f, true, false}, Step{-0.35f, true, false},
                          Step{0.9f, false, true}, Step{0, false, false}}) {
        stick.move(s.x, in);
        EXPECT_EQ(in.keyHeld("Left"), s.left) << s.x;
        EXPECT_EQ(in.keyHeld("Right"), s.right) << s.x;
    }
}


TEST(InputSources, TypedTextLastsOneFrameReachesTheListenerAndPlaysFromAScript) {
    Input in = configured();
    std::vector<std::string> heard;
    in.setListener([&](const InputEvent& e) {
        if (e.kind == InputEvent::Kind::text) heard.push_back(e.name);
    });
    in.textTyped("Pi");
    in.textTyped("t ");
    // Pieces typed in one frame are joined here, while the listener hears them apart.
    EXPECT_EQ(in.typedText(), "Pit ");
    in.beginFrame();
    EXPECT_EQ(in.typedText(), "");
    EXPECT_EQ(heard, (std::vector<std::string>{"Pi", "t "}));
    in.setListener(nullptr);
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parseInputScript(R"([{"frame": 2, "text": "Hi!"}])", steps, error)) << error;
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::text);
    EXPECT_EQ(steps[0].name, "Hi!");
    EXPECT_EQ(writeInputScript(steps), "[\n {\"frame\":2,\"text\":\"Hi!\"}\n]\n");
    EXPECT_FALSE(parseInputScript(R"([{"frame": 2, "text": 7}])", steps, error));
    EXPECT_NE(error.find("\"text\""), std::string::npos) << error;
}

}  // namespace
