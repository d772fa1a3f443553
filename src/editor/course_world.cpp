#include "editor/course_world.h"

#include <algorithm>

#include "app/log.h"
#include "pieces/portal_controller.h"
#include "prefs/user_files.h"
#include "scene/engine.h"

namespace stepwise {

const std::vector<std::string>& courseKinds() {
    static const std::vector<std::string> kinds = {
        "Platform",       "LongPlatform", "MovablePlank", "UpArrow",    "LeftArrow",    "Exit",         "Crate",
        "Block",          "Wall",         "Spikes",       "WideSpikes", "Saw",          "BigSaw",       "HangingSaw",
        "SwingingSpikes", "PortalIn",     "PortalOut",    "Reward",     "LaserGunLeft", "LaserGunRight"};
    return kinds;
}

bool knownCourseKind(const std::string& kind) {
    const auto& k = courseKinds();
    return std::find(k.begin(), k.end(), kind) != k.end();
}

sw::SceneObject* spawnCourseElement(sw::Scene& scene, const PlacedElement& e) {
    if (!knownCourseKind(e.kind)) return nullptr;
    return scene.spawn(course_area::kTemplateFolder + e.kind, {e.x, e.y, 0});
}

void linkCourseElements(const std::vector<sw::SceneObject*>& placed, sw::SceneObject* walker) {
    sw::SceneObject* exit = nullptr;
    for (sw::SceneObject* o : placed)
        if (o && o->name() == "PortalOut") {
            exit = o;
            break;
        }
    for (sw::SceneObject* o : placed) {
        if (!o) continue;
        if (auto* portal = o->getComponent<PortalController>()) {
            portal->Portal.reset(exit);
            portal->Player.reset(walker);
        }
    }
}

Course newCourse() {
    Course c;
    c.elements.push_back({"Exit", 6.0f, course_area::kMinY});
    return c;
}

namespace {
// How the player is told of the file while it is not saved.
constexpr const char* kShownAs = "The course";
}  // namespace

CourseFileState readCourseFile(sw::Engine& engine, Course& out, std::string& notice) {
    auto* files = engine.service<sw::UserFiles>();
    if (!files || !files->exists(kCourseFile)) return CourseFileState::none;
    std::string text, error;
    Course read;
    if (files->read(kCourseFile, text, error) && courseFromText(text, knownCourseKind, read, error)) {
        out = std::move(read);
        return CourseFileState::restored;
    }
    std::string asideError;
    const std::string aside = files->moveAside(kCourseFile, asideError);
    const std::string path = (files->dir() / kCourseFile).string();
    if (aside.empty()) {
        engine.log().error(path + ": " + error + "; it could not be moved aside either (" + asideError +
                           "), so it is left as it is and nothing is saved over it");
        notice = "Your saved course could not be read. A new one was started, but it will not be saved.";
        return CourseFileState::stuck;
    }
    engine.log().error(path + ": " + error + "; kept as " + aside);
    notice = "Your saved course could not be read. It was kept as " + aside + " and a new one was started.";
    return CourseFileState::broken;
}

bool writeCourseFile(sw::Engine& engine, const Course& course) {
    auto* files = engine.service<sw::UserFiles>();
    std::string error;  // the files log the first failure and the player is shown it
    return files && files->write(kCourseFile, courseToText(course), error, kShownAs);
}

void writeCourseFileInBackground(sw::Engine& engine, const Course& course) {
    if (auto* files = engine.service<sw::UserFiles>())
        files->writeInBackground(kCourseFile, courseToText(course), kShownAs);
}

std::string courseFilesReadOnly(sw::Engine& engine) {
    const auto* files = engine.service<sw::UserFiles>();
    return files ? files->readOnlyReason() : "";
}

}  // namespace stepwise
