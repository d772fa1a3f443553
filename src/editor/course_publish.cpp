#include "editor/course_publish.h"

#include "app/clipboard.h"
#include "editor/course.h"
#include "editor/course_world.h"
#include "editor/notice.h"
#include "scene/engine.h"
#include "ui/button.h"
#include "ui/text.h"

namespace stepwise {

void CoursePublish::start() {
    Course course;
    std::string problem;
    const bool read = readCourseFile(engine(), course, problem) == CourseFileState::restored;
    // Shown as built, standing still.
    if (read)
        for (sw::SceneObject* o : spawnCourse(scene(), course, nullptr))
            if (o) setCourseElementRunning(*o, false);
    if (!read || !course.cleared) {
        if (lockedPanel) lockedPanel->setActive(true);
        if (copyButton) copyButton->interactable = false;
        if (codeLabel) codeLabel->text = "";
        if (!problem.empty() && notice) notice->Show(problem);
        return;
    }
    code_ = encodeShareCode(course);
    if (codeLabel) {
        // A big course makes a long code: smaller letters keep it inside its box.
        codeLabel->fontSize = code_.size() <= 120 ? 28.0f : code_.size() <= 400 ? 22.0f : 15.0f;
        // Shown with a space after each element so it wraps; the import ignores spaces.
        std::string shown;
        for (char c : code_) {
            shown += c;
            if (c == ';') shown += ' ';
        }
        codeLabel->text = shown;
    }
}

void CoursePublish::CopyCode() {
    if (code_.empty()) return;
    auto* clipboard = engine().service<sw::Clipboard>();
    const bool copied = clipboard && clipboard->setText(code_);
    if (notice) notice->Show(copied ? "Code copied: share it with a friend." : "The code could not be copied.");
}

}  // namespace stepwise
