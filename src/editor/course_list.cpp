/*
 * Keeps a copy of the course list and one picked row, and runs each button of the panel against
 * that pick. Changes go to the course files or to the editor first; refresh then reads the list
 * again and show paints rows and buttons from it. The open course is a special case throughout:
 * the editor's copy counts rather than the file, which may be older. Renaming spans many frames:
 * RenamePicked starts it, update gathers the typing, and ConfirmRename or CancelRename ends it.
 */
#include "editor/course_list.h"

#include <algorithm>
#include <cctype>

#include "editor/course_editor.h"
#include "editor/course_world.h"
#include "editor/notice.h"
#include "input/input.h"
#include "scene/engine.h"
#include "scene/scene.h"
#include "scene/time.h"
#include "ui/button.h"
#include "ui/text.h"

namespace stepwise {

namespace {
const sw::Color kRow{1, 1, 1, 1}, kPickedRow{1, 0.82f, 0.4f, 1};

// A letter a course name may hold (goodCourseName has the whole rule).
bool nameLetter(char c) {
    // isalnum is undefined for a negative value, which a plain char outside ASCII can have.
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == ' ' || c == '-' || c == '!' || c == '?' || c == '.' || c == '\'';
}
}  // namespace

void CourseList::tell(const std::string& text) {
    if (notice) notice->Show(text);
}

const CourseEntry* CourseList::pickedCourse() const {
    // The pointer leads into courses_, so it holds only until refresh replaces the list.
    return picked_ >= 0 && static_cast<std::size_t>(picked_) < courses_.size() ? &courses_[picked_] : nullptr;
}

void CourseList::refresh() {
    std::string problem;
    courses_ = listCourses(engine(), problem);
    if (!problem.empty()) tell(problem);
    // The open course is in the list even before its first save has reached the disk.
    if (editor && std::none_of(courses_.begin(), courses_.end(), [&](const CourseEntry& c) { return c.file == editor->file(); }))
        courses_.insert(courses_.begin(), {editor->file(), editor->course().name});
    if (editor)
        for (CourseEntry& c : courses_)
            if (c.file == editor->file()) c.name = editor->course().name;  // the newest name
    // The pick is a row number, not a file: when the list has shrunk past it, nothing is picked.
    if (picked_ >= static_cast<int>(courses_.size())) picked_ = -1;
    show();
}

void CourseList::show() {
    const bool open = editor != nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        sw::Button* row = rows[i].get();
        if (!row) continue;
        const bool used = i < courses_.size();
        row->object().setActive(used);
        if (!used) continue;
        const bool picked = static_cast<int>(i) == picked_;
        row->normalColor = row->highlightedColor = picked ? kPickedRow : kRow;
        if (auto* label = row->object().getComponentInChildren<sw::Text>())
            label->text = courses_[i].name + (open && courses_[i].file == editor->file() ? "  (open)" : "");
    }
    const bool any = pickedCourse() != nullptr;
    for (sw::Button* b : {openButton.get(), renameButton.get(), duplicateButton.get(), deleteButton.get()})
        if (b) b->interactable = any;
    const bool room = courses_.size() < kMaxCourses;
    if (newButton) newButton->interactable = room;
    // Has to come after the loop above, which enables Duplicate for any pick; a full list takes
    // that back.
    if (duplicateButton && !room) duplicateButton->interactable = false;
    if (countLabel)
        countLabel->text = std::to_string(courses_.size()) + " of " + std::to_string(kMaxCourses) + " courses";
}

void CourseList::Show() {
    // The old pick is dropped, then the open course's row is looked up in the fresh list. Without
    // an editor nothing is picked and the four buttons that need a pick stay disabled.
    picked_ = -1;
    refresh();
    if (editor)
        for (std::size_t i = 0; i < courses_.size(); ++i)
            if (courses_[i].file == editor->file()) picked_ = static_cast<int>(i);
    show();
    if (panel) panel->setActive(true);
}

void CourseList::Hide() {
    CancelRename();
    CancelDelete();
    if (panel) panel->setActive(false);
}

void CourseList::Pick(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= courses_.size()) return;
    picked_ = row;
    show();
}

void CourseList::New() {
    if (!editor) return;
    const std::string file = freeCourseFile(engine());
    if (file.empty()) return tell("You have " + std::to_string(kMaxCourses) + " courses: delete one to make room.");
    Course c = newCourse();
    c.name = freshCourseName(courses_, "New course");
    // The file is written before the index names it and the editor opens it, so both are given a
    // course that has been saved.
    writeCourseFile(engine(), file, c);
    setOpenCourseFile(engine(), file);
    editor->OpenCourse(file);
    Hide();
    tell("A new course, \"" + c.name + "\": rename it in My courses.");
}

void CourseList::OpenPicked() {
    const CourseEntry* c = pickedCourse();
    if (!c || !editor) return;
    // Picking the course that is already open just closes the panel, without loading it again over
    // the editor's copy.
    if (c->file != editor->file()) {
        setOpenCourseFile(engine(), c->file);
        editor->OpenCourse(c->file);
    }
    Hide();
}

void CourseList::RenamePicked() {
    const CourseEntry* c = pickedCourse();
    if (!c) return;
    renaming_ = true;
    name_ = c->name;
    if (renamePanel) renamePanel->setActive(true);
}

void CourseList::ConfirmRename() {
    const CourseEntry* c = pickedCourse();
    if (!renaming_ || !c) return;
    // A refused name leaves renaming_ set, so the player can go on typing and try again.
    if (!goodCourseName(name_)) return tell("A course name needs a letter or a digit, and at most 24 of them.");
    if (editor && c->file == editor->file()) {
        editor->renameCourse(name_);
    } else {
        Course course;
        std::string problem;
        // refresh comes last because it replaces the list that c points into.
        if (readCourseFile(engine(), c->file, course, problem) != CourseFileState::restored)
            return CancelRename(), tell(problem.empty() ? "That course is gone." : problem), refresh();
        // The whole course was read, so only its name differs when it is written back.
        course.name = name_;
        writeCourseFile(engine(), c->file, course);
    }
    CancelRename();
    refresh();
}

void CourseList::CancelRename() {
    renaming_ = false;
    if (renamePanel) renamePanel->setActive(false);
    // Also reached after a successful rename and from Hide, so text input is given back however
    // the renaming ends.
    if (auto* input = engine().service<sw::Input>()) input->wantText(false);
}

void CourseList::DuplicatePicked() {
    const CourseEntry* c = pickedCourse();
    if (!c) return;
    const std::string file = freeCourseFile(engine());
    if (file.empty()) return tell("You have " + std::to_string(kMaxCourses) + " courses: delete one to make room.");
    Course course;
    std::string problem;
    if (editor && c->file == editor->file()) course = editor->course();
    else if (readCourseFile(engine(), c->file, course, problem) != CourseFileState::restored)
        return tell(problem.empty() ? "That course is gone." : problem), refresh();
    // Five characters are kept free for " copy", and blanks at the cut are dropped so that no
    // double blank appears: "Rock" becomes "Rock copy", and the next one "Rock copy 2".
    std::string stem = c->name.substr(0, course_area::kMaxNameLength - 5);
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    course.name = freshCourseName(courses_, stem + " copy");
    writeCourseFile(engine(), file, course);
    refresh();
    // The copy may have filled a gap in the numbers, so its row is searched for by file rather
    // than taken to be the last.
    for (std::size_t i = 0; i < courses_.size(); ++i)
        if (courses_[i].file == file) picked_ = static_cast<int>(i);
    show();
}

void CourseList::DeletePicked() {
    const CourseEntry* c = pickedCourse();
    if (!c) return;
    if (confirmLabel) confirmLabel->text = "Delete \"" + c->name + "\"? This cannot be undone.";
    if (confirmPanel) confirmPanel->setActive(true);
}

void CourseList::ConfirmDelete() {
    const CourseEntry* c = pickedCourse();
    if (confirmPanel) confirmPanel->setActive(false);
    if (!c) return;
    // Copies, because refresh below replaces the list c points into while the name is still needed
    // for the message.
    const std::string file = c->file, name = c->name;
    std::string error;
    if (!deleteCourseFile(engine(), file, error)) return tell("\"" + name + "\" could not be deleted: " + error + ".");
    // The same row number would soon stand for a different course.
    picked_ = -1;
    if (editor && file == editor->file()) {
        // The course being built is gone: the editor goes on with another, or a new one.
        std::string problem;
        const std::vector<CourseEntry> left = listCourses(engine(), problem);
        // With no course file left, the free name is "course.json" again.
        const std::string next = left.empty() ? freeCourseFile(engine()) : left.front().file;
        setOpenCourseFile(engine(), next);
        editor->OpenCourse(next);
    }
    // Must follow OpenCourse: refresh adds the editor's file when the disk lacks it, and would put
    // the deleted course back in the list.
    refresh();
    tell("\"" + name + "\" was deleted.");
}

void CourseList::CancelDelete() {
    if (confirmPanel) confirmPanel->setActive(false);
}

void CourseList::update() {
    if (!renaming_) return;
    auto* input = engine().service<sw::Input>();
    if (!input) return;
    input->wantText(true);
    for (char c : input->typedText())
        if (nameLetter(c) && name_.size() < course_area::kMaxNameLength) name_ += c;
    // Backspace held rubs out one letter, then, after a moment, one every twentieth of a second.
    const double now = scene().time().realtime;
    const bool rub = input->keyHeld("Backspace") || input->keyHeld("Delete");
    // Pressed at 10.00 s, the key takes one letter at once, the next from 10.45 s, then one per
    // 0.05 s, at most one a frame.
    if (input->keyWentDown("Backspace") || input->keyWentDown("Delete")) {
        if (!name_.empty()) name_.pop_back();
        rubAt_ = now + 0.45;
    } else if (rub && now >= rubAt_) {
        if (!name_.empty()) name_.pop_back();
        rubAt_ = now + 0.05;
    }
    // The bar is a cursor for the label alone and never enters name_.
    if (nameLabel) nameLabel->text = name_ + "|";
    // Checked after the typing, so letters that arrive in the same frame as Return still count.
    if (input->keyWentDown("Return") || input->keyWentDown("Keypad Enter")) ConfirmRename();
}

}  // namespace stepwise
