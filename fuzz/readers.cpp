/*
 * Feeds arbitrary text to the parsers of the game's data files, each behind the same signature, so
 * that a fuzz target can pick one by name. A caller looks a reader up with readerNamed() and
 * passes it one input at a time. Parse errors are collected and dropped, because malformed input
 * is expected here and only a crash or a hang is a finding. The scene and template readers share
 * one loader, built on first use; the others keep nothing between inputs.
 */
#include "readers.h"

#include <array>
#include <map>

#include "app/input_script.h"
#include "app/platform_types.h"
#include "data/project.h"
#include "data/reflection.h"
#include "data/scene_file.h"
#include "data/templates.h"
#include "game/register_types.h"
#include "prefs/prefs_store.h"

namespace fuzz {

namespace {

// Every component type of the game, and the shipped assets for the names a file uses.
const sw::SceneFileLoader& loader() {
    // Built once, since registering the types and loading the project for every input would slow
    // fuzzing badly. The registry and the loader are never deleted, so both last until the process
    // ends.
    static const sw::SceneFileLoader* const made = [] {
        auto* types = new sw::TypeRegistry;
        sw::registerPlatformTypes(*types);
        stepwise::registerGameTypes(*types);
        sw::Project project;
        std::vector<std::string> errors;
        project.load(STEPWISE_ASSETS_DIR, errors);
        return new sw::SceneFileLoader(*types, STEPWISE_ASSETS_DIR, project.layers);
    }();
    return *made;
}

void readScene(const std::string& text) {
    sw::LoadedScene scene;
    std::vector<std::string> errors;
    loader().parseScene(text, "assets/scenes/Fuzz.json", scene, errors);
}

// A template is read when first spawned, and each spawn copies it.
void readTemplate(const std::string& text) {
    sw::ObjectTree tree;
    std::vector<std::string> errors;
    // Cloning needs a successful parse and a root, as root() is dereferenced; it takes the
    // accepted tree through the copying code as well.
    if (loader().parseTemplate(text, "assets/templates/Fuzz.json", tree, errors) && tree.root())
        sw::cloneTree(*tree.root());
}

void readProject(const std::string& text) {
    sw::Project project;
    std::vector<std::string> errors;
    project.parseProject(text, "assets/project.json", errors);
}

void readBuildList(const std::string& text) {
    sw::Project project;
    std::vector<std::string> errors;
    project.parseBuildList(text, "assets/build.json", errors);
}

void readInputScript(const std::string& text) {
    std::vector<sw::ScriptStep> steps;
    std::string error;
    sw::parseInputScript(text, steps, error);
}

void readPrefs(const std::string& text) {
    std::map<std::string, sw::PrefsStore::Entry> entries;
    std::string error;
    sw::PrefsStore::parse(text, entries, error);
}

}  // namespace

// The names here are the values FUZZ_READER can take. A new reader needs an entry in this table to
// be found.
const std::vector<NamedReader>& readers() {
    static const std::vector<NamedReader> all = {{"scene", readScene},           {"template", readTemplate},
                                                 {"project", readProject},       {"build", readBuildList},
                                                 {"input_script", readInputScript}, {"prefs", readPrefs}};
    return all;
}

// Returns an empty reader for an unknown name, which the fuzz target tests for before its first
// call and answers with abort().
Reader readerNamed(const std::string& name) {
    for (const NamedReader& r : readers())
        if (name == r.name) return r.read;
    return nullptr;
}

}  // namespace fuzz
