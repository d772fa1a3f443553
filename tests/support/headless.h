#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/host.h"

namespace test {

// A fresh temporary folder, removed with the object.
struct TempDir {
    TempDir();
    ~TempDir();
    std::filesystem::path path;
};

// A whole headless run on the game's assets with its own store folder.
struct HeadlessGame {
    using Tweak = std::function<void(sw::HostOptions&)>;
    // tweak: changes to the run's options before the host is built (network, ad timing).
    explicit HeadlessGame(sw::Application::Platform platform = sw::Application::Platform::desktop, Tweak tweak = {});
    bool start(const std::string& scene);
    // Builds a scene from text on the game's assets (build index -1); false with errors logged.
    bool loadText(const std::string& text);
    void frames(int n) { host.runFrames(n); }
    TempDir prefsDir;
    sw::Host host;
};

std::string readText(const std::filesystem::path& file);
// This process may run on one core only (`taskset -c 0`): the art makes every picture on the
// main thread when a frame first shows it, so nothing is made ahead or held for workers.
bool heldToOneCore();

// The shipped build list, in build order: names of scenes, and which of them are puzzle levels.
struct ShippedScene {
    std::string name;
    std::string file;
    bool level() const { return file.rfind("Level", 0) == 0 && file != "LevelProgress.json"; }
};
std::vector<ShippedScene> shippedScenes();
// The names of the puzzle levels, as a test table reads them.
std::vector<std::string> shippedLevels();

}  // namespace test
