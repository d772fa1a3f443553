#pragma once
#include <functional>
#include <string>
#include <vector>

namespace stepwise {

// One element placed in a course: a template of assets/templates/Course/ at a place.
struct PlacedElement {
    std::string kind;  // "UpArrow" is the template Course/UpArrow
    float x = 0, y = 0;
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
}  // namespace course_area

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

// The share code: the elements as compact text with a version and a check sum.
std::string encodeShareCode(const Course& course);
bool decodeShareCode(const std::string& code, const KnownKind& known, Course& out, std::string& error);

}  // namespace stepwise
