#pragma once
#include <functional>
#include <string>
#include <vector>

namespace stepwise {

// A place in the course, in world units.
struct CoursePoint {
    float x = 0, y = 0;
    friend bool operator==(const CoursePoint&, const CoursePoint&) = default;
};

// One element placed in a course: a template of assets/templates/Course/ at a place, turned.
struct PlacedElement {
    PlacedElement() = default;
    PlacedElement(std::string kind, float x = 0, float y = 0, int angle = 0, std::vector<CoursePoint> path = {},
                  int pair = 0)
        : kind(std::move(kind)), x(x), y(y), angle(angle), path(std::move(path)), pair(pair) {}

    std::string kind;  // "UpArrow" is the template Course/UpArrow
    float x = 0, y = 0;
    int angle = 0;  // degrees counter-clockwise, a whole turn step in [0, 360)
    // A moving platform's waypoint flags (two to four); a boulder's trigger plate (one).
    std::vector<CoursePoint> path;
    int pair = 0;  // a portal's pair: each entrance leads to the exit of its own pair
    friend bool operator==(const PlacedElement&, const PlacedElement&) = default;
};

// A pointer event of the designer's run, in world units, frames counted from go.
struct RunStep {
    int frame = 0;
    float x = 0, y = 0;
    bool down = false;  // the button went down in this frame
    bool up = false;    // the button was released in this frame
    friend bool operator==(const RunStep&, const RunStep&) = default;
};

// The designer's own run that reached the exit: what was pressed, and how long it took.
struct Solution {
    int frames = 0;
    std::vector<RunStep> input;
    friend bool operator==(const Solution&, const Solution&) = default;
};

// What the editor builds and keeps: the elements, the grid setting, and whether the course
// has been cleared since its last edit (then with the run that cleared it).
struct Course {
    std::string name = "My course";
    std::vector<PlacedElement> elements;
    bool snap = true;
    bool cleared = false;
    Solution solution;
    friend bool operator==(const Course&, const Course&) = default;
};

// The course area, in world units: every element's position stays inside it.
namespace course_area {
inline constexpr float kMinX = -7.0f, kMaxX = 7.0f;
inline constexpr float kMinY = -3.5f, kMaxY = 4.0f;  // the ground's top is the lowest place
inline constexpr float kGrid = 0.5f;
inline constexpr std::size_t kMaxElements = 80;
inline constexpr const char* kTemplateFolder = "Course/";
inline constexpr int kTurnStep = 15;  // degrees
inline constexpr int kPortalPairs = 3;
inline constexpr std::size_t kMaxNameLength = 24;
}  // namespace course_area

// How many path points an element of a kind carries: {fewest, most}.
struct PathRule {
    std::size_t fewest = 0, most = 0;
};
PathRule pathRule(const std::string& kind);
bool isPortal(const std::string& kind);
// Any angle brought to the nearest turn step, in [0, 360).
int snapAngle(float degrees);
// A course name a player may give: letters, digits, spaces and a few marks, not blank.
bool goodCourseName(const std::string& name);
// A new element of a kind at a place, with the path it starts with (a moving platform's two
// flags beside it, a boulder's plate on the ground below).
PlacedElement newElement(const std::string& kind, float x, float y);
// Copies of elements moved `times` steps aside, so they do not hide what they copy; each
// copy stays inside the course.
std::vector<PlacedElement> shiftedCopies(const std::vector<PlacedElement>& elements, int times);
// Everything about one element beyond its kind and place: angle, path and pair.
bool checkElementShape(const PlacedElement& e, std::string& error);

// Whether a kind names an element of the game: the caller checks the templates.
using KnownKind = std::function<bool(const std::string&)>;

// A plain element name (letters and digits), before any template is looked up by it.
bool plainKind(const std::string& kind);
bool insideArea(float x, float y);
float clampX(float x);
float clampY(float y);
float snapToGrid(float v);

// The course file: JSON, versioned. Reading refuses the whole file on the first problem,
// with a message naming the field, so a course is never half-loaded.
std::string courseToText(const Course& course);
bool courseFromText(const std::string& text, const KnownKind& known, Course& out, std::string& error);

// The share code: the course's name and elements as compact text with a version and a check
// sum. Codes of the first version ("SW1:", elements and places only) still import.
std::string encodeShareCode(const Course& course);
bool decodeShareCode(const std::string& code, const KnownKind& known, Course& out, std::string& error);

}  // namespace stepwise
