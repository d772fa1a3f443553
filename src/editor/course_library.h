#pragma once
#include <string>
#include <vector>

#include "editor/course.h"

namespace sw {
class Engine;
}

namespace stepwise {

// The player's courses, each in a file of its own beside the preferences: the first is
// "course.json" (the one course of earlier versions), the others "course-<n>.json". Which one
// the editor works on is kept in "courses.json".
inline constexpr const char* kCourseIndexFile = "courses.json";
inline constexpr std::size_t kMaxCourses = 12;

bool isCourseFileName(const std::string& name);

struct CourseEntry {
    std::string file;
    std::string name;
    friend bool operator==(const CourseEntry&, const CourseEntry&) = default;
};
// Every course that can be read, first file first. One that cannot is kept aside under a new
// name with a line in the log, and `notice` says so for the player; the rest are listed.
std::vector<CourseEntry> listCourses(sw::Engine& engine, std::string& notice);

// The course the editor works on: the one named in the index while its file is there, else
// the first course, else "course.json" (to be made).
std::string openCourseFile(sw::Engine& engine);
bool setOpenCourseFile(sw::Engine& engine, const std::string& file);
// A file name no course has yet; "" when there are kMaxCourses already.
std::string freeCourseFile(sw::Engine& engine);
bool deleteCourseFile(sw::Engine& engine, const std::string& file, std::string& error);
// A name for a new course that no listed course has: "Course 2", "Course 3", …
std::string freshCourseName(const std::vector<CourseEntry>& courses, const std::string& stem);

}  // namespace stepwise
