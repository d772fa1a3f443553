/*
 * Turns the command line into one run of the game and an exit code. Options are parsed and the
 * host is built and initialised; --check then reports and ends the run. Otherwise a window or an
 * offscreen picture is set up, the input script and recorder are attached, the scene starts and
 * the frames run. After the loop come the screenshot, shutdown, the recording and the dump. The
 * code is 0 for success, 2 for what goes through fail() and 1 for other failures.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/input_script.h"
#include "files/asset_files.h"
#include "app/window_loop.h"
#include "render/sdl_backend.h"

namespace sw {

namespace {
struct Options {
    std::string scene;
    bool headless = false;
    bool check = false;
    bool fullscreen = false;
    // Negative means not given: a headless run then takes 600 frames, and a window loop receives
    // the -1 itself. An explicit 0 is kept.
    std::int64_t frames = -1;
    std::string input, record, dump, screenshot, prefs, assets, platform = "desktop";
    std::uint64_t seed = 0;
};

// A count on the command line: CLI11's own range check would print the largest double.
CLI::Validator wholeNumber(const std::string& what, std::uint64_t most) {
    // The lambda copies what and most, since the validator is used after this function has
    // returned.
    return CLI::Validator(
        [what, most](std::string& text) -> std::string {
            std::uint64_t value = 0;
            const char* end = text.data() + text.size();
            const auto [at, ec] = std::from_chars(text.data(), end, value);
            // The text must be used up entirely: "12x" stops early, while "-1", "+5" and an empty
            // string do not parse as unsigned. Too large a number fails through ec or through
            // most. An empty result means valid.
            if (ec == std::errc() && at == end && value <= most) return "";
            return "'" + text + "' is not " + what;
        },
        "");
}

int fail(const std::string& line) {
    std::fprintf(stderr, "stepwise: %s\n", line.c_str());
    return 2;
}
}  // namespace

int runCommandLine(int argc, char** argv, const TypeRegistration& registerGameTypes) {
    Options o;
    CLI::App cli{"Stepwise: a puzzle-platformer"};
    cli.add_option("--scene", o.scene, "start in this scene: a build-list name, a build index or a file of assets/scenes");
    cli.add_flag("--headless", o.headless, "no window, no audio device, fixed 1/60 s frames");
    cli.add_option("--frames", o.frames, "stop after N frames (headless: default 600)")
        ->check(wholeNumber("a number of frames (a whole number, 0 or more)", std::numeric_limits<std::int64_t>::max()));
    cli.add_option("--input", o.input, "play an input script");
    cli.add_option("--record", o.record,
                   "write what the player does as an input script to this file (a window then runs fixed 1/60 s frames)");
    cli.add_option("--dump", o.dump, "at the end, write the state as JSON to this file");
    cli.add_option("--screenshot", o.screenshot, "write the last frame as a PNG (offscreen when headless)");
    cli.add_flag("--fullscreen", o.fullscreen, "open the window full screen (F11 toggles)");
    cli.add_option("--prefs", o.prefs, "folder of the preferences store");
    cli.add_option("--assets", o.assets, "read the assets from this folder (default: the one beside the program)");
    cli.add_option("--seed", o.seed, "seed of the random numbers")
        ->check(wholeNumber("a seed (a whole number, 0 or more)", std::numeric_limits<std::uint64_t>::max()));
    cli.add_option("--platform", o.platform, "the running platform the game sees")
        ->check(CLI::IsMember({"android", "desktop", "editor"}));
    cli.add_flag("--check", o.check, "load every scene and template, report every error, exit 0 or 1");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Asking for help arrives as an exception too; CLI11 prints the text and supplies the exit
        // code. It must be caught before ParseError, its base class.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }

    HostOptions ho;
    std::string where;
    ho.assets = AssetFiles::locate(o.assets, where);
    // When no assets are found, where holds the message to print.
    if (ho.assets.empty()) return fail(where);
    if (!o.prefs.empty()) ho.prefsDir = o.prefs;
    ho.seed = o.seed;
    // A check opens no window either, so it goes without sound and network just like a headless
    // run.
    ho.audioDevice = !o.headless && !o.check;
    ho.network = !o.headless && !o.check;
    Application::parsePlatform(o.platform, ho.platform);
    // On the heap, so that a page's frame loop, which outlives this call, can keep them.
    auto hostOwner = std::make_unique<Host>(ho, registerGameTypes);
    Host& host = *hostOwner;
    std::vector<std::string> errors;
    if (!host.init(errors)) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }

    // Runs before any window opens or scene starts. Each problem goes to standard output on its
    // own line, and the summary follows.
    if (o.check) {
        const auto problems = host.checkAll();
        for (const auto& p : problems) std::printf("%s\n", p.c_str());
        std::printf("%s\n", problems.empty() ? "every scene and template loads" :
                                               (std::to_string(problems.size()) + " problem(s)").c_str());
        return problems.empty() ? 0 : 1;
    }

    std::string error;
    if (!o.headless) {
        bool noDisplay = false;
        // A recording is played back on the headless screen; a window of that size replays
        // exactly, turns by dragging included (they count pixels).
        const Screen headless;
        // Recording takes its window size from a default Screen, the same one the comparison after
        // the run uses.
        const bool recording = !o.record.empty();
        if (!openWindow(host, o.fullscreen, error, &noDisplay, recording ? headless.width : 1280,
                        recording ? headless.height : 720)) {
            // noDisplay separates a machine without a screen, code 1, from the other window
            // errors, code 2.
            if (!noDisplay) return fail(error);
            std::fprintf(stderr, "stepwise: %s\n", error.c_str());
            return 1;  // not a bad command line: this machine has no screen
        }
    } else if (!o.screenshot.empty()) {
        // Only the last frame is drawn, at the end.
        auto offscreen = SdlBackend::offscreen(host.screen.width, host.screen.height, host.options.assets / "art",
                                               host.log, error);
        if (!offscreen) return fail(error);
        host.render->setBackend(std::move(offscreen));
    }

    std::vector<ScriptStep> steps;
    if (!o.input.empty()) {
        if (!loadInputScript(o.input, steps, error)) return fail(error);
    }
    // Created even without --input, with an empty list of steps, so the later code needs no test
    // for a missing player.
    auto playerOwner = std::make_unique<InputScriptPlayer>(host.engine, host.input, std::move(steps), o.input);
    InputScriptPlayer& player = *playerOwner;
    // A failed step ends the run early instead of returning from here; the failure is read at the
    // very end, after the screenshot, recording and dump have had their turn.
    player.setFailureHandler([&host](const std::string&) { host.app.quit(); });
    player.setWidgetLocator([&host](const std::string& path, Vec2& centre) { return host.ui->locate(path, centre); });
    player.setFocusHandler([&host](bool focused) {
        host.input.focusChanged(focused);
        host.app.setFocused(focused);
        host.engine.scene().broadcastFocus(focused);
    });
    host.engine.addSystem(player);
    // An event that arrives while a window holds a frame for its pictures is read by the next frame.
    std::unique_ptr<InputRecorder> recorder;
    if (!o.record.empty()) {
        recorder = std::make_unique<InputRecorder>(host.input, host.screen, o.record, [&host] {
            return host.engine.time().frameCount + (host.render && host.render->holding() ? 1 : 0);
        });
        // Steps played from a script go into the recording too. The lambda refers to the local
        // recorder, which is declared in this function and so lasts through the frame loop and the
        // finish below.
        player.setPlayedHandler([&recorder](const ScriptStep& s) { recorder->add(s); });
        host.engine.addSystem(*recorder);
    }

    if (!host.startScene(o.scene.empty() ? "0" : o.scene, error)) return fail(error);
    if (o.headless) host.runFrames(o.frames >= 0 ? o.frames : 600);
    else {
#ifdef __EMSCRIPTEN__
        // The page's loop returns to the browser at once and runs them for the life of the page
        // (a page is never asked to record).
        hostOwner.release();
        // Releasing gives up ownership without destroying anything, so the references host and
        // player stay valid for the loop.
        playerOwner.release();
#endif
        // Recording asks for fixed frames of 1/60 s, the length a headless replay uses; 0 stands
        // for no fixed length.
        runWindowLoop(host, o.frames, {}, recorder ? 1.0 / 60.0 : 0);
    }
    int code = 0;
    // A failed screenshot sets the code and goes on, so shutdown, recording and dump still happen.
    if (!o.screenshot.empty() && !host.render->saveScreenshot(o.screenshot, error)) {
        std::fprintf(stderr, "stepwise: %s\n", error.c_str());
        code = 1;
    }
    host.shutdown();
    if (recorder) {
        if (!recorder->finish(error)) {
            std::fprintf(stderr, "stepwise: cannot write the recording %s: %s\n", o.record.c_str(), error.c_str());
            code = 1;
        } else {
            // The printed options are a complete replay: scene "2" recorded for 120 frames gives
            // --scene '2' and --frames 120, so the replay runs as long as the recording did.
            std::fprintf(stderr, "stepwise: recorded %zu steps to %s; %s plays it back\n", recorder->steps().size(),
                         o.record.c_str(),
                         ("--headless --scene '" + (o.scene.empty() ? std::string("0") : o.scene) + "' --input " +
                          o.record + " --frames " + std::to_string(host.engine.time().frameCount))
                             .c_str());
            const Screen other = recorder->otherScreen(), headless;
            // A width of 0 means there is no other window size to warn about.
            if (other.width > 0)
                std::fprintf(stderr,
                             "stepwise: warning: the recording was made in a %d×%d window, not the %d×%d screen it "
                             "replays on: turns made by dragging replay larger or smaller; record without "
                             "resizing the window\n",
                             other.width, other.height, headless.width, headless.height);
        }
    }

    if (!o.dump.empty()) {
        std::ofstream out(o.dump);
        if (!out) return fail("cannot write the dump to " + o.dump);
        out << host.dump().dump(2) << "\n";
    }
    // Outranks the code collected so far: a script that failed ends in 2 even if a screenshot or
    // recording had set 1.
    if (!player.failure().empty()) return fail(player.failure());
    return code;
}

}  // namespace sw
