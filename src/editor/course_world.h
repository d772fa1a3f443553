#pragma once
#include <string>
#include <vector>

#include "editor/course.h"

namespace sw {
class Engine;
class Scene;
class SceneObject;
}  // namespace sw

namespace stepwise {

// The elements a course can hold, by the name of their template in assets/templates/Course/.
const std::vector<std::string>& courseKinds();
bool knownCourseKind(const std::string& kind);

// Places one element, turned; nullptr if its template cannot be spawned (the template store
// says why).
sw::SceneObject* spawnCourseElement(sw::Scene& scene, const PlacedElement& element);
// The markers of an element's path: a moving platform's flags, a boulder's trigger plate.
std::vector<sw::SceneObject*> spawnPathPoints(sw::Scene& scene, const PlacedElement& element);

// One element as placed in a scene: its object and its path's markers.
struct PlacedObjects {
    const PlacedElement* element = nullptr;
    sw::SceneObject* object = nullptr;
    std::vector<sw::SceneObject*> points;
};
// Wires what elements need of each other and of the scene once all are placed: each portal
// entrance leads to the first exit of its own pair and moves the given walker; a moving
// platform heads for its flags; a boulder falls once the walker reaches its plate.
void linkCourseElements(const std::vector<PlacedObjects>& placed, sw::SceneObject* walker);
// Lays everything an element does by itself still (while the course is built) or wakes it
// (a test run); `object` is the element or one of its markers.
void setCourseElementRunning(sw::SceneObject& object, bool running);
// Places a whole course, turned and linked.
std::vector<sw::SceneObject*> spawnCourse(sw::Scene& scene, const Course& course, sw::SceneObject* walker);

// The first course's file in the per-user data folder (course_library.h has the others).
inline constexpr const char* kCourseFile = "course.json";

enum class CourseFileState { none, restored, broken, stuck };
// Reads a course file. A broken one is kept aside under a new name and `notice` says so in
// words for the player; `out` is left as it was unless the file was read whole. `stuck`: the
// broken file could not be moved aside either, so writing the course would destroy it.
CourseFileState readCourseFile(sw::Engine& engine, const std::string& file, Course& out, std::string& notice);
// Replaces the file atomically; false if it is not on the disk yet. Then it is kept in memory
// (every reader of the file gets it), tried again, and the player is shown that it is not saved.
bool writeCourseFile(sw::Engine& engine, const std::string& file, const Course& course);
// The same, returning at once.
void writeCourseFileInBackground(sw::Engine& engine, const std::string& file, const Course& course);
// The same for the open course, the one the editor works on.
CourseFileState readCourseFile(sw::Engine& engine, Course& out, std::string& notice);
bool writeCourseFile(sw::Engine& engine, const Course& course);
void writeCourseFileInBackground(sw::Engine& engine, const Course& course);
// Why this copy reads the course but never writes it (another copy of the game has the
// folder, or it is read-only); "" when it writes.
std::string courseFilesReadOnly(sw::Engine& engine);

// A fresh course: just the exit, on the ground at the far side.
Course newCourse();

}  // namespace stepwise
