/*
 * Turns course file names into numbers and back, and builds the listing, the choice of the open
 * course and the search for a free name on that. The user folder itself is the list and is looked
 * through again when needed, so no state is kept here. The index file holds just the name of the
 * open course and may be out of date: openCourseFile checks it against the folder and falls back
 * to the lowest number.
 */
#include "editor/course_library.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "core/log.h"
#include "data/json_limits.h"
#include "editor/course_world.h"
#include "prefs/user_files.h"
#include "scene/engine.h"

namespace stepwise {

namespace {
constexpr const char* kFirst = "course.json";

// 1 for "course.json", n for "course-<n>.json", 0 for any other name.
int courseNumber(const std::string& name) {
    if (name == kFirst) return 1;
    const std::string head = "course-", tail = ".json";
    if (name.size() <= head.size() + tail.size() || name.rfind(head, 0) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    // Three digits at most keep stoi in range. A leading zero is refused so that a number has one
    // spelling: "course-2.json" gives 2, "course-02.json" gives 0.
    if (digits.size() > 3 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return 0;
    const int n = std::stoi(digits);
    // "course-1.json" is refused too: number 1 belongs to "course.json", and fileOf(1) would lead
    // to that file instead.
    return n >= 2 ? n : 0;
}

std::string fileOf(int n) { return n == 1 ? std::string(kFirst) : "course-" + std::to_string(n) + ".json"; }

std::vector<int> courseNumbers(const sw::UserFiles& files) {
    std::vector<int> out;
    for (const std::string& name : files.names())
        if (const int n = courseNumber(name)) out.push_back(n);
    // Sorted as numbers, so 10 comes after 2; freeCourseFile's binary search and the fallback to
    // the first course rely on it.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

bool isCourseFileName(const std::string& name) { return courseNumber(name) != 0; }

std::vector<CourseEntry> listCourses(sw::Engine& engine, std::string& notice) {
    std::vector<CourseEntry> out;
    auto* files = engine.service<sw::UserFiles>();
    if (!files) return out;
    for (const int n : courseNumbers(*files)) {
        Course c;
        std::string problem;
        // A file that fails without a problem text is left out silently. Of several problems, the
        // last one stays in notice.
        if (readCourseFile(engine, fileOf(n), c, problem) == CourseFileState::restored)
            out.push_back({fileOf(n), c.name});
        else if (!problem.empty())
            notice = problem;
    }
    return out;
}

std::string openCourseFile(sw::Engine& engine) {
    auto* files = engine.service<sw::UserFiles>();
    if (!files) return kFirst;
    std::string text, error;
    if (files->exists(kCourseIndexFile) && files->read(kCourseIndexFile, text, error)) {
        nlohmann::json doc;
        if (sw::parseJsonText(text, doc, error) && doc.is_object() && doc.contains("open") && doc["open"].is_string()) {
            const std::string open = doc["open"].get<std::string>();
            // A proper name whose file is gone, as after a delete, falls through to the lowest
            // number without a line in the log.
            if (isCourseFileName(open) && files->exists(open)) return open;
            if (!isCourseFileName(open))
                engine.log().error((files->dir() / kCourseIndexFile).string() + ": 'open' is not a course file");
        } else {
            engine.log().error((files->dir() / kCourseIndexFile).string() + ": " +
                               (error.empty() ? "'open' must name the open course" : error));
        }
    }
    const std::vector<int> numbers = courseNumbers(*files);
    return numbers.empty() ? kFirst : fileOf(numbers.front());
}

bool setOpenCourseFile(sw::Engine& engine, const std::string& file) {
    auto* files = engine.service<sw::UserFiles>();
    // Only the form of the name is checked, not that the file is there; openCourseFile looks for
    // the file when it reads the index.
    if (!files || !isCourseFileName(file)) return false;
    std::string error;
    const nlohmann::json doc = {{"version", 1}, {"open", file}};
    return files->write(kCourseIndexFile, doc.dump(1) + "\n", error, "The list of courses");
}

std::string freeCourseFile(sw::Engine& engine) {
    auto* files = engine.service<sw::UserFiles>();
    if (!files) return "";
    const std::vector<int> numbers = courseNumbers(*files);
    if (numbers.size() >= kMaxCourses) return "";
    // The lowest gap is taken: with 1, 2 and 4 in use the result is "course-3.json".
    for (int n = 1;; ++n)
        if (!std::binary_search(numbers.begin(), numbers.end(), n) && !files->exists(fileOf(n))) return fileOf(n);
}

bool deleteCourseFile(sw::Engine& engine, const std::string& file, std::string& error) {
    auto* files = engine.service<sw::UserFiles>();
    if (!files) return error = "there is no folder for the courses", false;
    if (!isCourseFileName(file)) return error = "not a course file", false;
    return files->remove(file, error);
}

std::string freshCourseName(const std::vector<CourseEntry>& courses, const std::string& stem) {
    // With "New course" and "New course 2" listed, the third round returns "New course 3".
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? stem : stem + " " + std::to_string(n);
        if (name.size() > course_area::kMaxNameLength) return stem.substr(0, course_area::kMaxNameLength);
        if (std::none_of(courses.begin(), courses.end(), [&](const CourseEntry& c) { return c.name == name; }))
            return name;
    }
}

}  // namespace stepwise
