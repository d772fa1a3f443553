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
    if (read)
        for (const PlacedElement& e : course.elements) spawnCourseElement(scene(), e);
    if (!read || !course.cleared) {
        if (lockedPanel) lockedPanel->setActive(true);
        if (copyButton) copyButton->interactable = false;
        if (codeLabel) codeLabel->text = "";
        if (!problem.empty() && notice) notice->Show(problem);
        return;
    }
    code_ = encodeShareCode(course);
    if (codeLabel) codeLabel->text = code_;
}

void CoursePublish::CopyCode() {
    if (code_.empty()) return;
    auto* clipboard = engine().service<sw::Clipboard>();
    const bool copied = clipboard && clipboard->setText(code_);
    if (notice) notice->Show(copied ? "Code copied: share it with a friend." : "The code could not be copied.");
}

}  // namespace stepwise
