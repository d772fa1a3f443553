#include "camera/camera_controller.h"

#include <algorithm>

#include "render/camera.h"
#include "scene/transform.h"

namespace stepwise {

namespace {

// One frame of a follow camera. The blend is per frame, not per second, and the z offset is
// added after it, so the camera's z settles well in front of the target: an orthographic view
// does not care.
void follow(sw::Component& self, const sw::Ref<sw::SceneObject>& target, float speed, sw::Camera* cam,
            float zoomDivisor) {
    if (cam) cam->orthographicSize = cam->projection().screen.y / 100.0f / zoomDivisor;
    if (!target) return;
    const float t = std::clamp(speed, 0.0f, 1.0f);
    const sw::Vec3 own = self.transform().position();
    const sw::Vec3 goal = target->transform().position();
    const sw::Vec3 p = own + (goal - own) * t;
    self.transform().setPosition({p.x, p.y, p.z - 12});
}

}  // namespace

void CameraController::start() { mycam.reset(object().getComponent<sw::Camera>()); }
void CameraController::update() { follow(*this, Player, m_speed, mycam.get(), kZoomDivisor); }

void CameraController_m::start() { mycam.reset(object().getComponent<sw::Camera>()); }
void CameraController_m::update() { follow(*this, Player, m_speed, mycam.get(), kZoomDivisor); }

}  // namespace stepwise
