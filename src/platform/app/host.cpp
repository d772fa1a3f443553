#include "app/host.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/platform_types.h"
#include "app/window_loop.h"
#include "audio/sdl_mixer_backend.h"
#include "audio/silent_backend.h"

namespace sw {

namespace fs = std::filesystem;

// Members are built in the order the class declares them, not the order written here: options
// comes first, so the others can read it after the move, and engine comes after the log, random,
// types and templates it is given.
Host::Host(HostOptions opts, const TypeRegistration& registerTypes)
    : options(std::move(opts)), random(options.seed), app(options.platform), engine(log, random, types, templates) {
    log.setEcho(options.echoLog);
    registerPlatformTypes(types);
    if (registerTypes) registerTypes(types);
}

// Defined here because the header only declares WindowSession, and its unique_ptr needs the full
// type to delete it.
Host::~Host() = default;

std::string Host::label(const fs::path& p) const { return loader ? loader->labelOf(p) : p.string(); }

bool Host::init(std::vector<std::string>& errors) {
    if (!project.load(options.assets, errors)) return false;
    loader = std::make_unique<SceneFileLoader>(types, options.assets, project.layers);
    loader->setTags(project.tags);
    engine.time().fixedDeltaTime = project.physicsStep;
    engine.scenes().setBuildList(project.build);
    engine.scenes().setFileLoader(
        [this](const std::string& file, ObjectTree& out, std::string& name) { return loadSceneFile(file, out, name); });
    templates.setFileLoader([this](const std::string& path, ObjectTree& out) {
        std::vector<std::string> errs;
        const bool ok = loader->loadTemplate("templates/" + path + ".json", out, errs);
        for (const auto& e : errs) log.error(e);
        return ok;
    });
    app.setQualityLevelCount(static_cast<int>(project.quality.size()));
    app.setQualityLevel(project.defaultQuality);
    input.configure(project);
    engine.provide(input);
    engine.provide(app);
    engine.provide(clipboard);
    engine.provide(project);  // its settings hold the outside addresses
    const fs::path sounds = options.assets / "sound";
    std::unique_ptr<AudioBackend> sound = std::make_unique<SilentBackend>(sounds);
    if (options.audioDevice) {
        auto device = std::make_unique<DeferredBackend>(
            [sounds, this](Log& opening) {
                auto backend = openSdlMixerBackend(sounds, log, opening);
                SDL_TLSCleanup();  // SDL's state for this thread (its error text), which ends here
                return backend;
            },
            log);
        soundDevice = device.get();
        sound = std::move(device);
    }
    audio = std::make_unique<Audio>(engine.time(), std::move(sound));
    engine.provide(*audio);
    addDumpSource(audio->dumpSource());
    // The editor platform sends nothing outside, not even the connectivity probe.
    const bool network = options.network && options.platform != Application::Platform::editor;
    web = network ? std::unique_ptr<WebRequest>(std::make_unique<CurlWebRequest>())
                  : std::make_unique<OfflineWebRequest>();
    engine.provide(*web);
    addDumpSource({"web", [this] { return nlohmann::json(web->requested()); }});
    auto standIn = std::make_unique<DesktopAds>(options.adTiming);
    desktopAds = standIn.get();
    ads = std::make_unique<RewardedVideo>(engine, std::move(standIn));
    engine.provide(*ads);
    addDumpSource({"ads", [this] { return ads->record(); }});
    auto bridge = std::make_unique<DesktopAndroidBridge>(app);
    desktopBridge = bridge.get();
    android = std::move(bridge);
    engine.provide(*android);
    addDumpSource({"shared", [this] { return desktopBridge->record(); }});
    // A playing video covers everything, so it takes presses before the UI does.
    videoPanel = std::make_unique<VideoPanel>(*desktopAds, input, screen);
    engine.addSystem(*videoPanel);
    // Before the world's pointer calls: a press the UI takes never reaches a collider.
    ui = std::make_unique<UiSystem>(engine, options.assets / "art");
    engine.provide(*ui);
    physics = std::make_unique<PhysicsWorld>(project.gravity, project.collides, log);
    engine.provide(*physics);
    pointerCalls = std::make_unique<PointerCalls>(engine);
    engine.addSystem(*pointerCalls);
    // Drawn before the store persists, as the frame runs; headless it draws nothing unless given a backend.
    engine.provide(screen);
    render = std::make_unique<RenderSystem>(engine, screen, project.quality, options.assets / "art");
    engine.provide(*render);
    render->addOverlay([this](DrawList& out) { videoPanel->draw(out); }, VideoPanel::kOverlayLayer);

    fs::path dir = options.prefsDir;
    if (dir.empty()) {
        if (char* p = SDL_GetPrefPath("Stepwise", "Stepwise")) {
            dir = p;
            SDL_free(p);
        } else {
            dir = fs::current_path() / "prefs";
        }
    }
    prefs = std::make_unique<PrefsStore>(dir / "prefs.json", log);
    prefs->load();
    // The store holds the folder's lock: the game's own files follow it, one game per folder.
    userFiles = std::make_unique<UserFiles>(dir, log);
    userFiles->useFolder(!prefs->readOnly(), prefs->readOnlyReason());
    prefsSystem = std::make_unique<PrefsSystem>(*prefs, engine.time(), userFiles.get());
    // Above everything: the player learns that progress is not kept, whatever the screen.
    render->addOverlay([this](DrawList& list) { drawSaveProblem(list); }, 1000);
    engine.provide(*prefs);
    engine.addSystem(*prefsSystem);
    engine.provide(*userFiles);
    return true;
}

void Host::drawSaveProblem(DrawList& list) const {
    const float h = std::max(24.0f, screen.height * 0.05f);
    float top = static_cast<float>(screen.height);
    // One line when the store and the files fail for one reason, as they mostly do (one folder).
    std::vector<std::string> lines;
    const std::string why = prefs->whyNotSaved();
    UserFiles::NotSaved files = userFiles->notSaved();
    if (!why.empty() && why == files.why && !files.shownAs.empty()) {
        files.shownAs[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(files.shownAs[0])));
        lines.push_back("Progress and " + files.shownAs + " are not saved: " + why);
    } else {
        for (const std::string& line : {prefs->saveProblem(), userFiles->saveProblem()})
            if (!line.empty()) lines.push_back(line);
    }
    for (const std::string& problem : lines) {
        DrawCommand band;
        band.kind = DrawCommand::Kind::rect;
        band.center = {screen.width / 2.0f, top - h / 2};
        // Clear of the corner buttons where the line fits (about half a letter's height a letter), else wider.
        const float line = static_cast<float>(problem.size()) * h * 0.3f + h;
        band.size = {std::clamp(line, screen.width * 0.6f, screen.width * 0.96f), h};
        band.color = {0.1f, 0.05f, 0.05f, 0.8f};
        DrawCommand text = band;
        text.kind = DrawCommand::Kind::text;
        text.color = {1, 1, 1, 1};
        text.wrap = false;
        text.runs = {TextRun{problem, false, false, {1, 0.9f, 0.8f, 1}, h * 0.55f}};
        list.add(band);
        list.add(text);
        top -= h;
    }
}

bool Host::loadSceneFile(const std::string& file, ObjectTree& out, std::string& name) {
    LoadedScene loaded;
    std::vector<std::string> errors;
    // A failed load returns before out, name or the template store is touched, so nothing of a
    // broken scene is kept.
    if (!loader->loadScene("scenes/" + file, loaded, errors)) {
        for (const auto& e : errors) log.error(e);
        return false;
    }
    for (auto& [id, tree] : loaded.templates) templates.keepSceneTemplate(id, std::move(tree));
    out = std::move(loaded.objects);
    name = loaded.name;
    return true;
}

bool Host::startScene(const std::string& which, std::string& error) {
    SceneManager& sm = engine.scenes();
    // The order matters: a build-list name wins over an index, so a scene named "2" is found by
    // name before the text is read as a number, and only what is neither is tried as a file.
    int index = sm.indexOfName(which);
    if (index < 0 && !which.empty() && which.find_first_not_of("0123456789") == std::string::npos) {
        // Nine digits at most, so the number always fits.
        index = which.size() <= 9 ? std::atoi(which.c_str()) : INT_MAX;
        if (index >= static_cast<int>(sm.buildList().size())) {
            error = "no scene at build index " + which + " (the build list has " +
                    std::to_string(sm.buildList().size()) + ")";
            return false;
        }
    }
    std::string file;
    if (index >= 0) {
        file = sm.buildList()[index].file;
    } else {
        file = which;
        // Both "cave" and "cave.json" lead to scenes/cave.json.
        if (fs::path(file).extension() != ".json") file += ".json";
        if (!loader->files().exists("scenes/" + file)) {
            error = "no scene '" + which + "': not a build-list name, a build index or a file in assets/scenes";
            return false;
        }
        // A file outside the build list gets a negative index and is still loaded.
        index = sm.indexOfFile(file);
    }
    if (!sm.loadNow(file, index)) {
        error = "the scene '" + which + "' could not be loaded (see the errors above)";
        return false;
    }
    return true;
}

void Host::frame(double realElapsed) {
    // No frame waits for its art: the window keeps its last picture meanwhile and the scene
    // stands still, so it goes on from the frame the player is first shown. The time held is
    // not the next frame's: the window loop's clock counts from the last of these frames.
    if (render && render->holding()) {
        // Events are still read while the picture is held, so the window keeps responding; without
        // a window there are none to read.
        if (window) window->events.readEventsHeld();
        render->showHeld();
        return;
    }
    engine.frame(realElapsed);
}

void Host::runFrames(std::int64_t count) {
    // The quit request is tested before each frame, so a frame that asks to quit is finished and
    // no other starts.
    for (std::int64_t i = 0; i < count && !app.quitRequested(); ++i) frame();
}

nlohmann::json Host::dump() const {
    return dumpState(engine, project.layers, prefs.get(), &app, dumpSources_);
}

void Host::parseAhead() {
    if (!loader || parsedAhead_) return;
    parsedAhead_ = true;
    std::vector<std::string> names;
    for (const BuildEntry& b : project.build) names.push_back("scenes/" + b.file);
    // The templates' folder is listed only where it is a folder (not inside a package).
    const fs::path templates = options.assets / "templates";
    std::error_code ec;
    // With the error code passed in, a missing folder gives an end iterator instead of an
    // exception, and an error on the way ends the listing with the names found so far.
    for (fs::recursive_directory_iterator it(templates, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json")
            names.push_back("templates/" + it->path().lexically_relative(templates).generic_string());
    loader->parsed().prefetch(names);
}

std::vector<std::string> Host::checkAll() {
    std::vector<std::string> problems;
    auto add = [&](const std::vector<std::string>& errs) { problems.insert(problems.end(), errs.begin(), errs.end()); };
    // This pass finds listed scenes that have no file; the walk over the folder below also covers
    // scene files that are not in the build list.
    for (const BuildEntry& b : project.build)
        if (!loader->files().exists("scenes/" + b.file))
            problems.push_back("assets/build.json: scene '" + b.name + "': no file scenes/" + b.file);
    if (fs::is_directory(options.assets / "scenes"))
        for (const auto& entry : fs::recursive_directory_iterator(options.assets / "scenes")) {
            if (entry.path().extension() != ".json") continue;
            LoadedScene s;
            std::vector<std::string> errs;
            const std::string rel = fs::relative(entry.path(), options.assets / "scenes").generic_string();
            // The result can be dropped because the collected errors tell whether the scene
            // loaded.
            loader->loadScene("scenes/" + rel, s, errs);
            add(errs);
            const int index = engine.scenes().indexOfFile(rel);
            // Names are compared only for scenes that loaded without errors, as a broken one may
            // have no name yet. The index fits project.build because init gave that same list to
            // the scene manager.
            if (errs.empty() && index >= 0 && project.build[index].name != s.name)
                problems.push_back(label(entry.path()) + ": the scene is named '" + s.name +
                                   "' but assets/build.json calls it '" + project.build[index].name + "'");
        }
    if (fs::is_directory(options.assets / "templates"))
        for (const auto& entry : fs::recursive_directory_iterator(options.assets / "templates")) {
            if (entry.path().extension() != ".json") continue;
            ObjectTree t;
            std::vector<std::string> errs;
            loader->loadTemplate("templates/" + fs::relative(entry.path(), options.assets / "templates").generic_string(),
                                 t, errs);
            add(errs);
        }
    return problems;
}

void Host::shutdown() {
    if (audio) audio->endOfRun();
    // Before the store lets the folder go: nothing is written once the next copy may have it.
    if (userFiles) userFiles->flush();
    if (prefs) prefs->close();
}

}  // namespace sw
