#include "readers.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

#include "app/input_script.h"
#include "app/platform_types.h"
#include "data/project.h"
#include "data/scene_file.h"
#include "editor/course.h"
#include "editor/course_world.h"
#include "game/register_types.h"
#include "prefs/prefs_store.h"
#include "render/art_cache.h"
#include "scene/reflection.h"
#include "scene/templates.h"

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

bool courseKind(const std::string& kind) {
    const auto& kinds = stepwise::courseKinds();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The editor's course file, read at every start of the editor and its two course scenes.
// What it takes it must also write so that it reads back: a course that could not be read
// back would be set aside as broken at the next start.
void readCourse(const std::string& text) {
    stepwise::Course course;
    std::string error;
    if (!stepwise::courseFromText(text, courseKind, course, error)) return;
    stepwise::Course back;
    if (!stepwise::courseFromText(stepwise::courseToText(course), courseKind, back, error) || !(back == course))
        std::abort();
}

// A share code pasted by the player; what it takes must encode to a code that decodes the same.
void readShareCode(const std::string& text) {
    stepwise::Course course;
    std::string error;
    if (!stepwise::decodeShareCode(text, courseKind, course, error)) return;
    stepwise::Course back;
    if (!stepwise::decodeShareCode(stepwise::encodeShareCode(course), courseKind, back, error) ||
        !(back.elements == course.elements))
        std::abort();
}

// The art cache's plan file, read at every window start by the cache's writer.
void readArtPlans(const std::string& text) {
    sw::ArtDiskCache::Plans plans;
    std::string problem;
    if (!sw::ArtDiskCache::parsePlans(text, plans, problem)) return;
    sw::ArtDiskCache::Plans back;
    if (!sw::ArtDiskCache::parsePlans(sw::ArtDiskCache::plansToText(plans), back, problem)) std::abort();
}

}  // namespace

const std::vector<NamedReader>& readers() {
    static const std::vector<NamedReader> all = {{"scene", readScene},           {"template", readTemplate},
                                                 {"project", readProject},       {"build", readBuildList},
                                                 {"input_script", readInputScript}, {"prefs", readPrefs},
                                                 {"course", readCourse},           {"share_code", readShareCode},
                                                 {"art_plans", readArtPlans}};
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
