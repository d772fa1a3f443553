/*
 * Go starts a recording, update counts frames and stores pointer input until the walker reference
 * goes empty, and Reset drops the run. The editor's edit count at Go is compared with the count at
 * the exit to decide whether the course is cleared. Every update also refreshes the publish button
 * and the hint from the course's cleared flag.
 */
#include "editor/course_run.h"

#include "editor/course_editor.h"
#include "editor/notice.h"
#include "input/input.h"
#include "menus/reset_level.h"
#include "render/camera.h"
#include "scene/engine.h"
#include "ui/button.h"

namespace stepwise {

namespace {
constexpr std::size_t kMaxSteps = 20000;
}

void CourseRun::Go() {
    // A second go during a run is ignored, so it cannot restart the count.
    if (!walker || !editor || running_) return;
    running_ = true;
    editor->setRunning(true);
    editsAtGo_ = editor->edits();
    frames_ = 0;
    steps_.clear();
}

void CourseRun::Reset() {
    running_ = false;
    if (editor) editor->setRunning(false);
}

void CourseRun::KeepBuilding() {
    if (walker) return;
    if (auto* nav = scene().findFirst<ResetLevel>()) nav->Reset();
}

void CourseRun::record() {
    auto* input = engine().service<sw::Input>();
    sw::Camera* camera = sw::Camera::main(scene());
    if (!input || !camera || steps_.size() >= kMaxSteps) return;
    const bool down = input->pointerWentDown(), up = input->pointerWentUp();
    // A frame without pointer input leaves no step, so the recorded frame numbers may have gaps.
    if (!down && !up && !input->pointerHeld()) return;
    const sw::Vec3 at = camera->projection().toWorld(input->pointerPosition());
    steps_.push_back({frames_, at.x, at.y, down, up});
}

void CourseRun::update() {
    if (running_) {
        // Counted before recording, so the first frame of a run is 1, not 0.
        ++frames_;
        record();
        if (!walker) {  // it leaves the scene only at the exit
            running_ = false;
            if (editor && editor->edits() == editsAtGo_) {
                editor->markCleared({frames_, steps_});
                if (clearedPanel) clearedPanel->setActive(true);
            } else if (notice) {
                notice->Show("The course changed during that run: run it again without edits to publish it.");
            }
        }
    }
    const bool cleared = editor && editor->course().cleared;
    if (publishButton) publishButton->interactable = cleared;
    if (lockedHint) lockedHint->setActive(!cleared);
}

}  // namespace stepwise
