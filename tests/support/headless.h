#pragma once
#include <filesystem>
#include <string>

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
    explicit HeadlessGame(sw::Application::Platform platform = sw::Application::Platform::desktop);
    bool start(const std::string& scene);
    // Builds a scene from text on the game's assets (build index -1); false with errors logged.
    bool loadText(const std::string& text);
    void frames(int n) { host.runFrames(n); }
    TempDir prefsDir;
    sw::Host host;
};

std::string readText(const std::filesystem::path& file);

}  // namespace test
