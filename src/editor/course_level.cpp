#include "editor/course_level.h"

#include <vector>

#include "editor/course_world.h"
#include "editor/notice.h"
#include "game/tags.h"
#include "scene/engine.h"

namespace stepwise {

void CourseLevel::start() {
    Course& course = course_;
    std::string problem;
    if (readCourseFile(engine(), course, problem) != CourseFileState::restored) {
        if (notice) notice->Show(problem.empty() ? "There is no course yet: build one in the editor." : problem);
        return;
    }
    for (sw::SceneObject* o : spawnCourse(scene(), course, walker.get()))
        // A course is not a level of the campaign: its exit must not unlock the next one.
        if (o && o->compareTag(tags::kExitGround)) o->setTag(tags::kExitGroundAtLastLevel);
    built_ = true;
}

}  // namespace stepwise
