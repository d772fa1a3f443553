/*
 * Records the pointer from go until the finished panel shows, then stores the run as the solution
 * in the course file. A walker that is gone ends the recording unsaved.
 */
#include "editor/course_play_run.h"

#include "editor/course_level.h"
#include "editor/course_world.h"
#include "input/input.h"
#include "level/player.h"
#include "render/camera.h"
#include "scene/engine.h"

namespace stepwise {

namespace {
constexpr std::size_t kMaxSteps = 20000;
}

void CoursePlayRun::update() {
    if (done_ || !level || !level->built()) return;
    if (!running_) {
        auto* player = walker ? walker->getComponent<Player>() : nullptr;
        if (!player || !player->setGo) return;
        running_ = true;
        frames_ = 0;
        steps_.clear();
    }
    // Counted from go and raised before recording, so the first frame of a run is 1.
    ++frames_;
    auto* input = engine().service<sw::Input>();
    sw::Camera* camera = sw::Camera::main(scene());
    if (input && camera && steps_.size() < kMaxSteps &&
        (input->pointerWentDown() || input->pointerWentUp() || input->pointerHeld())) {
        const sw::Vec3 at = camera->screenToWorld(input->pointerPosition());
        steps_.push_back({frames_, at.x, at.y, input->pointerWentDown(), input->pointerWentUp()});
    }
    // Tested before the walker, so a finish still counts if the walker is gone in that frame.
    if (finishedPanel && finishedPanel->activeInHierarchy()) finish();
    else if (!walker) running_ = false;  // it died: the next try starts with a new scene
}

void CoursePlayRun::finish() {
    done_ = true;
    running_ = false;
    Course now;
    std::string problem;
    // Only the elements are compared: a new name does not spoil the run.
    if (readCourseFile(engine(), now, problem) != CourseFileState::restored || now.elements != level->course().elements) return;
    if (now.cleared) return;
    now.cleared = true;
    now.solution = {frames_, steps_};
    writeCourseFile(engine(), now);
}

}  // namespace stepwise
