/*
 * Runs the built program as a child process and judges it from outside: by its exit code, by the
 * text it prints and by the JSON state it dumps. Most tests go through run(), which hands a
 * command line to the shell and gives back an Outcome; the display tests build their own command
 * because they must change the environment first. Each test works in its own temporary directory,
 * which holds the scripts, dumps and prefs that the child reads and writes. Tables of bad calls
 * and display settings feed the parameterised tests, while the last test feeds one run's recording
 * into a second run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/input_script.h"
#include "support/headless.h"

namespace {

using nlohmann::json;

// The code is the exit code, or -1 when the child could not be started or did not exit by itself.
// The output holds stdout and stderr mixed together.
struct Outcome {
    int code;
    std::string output;
};

Outcome run(const std::string& args) {
    // The shell splits args at spaces, so an argument holding a space needs its own quotes. Error
    // lines go to stderr or stdout alike for the tests, since 2>&1 joins both into the one pipe
    // that popen reads.
    const std::string cmd = std::string(STEPWISE_BINARY) + " " + args + " 2>&1";
    Outcome r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // A line longer than 511 characters arrives in pieces and is joined again in output. The pipe
    // is read to its end before pclose, so a child that prints a lot does not block on a full pipe
    // or lose its reader.
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    const int status = pclose(p);
    // pclose gives a wait status, not an exit code. An exit with 2 gives 2, while a child killed
    // by a signal gives -1, which matches no code the tests expect.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// child process opens it.
void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(CommandLine, InputScriptAndDumpRoundTripThroughTheBinary) {
    test::TempDir dir;
    write(dir.path / "script.json", R"([
        {"frame": 2, "pointer": {"x": 640, "y": 360, "down": true}},
        {"frame": 3, "pointer": {"x": 650, "y": 360, "up": true}},
        {"frame": 4, "key": {"name": "Escape", "down": true}},
        {"frame": 6, "focus": false}])");
    const Outcome r = run("--headless --scene Start --frames 12 --input " + (dir.path / "script.json").string() +
                          " --dump " + (dir.path / "d.json").string() + " --prefs " + (dir.path / "prefs").string());
    // Stops here on failure, since the dump read next exists only after a run that got through.
    ASSERT_EQ(r.code, 0) << r.output;
    const json d = json::parse(test::readText(dir.path / "d.json"));
    for (const char* key :
         {"scene", "frame", "time", "timeScale", "objects", "log", "sounds", "prefs", "opened", "shared"})
        EXPECT_TRUE(d.contains(key)) << key;
    EXPECT_EQ(d["scene"]["name"], "Start");
    EXPECT_EQ(d["scene"]["buildIndex"], 0);
    EXPECT_EQ(d["frame"], 12);
    // 12 frames at 60 a second make 0.2 seconds of game time.
    EXPECT_NEAR(d["time"].get<double>(), 12.0 / 60.0, 1e-9);
    EXPECT_EQ(d["objects"][0]["path"], "Main Camera");
}

// One row of the error table. The word BAD in args or says stands for the path of a script file
// that the test writes, as that path is known only at run time.
struct BadCall {
    const char* args;
    int code;
    const char* says;
    // Rows that leave this out get well-formed JSON whose only step has an action the program does
    // not know, which is what the "step 1: unknown action" row needs.
    const char* script = R"([{"frame": 1, "jump": true}])";  // the file BAD stands for
};

class CommandLineErrors : public ::testing::TestWithParam<BadCall> {};

TEST_P(CommandLineErrors, OneClearLineAndTheExitCode) {
    test::TempDir dir;
    // Written for every row, also for those that never name it.
    write(dir.path / "bad.json", GetParam().script);
    std::string args = GetParam().args, says = GetParam().says;
    // Replaces the first BAD in each text; 3 is the length of that word. "stepwise: BAD: step 2"
    // becomes "stepwise: <dir>/bad.json: step 2", so the message must show the path just as it was
    // given.
    for (std::string* text : {&args, &says})
        if (auto at = text->find("BAD"); at != std::string::npos) text->replace(at, 3, (dir.path / "bad.json").string());
    const Outcome r = run(args + " --prefs " + (dir.path / "p").string());
    EXPECT_EQ(r.code, GetParam().code) << r.output;
    // A substring is enough, so most rows give only the start of a message. A row that ends in a
    // newline also pins where the line ends.
    EXPECT_NE(r.output.find(says), std::string::npos) << r.output;
}

// The long numbers are picked to overflow: 99999999999999999999 is beyond 64 bits, 99999999999 is
// beyond 32 bits and 1e999 is beyond a double. Steps are counted from 1, so in the row with two
// steps the valid focus step is step 1 and the failing call is step 2.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineErrors,
                         ::testing::Values(BadCall{"--headless --frames -3", 2, "stepwise: --frames"},
                                           BadCall{"--headless --frames abc", 2,
                                                   "stepwise: --frames: 'abc' is not a number of frames (a whole "
                                                   "number, 0 or more)\n"},
                                           BadCall{"--headless --frames 99999999999999999999", 2,
                                                   "stepwise: --frames: '99999999999999999999' is not a number"},
                                           BadCall{"--headless --seed x1", 2, "stepwise: --seed: 'x1' is not a seed"},
                                           BadCall{"--headless --platform ios", 2, "stepwise: --platform"},
                                           BadCall{"--headless --scene Nowhere", 2, "stepwise: no scene 'Nowhere'"},
                                           BadCall{"--headless --scene 99", 2, "stepwise: no scene at build index 99"},
                                           BadCall{"--headless --scene 99999999999999999999", 2,
                                                   "stepwise: no scene at build index 99999999999999999999"},
                                           BadCall{"--headless --input BAD", 2, "input script step 1: unknown action"},
                                           // Steps that name nothing there end the run and name the step.
                                           BadCall{"--headless --scene Start --input BAD", 2,
                                                   "stepwise: BAD: step 2: no component Nothing on 'Main Camera'",
                                                   R"([{"frame": 1, "focus": true}, {"frame": 2, "call":
                                                       {"object": "Main Camera", "component": "Nothing", "operation": "Go"}}])"},
                                           BadCall{"--headless --scene Start --input BAD", 2,
                                                   "stepwise: BAD: step 1: no object 'Nobody' to call",
                                                   R"([{"frame": 2, "call": {"object": "Nobody", "component": "Camera", "operation": "Go"}}])"},
                                           BadCall{"--headless --scene Start --input BAD", 2,
                                                   "stepwise: BAD: step 1: component Camera has no operation Go",
                                                   R"([{"frame": 2, "call": {"object": "Main Camera", "component": "Camera", "operation": "Go"}}])"},
                                           BadCall{"--headless --scene Start --input BAD", 2,
                                                   "stepwise: BAD: step 1: no widget at 'Canvas/Nothing' to click",
                                                   R"([{"frame": 2, "click": "Canvas/Nothing"}])"},
                                           // Bad values: one line naming the script, never an abort.
                                           BadCall{"--headless --input BAD", 2, "BAD: input script: a number is out of range",
                                                   R"([{"frame": 1e999, "focus": true}])"},
                                           BadCall{"--headless --input BAD", 2, "BAD: input script step 1: \"key\" needs",
                                                   R"([{"frame": 1, "key": {"name": "A", "down": "yes"}}])"},
                                           BadCall{"--headless --input BAD", 2, "BAD: input script step 1: \"touch\" \"id\"",
                                                   R"([{"frame": 1, "touch": {"id": "one", "x": 1, "y": 1, "phase": "began"}}])"},
                                           BadCall{"--headless --input BAD", 2, "BAD: input script step 1: \"argument\" is a whole number",
                                                   R"([{"frame": 1, "call": {"object": "A", "component": "B", "operation": "C",
                                                        "argument": 99999999999}}])"},
                                           BadCall{"--headless --input BAD", 2, "BAD: input script step 1: needs \"frame\"",
                                                   R"([{"frame": 99999999999999999999, "focus": true}])"},
                                           BadCall{"--headless --input BAD", 2, "BAD: input script: lists and objects nest deeper",
                                                   "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"},
                                           BadCall{"--headless --input /no/such/file.json", 2,
                                                   "stepwise: cannot read input script"}));

TEST(CommandLine, CheckLoadsEveryShippedSceneAndTemplate) {
    test::TempDir dir;
    const Outcome r = run("--check --prefs " + dir.path.string());
    EXPECT_EQ(r.code, 0) << r.output;
}

}  // namespace

namespace {

// The same run twice gives the same state, to the last digit: tests and solutions rely on it.
TEST(CommandLine, HeadlessRunsAreDeterministic) {
    test::TempDir dir;
    std::string dumps[2];
    // Each pass has its own dump and its own prefs, d0.json with p0 and then d1.json with p1, so
    // the second run cannot start from prefs that the first one saved.
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        const std::string d = (dir.path / "d").string().append(n).append(".json");
        // The path is joined by literal concatenation, so STEPWISE_ASSETS_DIR has to be a string
        // literal.
        std::string args =
            "--headless --scene 3 --frames 400 --seed 7 --input " STEPWISE_ASSETS_DIR "/solutions/Level01.json";
        args.append(" --dump ").append(d).append(" --prefs ").append((dir.path / "p").string()).append(n);
        const Outcome r = run(args);
        ASSERT_EQ(r.code, 0) << r.output;
        dumps[i] = test::readText(d);
    }
    // Two empty dumps would be equal too, so the comparison below means something only after this
    // check.
    EXPECT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]);
}

}  // namespace

namespace {

struct DisplayCase {
    // Becomes the end of the test's name, where GoogleTest accepts letters, digits and underscores
    // but no spaces.
    const char* name;
    const char* environment;  // what `env` sets or takes away before the window run
    int code;
    const char* says;  // empty: nothing to find
};

class WindowWithoutDisplay : public ::testing::TestWithParam<DisplayCase> {};

// A window on a machine with no screen would be drawn nowhere and seem to hang: the run says
// so and points to --headless. A driver chosen in SDL_VIDEODRIVER is taken as it is.
TEST_P(WindowWithoutDisplay, SaysSoAndSuggestsHeadless) {
    test::TempDir dir;
    // env takes the three variables away first and then applies the row's assignments, so a row
    // can put one back, as DISPLAY=:31999 does. The rest of the environment is inherited. run()
    // cannot be used here because it puts the binary first on the command line.
    const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") +
                            GetParam().environment + " " + STEPWISE_BINARY + " --scene Start --frames 3 --prefs " +
                            (dir.path / "p").string() + " 2>&1";
    Outcome r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_EQ(r.code, GetParam().code) << r.output;
    // A row with a message must also mention --headless. A row without one must not complain about
    // the display.
    if (*GetParam().says) {
        EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    } else {
        EXPECT_EQ(r.output.find("no display"), std::string::npos) << r.output;
    }
}

// A missing display exits with 1, unlike the bad arguments and scripts above, which exit with 2.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowWithoutDisplay,
    ::testing::Values(DisplayCase{"NoDisplayAtAll", "", 1, "stepwise: no display was found"},
                      DisplayCase{"DisplayThatDoesNotAnswer", "DISPLAY=:31999", 1, "stepwise: no display was found"},
                      DisplayCase{"DriverChosenByHand", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What --record writes plays back into the same run, state for state, also where the played
// script clicked widgets, called operations and set virtual input.
TEST(CommandLine, ARecordedRunPlaysBackTheSame) {
    test::TempDir dir;
    // The last step falls on frame 70 of 240, which leaves 170 frames in which a small difference
    // in playback can grow and show.
    write(dir.path / "played.json", R"([
        {"frame": 30, "click": "Canvas/StartPopUp/CloseButton"},
        {"frame": 40, "call": {"object": "Walker", "component": "Player", "operation": "SetGoOnClick"}},
        {"frame": 45, "axis": {"name": "Horizontal", "value": 0.7}},
        {"frame": 46, "button": {"name": "Jump", "down": true}},
        {"frame": 50, "key": {"name": "Escape", "down": true}},
        {"frame": 52, "key": {"name": "Escape", "up": true}},
        {"frame": 60, "touch": {"id": 1, "x": 300, "y": 200, "phase": "began"}},
        {"frame": 70, "focus": false}])");
    // The name picks both the dump and the prefs directory, so the two runs share neither. The
    // lambda returns a value, and GoogleTest's ASSERT macros work only in functions returning
    // void, hence EXPECT.
    const auto played = [&](const std::string& script, const std::string& name, const std::string& extra) {
        std::string args = "--headless --scene 3 --frames 240 --input " + script + " --dump " +
                           (dir.path / (name + ".json")).string() + " --prefs " + (dir.path / name).string() + extra;
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 0) << r.output;
        return r;
    };
    const std::string recording = (dir.path / "recorded.json").string();
    const Outcome first = played((dir.path / "played.json").string(), "first", " --record " + recording);
    EXPECT_NE(first.output.find("recorded"), std::string::npos) << first.output;
    // The recording is also loaded in this process, to show that the program's own script reader
    // accepts it. The played script has 8 steps and the recording must hold at least one more.
    std::vector<sw::ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(sw::loadInputScript(recording, steps, error)) << error;
    EXPECT_GE(steps.size(), 9u);
    played(recording, "again", "");
    json a = json::parse(test::readText(dir.path / "first.json")), b = json::parse(test::readText(dir.path / "again.json"));
    // Only these three parts of the dumps are compared; a difference in the log, for one, would
    // pass.
    EXPECT_EQ(a["objects"], b["objects"]);
    EXPECT_EQ(a["sounds"], b["sounds"]);
    EXPECT_EQ(a["prefs"], b["prefs"]);
}

}  // namespace
