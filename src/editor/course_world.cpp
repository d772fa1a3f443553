/*
 * Turns the elements of a course into linked scene objects, and moves a course between memory and
 * its file. spawnCourse first places every element with its path markers and links them in a
 * second pass, because an entrance may stand before its exit in the list. Reading and writing
 * share one text conversion and one check of kinds, so text that would not read back is never
 * handed to the file service. The overloads without a file name look up the open course's file and
 * pass it on.
 */
#include "editor/course_world.h"

#include <algorithm>
#include <array>

#include "core/log.h"
#include "editor/course_library.h"
#include "pieces/made_dynamic.h"
#include "pieces/movement_support.h"
#include "pieces/portal_controller.h"
#include "prefs/user_files.h"
#include "render/sprite_renderer.h"
#include "scene/engine.h"

namespace stepwise {

const std::vector<std::string>& courseKinds() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> kinds = {
        "Platform",       "LongPlatform", "MovablePlank", "UpArrow",    "LeftArrow",    "Exit",         "Crate",
        "Block",          "Wall",         "Spikes",       "WideSpikes", "Saw",          "BigSaw",       "HangingSaw",
        "SwingingSpikes", "PortalIn",     "PortalOut",    "Reward",     "LaserGunLeft", "LaserGunRight", "MovingPlatform", "Boulder"};
    return kinds;
}

bool knownCourseKind(const std::string& kind) {
    const auto& k = courseKinds();
    return std::find(k.begin(), k.end(), kind) != k.end();
}

sw::SceneObject* spawnCourseElement(sw::Scene& scene, const PlacedElement& e) {
    // The kind becomes part of a template path below, so only a listed name gets that far.
    if (!knownCourseKind(e.kind)) return nullptr;
    sw::SceneObject* o = scene.spawn(course_area::kTemplateFolder + e.kind, {e.x, e.y, 0}, static_cast<float>(e.angle));
    // A pair of 0 keeps the template's own picture. A PortalIn of pair 2 gets
    // course_portal_in_2.svg, and its PortalOut course_portal_out_2.svg.
    if (o && isPortal(e.kind) && e.pair > 0) {
        // Each pair wears its own colour, so the builder and the player see which leads where.
        const std::string picture =
            (e.kind == "PortalIn" ? "course_portal_in_" : "course_portal_out_") + std::to_string(e.pair) + ".svg";
        if (auto* sprite = o->getComponentInChildren<sw::SpriteRenderer>()) sprite->sprite.file = picture;
    }
    return o;
}

std::vector<sw::SceneObject*> spawnPathPoints(sw::Scene& scene, const PlacedElement& e) {
    std::vector<sw::SceneObject*> out;
    // Only these two kinds have markers; a path on any other kind is ignored. A marker that fails
    // to spawn is left out, so the result can be shorter than the path.
    const char* marker = e.kind == "MovingPlatform" ? "Course/Waypoint" : e.kind == "Boulder" ? "Course/TriggerPlate" : nullptr;
    if (!marker) return out;
    for (const CoursePoint& p : e.path)
        if (sw::SceneObject* o = scene.spawn(marker, {p.x, p.y, 0})) out.push_back(o);
    return out;
}

void linkCourseElements(const std::vector<PlacedObjects>& placed, sw::SceneObject* walker) {
    // Indexed by pair directly, so the pair of a portal must lie from 0 to kPortalPairs - 1. Slots
    // start null, and an entrance whose pair has no placed exit is linked to null.
    std::array<sw::SceneObject*, course_area::kPortalPairs> exits{};
    for (const PlacedObjects& p : placed)
        if (p.object && p.element->kind == "PortalOut" && !exits[p.element->pair]) exits[p.element->pair] = p.object;
    for (const PlacedObjects& p : placed) {
        if (!p.object) continue;
        if (auto* portal = p.object->getComponent<PortalController>()) {
            portal->Portal.reset(exits[p.element->pair]);
            portal->Player.reset(walker);
        }
        if (auto* moving = p.object->getComponent<MovementSupport>()) {
            // Cleared first, so linking the same platform again replaces its flags instead of
            // adding to them.
            moving->waypoints.clear();
            for (sw::SceneObject* flag : p.points) moving->waypoints.emplace_back(flag);
        }
        // A moving platform's flags pass through this loop too; only a marker that carries
        // MadeDynamic is wired. The plate itself serves as the position the walker has to reach.
        for (sw::SceneObject* plate : p.points)
            if (auto* release = plate ? plate->getComponent<MadeDynamic>() : nullptr) {
                release->playerPos.reset(walker);
                release->dynamicPos1.reset(plate);
            }
    }
}

void setCourseElementRunning(sw::SceneObject& o, bool running) {
    if (auto* moving = o.getComponent<MovementSupport>()) moving->setEnabled(running);
    // The release linked above sits on the plate, not on the boulder, so the markers have to be
    // passed here as well as the elements.
    if (auto* release = o.getComponent<MadeDynamic>()) release->setEnabled(running);
}

std::vector<sw::SceneObject*> spawnCourse(sw::Scene& scene, const Course& course, sw::SceneObject* walker) {
    std::vector<PlacedObjects> placed;
    std::vector<sw::SceneObject*> objects;
    for (const PlacedElement& e : course.elements) {
        // Holds a pointer into course.elements, so the list must stay unchanged until the linking
        // below is done.
        PlacedObjects p{&e, spawnCourseElement(scene, e), spawnPathPoints(scene, e)};
        // Added even when null, so objects[i] belongs to course.elements[i]. The path markers are
        // not part of the result.
        objects.push_back(p.object);
        placed.push_back(std::move(p));
    }
    linkCourseElements(placed, walker);
    return objects;
}

Course newCourse() {
    Course c;
    c.elements.push_back({"Exit", 6.0f, course_area::kMinY});
    return c;
}

namespace {
// How the player is told of the file while it is not saved.
constexpr const char* kShownAs = "The course";

// The course's text, checked to read back: a file the next start would set aside whole is never
// written over one that reads. "" with the reason logged if it would not.
std::string checkedText(sw::Engine& engine, const Course& course) {
    std::string text = courseToText(course), error;
    Course back;
    // Only the success of the trial parse counts; the course it yields is dropped.
    if (courseFromText(text, knownCourseKind, back, error)) return text;
    engine.log().error("the course is not saved, as it would not read back: " + error);
    return "";
}
}  // namespace

CourseFileState readCourseFile(sw::Engine& engine, const std::string& file, Course& out, std::string& notice) {
    auto* files = engine.service<sw::UserFiles>();
    // Without a file service the answer is the same as for a file that does not exist, and neither
    // out nor notice is touched.
    if (!files || !files->exists(file)) return CourseFileState::none;
    std::string text, error;
    Course read;
    // Parsed into a local course, so a failure halfway cannot leave a partial one in out. Parsing
    // is tried only if the read succeeded.
    if (files->read(file, text, error) && courseFromText(text, knownCourseKind, read, error)) {
        out = std::move(read);
        return CourseFileState::restored;
    }
    std::string asideError;
    const std::string aside = files->moveAside(file, asideError);
    const std::string path = (files->dir() / file).string();
    // An empty name means the move failed and the unreadable file still has its own name.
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

bool writeCourseFile(sw::Engine& engine, const std::string& file, const Course& course) {
    auto* files = engine.service<sw::UserFiles>();
    const std::string text = files ? checkedText(engine, course) : "";
    std::string error;  // the files log the first failure and the player is shown it
    // Empty text stands for both a missing file service and a failed check, so files is not used
    // when it is null.
    return !text.empty() && files->write(file, text, error, kShownAs);
}

void writeCourseFileInBackground(sw::Engine& engine, const std::string& file, const Course& course) {
    auto* files = engine.service<sw::UserFiles>();
    // The check runs before this returns and only the write is left to the background. No result
    // comes back: text that fails the check shows up only in the log.
    if (const std::string text = files ? checkedText(engine, course) : ""; !text.empty())
        files->writeInBackground(file, text, kShownAs);
}

CourseFileState readCourseFile(sw::Engine& engine, Course& out, std::string& notice) {
    // The open course's file is looked up on each call, not remembered here, so a read or write
    // goes to the course that is open at that moment.
    return readCourseFile(engine, openCourseFile(engine), out, notice);
}

bool writeCourseFile(sw::Engine& engine, const Course& course) {
    return writeCourseFile(engine, openCourseFile(engine), course);
}

void writeCourseFileInBackground(sw::Engine& engine, const Course& course) {
    writeCourseFileInBackground(engine, openCourseFile(engine), course);
}

std::string courseFilesReadOnly(sw::Engine& engine) {
    const auto* files = engine.service<sw::UserFiles>();
    return files ? files->readOnlyReason() : "";
}

}  // namespace stepwise
