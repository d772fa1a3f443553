#pragma once
#include "editor/course.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

class Notice;

// Builds the saved course into a level scene at start, to be played by the level walker
// under the level rules. Its exit completes the run without touching the level progress.
class CourseLevel : public sw::Component {
public:
    sw::Ref<sw::SceneObject> walker;
    sw::Ref<Notice> notice;

    void start() override;

    bool built() const { return built_; }
    const Course& course() const { return course_; }

private:
    Course course_;
    bool built_ = false;
};

}  // namespace stepwise
