/*
 * Raises the camera's orthographicSize once at awake: at 4:3, a halfWidth of 7.8 needs 5.85.
 */
#include "editor/course_view.h"

#include "render/camera.h"

namespace stepwise {

void CourseView::awake() {
    if (camera && camera->aspect() > 0 && camera->orthographicSize * camera->aspect() < halfWidth)
        camera->orthographicSize = halfWidth / camera->aspect();
}

}  // namespace stepwise
