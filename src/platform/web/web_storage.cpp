#include "web/web_storage.h"

#include <emscripten.h>

#include <utility>
#include <vector>

namespace sw {

namespace {
using Done = std::function<void(bool, const std::string&)>;
bool changed = false;
bool syncing = false;
std::vector<Done> waitingForNext;  // wait for the next sync to start
std::vector<Done> waitingForRunning;
std::function<void(const std::string&)> onFailure;

EM_JS(void, startSync, (), {
    FS.syncfs(false, function(err) {
        const text = err ? String(err.message || err.errno || err) : "";
        const len = lengthBytesUTF8(text) + 1;
        const buf = _malloc(len);
        stringToUTF8(text, buf, len);
        _stepwise_web_stored(err ? 0 : 1, buf);
        _free(buf);
    });
});

EM_JS(int, folderHeld, (), { return Module.stepwiseFolderHeld ? 1 : 0; });

EM_JS(char*, loadProblem, (), {
    const text = Module.stepwiseStoreProblem || "";
    const len = lengthBytesUTF8(text) + 1;
    const buf = _malloc(len);
    stringToUTF8(text, buf, len);
    return buf;
});
}  // namespace

void webFilesChanged() { changed = true; }

void webOnStoreFailure(std::function<void(const std::string&)> report) { onFailure = std::move(report); }

void webAfterStored(Done done) {
    changed = true;
    waitingForNext.push_back(std::move(done));
}

bool webFolderHeld() { return folderHeld() != 0; }

void webStoreChanges() {
    if (!changed || syncing) return;
    // A sync makes IndexedDB what this tab's memory holds: from a tab that only reads, it
    // would put back what the writing tab has changed since.
    if (!webFolderHeld()) {
        changed = false;
        for (auto& done : std::exchange(waitingForNext, {})) done(false, "another copy of the game is running");
        return;
    }
    changed = false;
    syncing = true;
    waitingForRunning = std::exchange(waitingForNext, {});
    startSync();
}

bool webStoreIdle() { return !changed && !syncing; }

std::string webStoreLoadProblem() {
    char* text = loadProblem();
    std::string out = text;
    free(text);
    return out;
}

}  // namespace sw

extern "C" EMSCRIPTEN_KEEPALIVE void stepwise_web_stored(int ok, const char* error) {
    sw::syncing = false;
    if (!ok && sw::onFailure) sw::onFailure(error);
    for (auto& done : std::exchange(sw::waitingForRunning, {})) done(ok != 0, error);
    // Changes made while this one ran go at once rather than a frame later.
    sw::webStoreChanges();
}
