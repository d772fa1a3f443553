#pragma once
#include <vector>

#include "editor/course.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

class CourseLevel;

// In the course played as a level: a run from go to the finish proves the course as well as a
// clear run in the editor does, so it is kept with the course as its solution and the course
// may be published, as long as the course file is still the course that was played.
class CoursePlayRun : public sw::Component {
public:
    sw::Ref<CourseLevel> level;
    sw::Ref<sw::SceneObject> walker;
    sw::Ref<sw::SceneObject> finishedPanel;

    void update() override;

    bool running() const { return running_; }

private:
    void finish();

    bool running_ = false;
    bool done_ = false;
    int frames_ = 0;
    std::vector<RunStep> steps_;
};

}  // namespace stepwise
