#pragma once
#include <vector>

#include "editor/course.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class Button;
}

namespace stepwise {

class CourseEditor;
class Notice;

// The check before publishing: a run of the editor walker that reaches the exit with no edit
// of the course between its go and the exit clears the course, and what the designer pressed
// during it is kept with the course as its solution. Until then the publish button is locked.
class CourseRun : public sw::Component {
public:
    sw::Ref<CourseEditor> editor;
    sw::Ref<sw::SceneObject> walker;
    sw::Ref<sw::Button> publishButton;
    sw::Ref<sw::SceneObject> clearedPanel;
    sw::Ref<sw::SceneObject> lockedHint;  // says what unlocks publishing
    sw::Ref<Notice> notice;

    void update() override;

    void Go();
    void Reset();
    // After the question that follows a clear run: building goes on. A walker that left at the
    // exit comes back with the scene (the course is in its file).
    void KeepBuilding();

    bool running() const { return running_; }

private:
    void record();

    bool running_ = false;
    int editsAtGo_ = 0;
    int frames_ = 0;
    std::vector<RunStep> steps_;
};

}  // namespace stepwise
