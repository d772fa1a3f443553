/*
 * Builds a sw::Host for tests on its own temporary preferences folder, and reads the shipped build
 * list so that test tables follow it. The constructor initialises the host, start() or loadText()
 * then supplies a scene, and frames() advances it. The header declares prefsDir before host, so
 * the folder exists when the options are built and is removed after the host is gone.
 */
#include "support/headless.h"

#include <sched.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "game/register_types.h"

namespace test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    std::string name = "stepwise-test-";
    name.append(std::to_string(rd())).append(std::to_string(rd()));
    path = fs::temp_directory_path() / name;
    fs::create_directories(path);
}
TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
}

static sw::HostOptions optionsFor(const fs::path& prefs, sw::Application::Platform platform,
                                  const HeadlessGame::Tweak& tweak) {
    sw::HostOptions o;
    o.prefsDir = prefs;
    o.platform = platform;
    o.echoLog = false;
    // Runs last, so a test can override any option set above.
    if (tweak) tweak(o);
    return o;
}

HeadlessGame::HeadlessGame(sw::Application::Platform platform, Tweak tweak)
    : host(optionsFor(prefsDir.path, platform, tweak), stepwise::registerGameTypes) {
    std::vector<std::string> errors;
    if (!host.init(errors)) throw std::runtime_error(errors.empty() ? "init failed" : errors.front());
}

bool HeadlessGame::start(const std::string& scene) {
    std::string error;
    return host.startScene(scene, error);
}

bool HeadlessGame::loadText(const std::string& text) {
    sw::LoadedScene loaded;
    std::vector<std::string> errors;
    if (!host.loader->parseScene(text, "test scene", loaded, errors)) {
        for (const auto& e : errors) host.log.error(e);
        return false;
    }
    for (auto& [id, tree] : loaded.templates) host.templates.keepSceneTemplate(id, std::move(tree));
    host.engine.scene().adopt(std::move(loaded.objects));
    return true;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool heldToOneCore() {
    cpu_set_t allowed;
    // If the query fails, the mask is not read and the answer is false.
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) <= 1;
}

std::vector<ShippedScene> shippedScenes() {
    std::vector<ShippedScene> out;
    // Exceptions are off, so a missing or malformed list parses to a non-object and gives an empty
    // result.
    const auto list = nlohmann::json::parse(readText(fs::path(STEPWISE_ASSETS_DIR) / "build.json"), nullptr, false);
    if (!list.is_object() || !list.contains("scenes")) return out;
    for (const auto& s : list["scenes"]) out.push_back({s.value("name", ""), s.value("file", "")});
    return out;
}

std::vector<std::string> shippedLevels() {
    std::vector<std::string> out;
    for (const auto& s : shippedScenes())
        if (s.level()) out.push_back(s.name);
    return out;
}

}  // namespace test
