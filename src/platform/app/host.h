#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/clipboard.h"
#include "app/dump.h"
#include "audio/audio.h"
#include "audio/deferred_backend.h"
#include "core/application.h"
#include "core/log.h"
#include "core/random.h"
#include "data/project.h"
#include "data/scene_file.h"
#include "input/input.h"
#include "physics/physics_world.h"
#include "physics/pointer_calls.h"
#include "prefs/prefs_store.h"
#include "prefs/prefs_system.h"
#include "prefs/user_files.h"
#include "render/draw_list.h"
#include "render/render_system.h"
#include "scene/engine.h"
#include "scene/reflection.h"
#include "scene/templates.h"
#include "services/android_bridge.h"
#include "services/desktop_ads.h"
#include "services/desktop_bridge.h"
#include "services/rewarded_video.h"
#include "services/video_panel.h"
#include "services/web_request.h"
#include "ui/ui_system.h"

namespace sw {

struct WindowSession;

struct HostOptions {
    std::filesystem::path assets = STEPWISE_ASSETS_DIR;
    std::filesystem::path prefsDir;  // empty: the platform's per-user data folder
    std::uint64_t seed = 0;
    Application::Platform platform = Application::Platform::desktop;
    bool echoLog = true;
    bool audioDevice = false;  // false: the silent backend (headless runs, tests); true: SDL_mixer, opened once the first frame is on screen
    bool network = false;      // false: web requests fail at once (headless runs, tests); true: libcurl
    DesktopAds::Timing adTiming;
};

using TypeRegistration = std::function<void(TypeRegistry&)>;

// Every service of a run, built in this order and handed to the engine. The window, physics,
// drawing and sound add themselves to the engine as systems when they are built.
class Host {
public:
    Host(HostOptions options, const TypeRegistration& registerTypes);
    ~Host();

    // Reads the project and build list and the stored preferences; false with errors.
    bool init(std::vector<std::string>& errors);

    // A build-list name, a build index, or a scene file of assets/scenes (index −1 then).
    bool startScene(const std::string& which, std::string& error);
    // One frame of the game, or in a window, one while a frame is held for its pictures
    // (RenderSystem::holding): no logic, no game time, only the window's events.
    void frame(double realElapsed = 1.0 / 60.0);
    void runFrames(std::int64_t count);
    nlohmann::json dump() const;
    void addDumpSource(DumpSource source) { dumpSources_.push_back(std::move(source)); }

    // Parses the build list's scenes and the templates on a background thread, so that a scene
    // change or a first spawn only builds objects. Once a run; later calls do nothing.
    void parseAhead();

    // Loads every scene and template file; the problems found, one per line.
    std::vector<std::string> checkAll();

    // Ends the run: the sound stops and the store is written if it changed.
    void shutdown();

    HostOptions options;
    Log log;
    Random random;
    TypeRegistry types;
    TemplateStore templates;
    Project project;
    std::unique_ptr<SceneFileLoader> loader;
    Application app;
    Clipboard clipboard;
    Engine engine;
    Input input;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<PointerCalls> pointerCalls;
    std::unique_ptr<PrefsStore> prefs;
    std::unique_ptr<PrefsSystem> prefsSystem;
    std::unique_ptr<UserFiles> userFiles;  // the game's own files, beside the store
    std::unique_ptr<Audio> audio;
    DeferredBackend* soundDevice = nullptr;  // the device inside audio, opened once the first frame is on screen
    std::unique_ptr<WebRequest> web;
    std::unique_ptr<RewardedVideo> ads;
    DesktopAds* desktopAds = nullptr;  // the stand-in inside ads
    std::unique_ptr<VideoPanel> videoPanel;
    std::unique_ptr<AndroidBridge> android;
    DesktopAndroidBridge* desktopBridge = nullptr;  // the desktop's bridge inside android
    std::unique_ptr<UiSystem> ui;
    Screen screen;                           // the window keeps it at its size in pixels
    std::unique_ptr<WindowSession> window;   // only in a window; outlives the renderer's textures
    std::unique_ptr<RenderSystem> render;

private:
    bool loadSceneFile(const std::string& file, ObjectTree& out, std::string& name);
    void drawSaveProblem(DrawList& list) const;
    std::string label(const std::filesystem::path& p) const;
    std::vector<DumpSource> dumpSources_;
    bool parsedAhead_ = false;
};

}  // namespace sw
