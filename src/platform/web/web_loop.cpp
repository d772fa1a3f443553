#include "web/web_loop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/host.h"
#include "app/window_loop.h"
#include "web/web_page.h"
#include "web/web_storage.h"

extern "C" void stepwise_web_audio_helpers();  // web/library.js

namespace sw {

namespace {
struct WebRun {
    Host* host = nullptr;
    std::int64_t frames = -1;
    std::int64_t done = 0;
    FrameClock clock;
    bool shown = false;
    bool ended = false;
};
WebRun run;

void endRun() {
    run.ended = true;
    emscripten_cancel_main_loop();
    run.host->shutdown();
    webStoreChanges();
    webPageEnded();
}

void step() {
    Host& host = *run.host;
    const bool hidden = host.window && host.window->events.hidden();
    const bool held = host.render->holding();
    host.frame(run.clock.tick(emscripten_get_now() / 1000.0, hidden));
    if (!held) ++run.done;
    if (!host.render->holding() && !run.shown) {
        run.shown = true;
        // Files the start moved aside (a damaged save) are stored like any other change.
        webFilesChanged();
        if (host.window) host.window->events.startControllers();
        webPageShown();
    }
    webStoreChanges();
    if (host.app.quitRequested() || (run.frames >= 0 && run.done >= run.frames)) endRun();
}
}  // namespace

void runWebLoop(Host& host, std::int64_t frames) {
    stepwise_web_audio_helpers();
    run.host = &host;
    run.frames = frames;
    webPageAttach(host);
    // A file the game wrote and the browser did not keep: the player's progress is at stake.
    webOnStoreFailure([&host](const std::string& error) {
        host.log.error("the browser did not store the player's files (" + error + "); trying again at the next change");
    });
    // 0 frames a second: the browser's own refresh; true: main's stack is left behind, so what
    // it holds (the host) lives on with the page.
    emscripten_set_main_loop(step, 0, true);
}

}  // namespace sw
