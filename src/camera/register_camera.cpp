/*
 * Ties the camera components and their members to text names in the type registry, through member
 * pointers.
 */
#include "camera/camera_controller.h"
#include "camera/camera_solution.h"
#include "camera/parallax.h"
#include "data/field_traits.h"
#include "render/camera.h"

namespace stepwise {

void registerCameraTypes(sw::TypeRegistry& types) {
    // mycam goes in through state() rather than field(): start() overwrites it with the camera of
    // its own object.
    sw::registerType<CameraController>(types, "CameraController")
        .field("Player", &CameraController::Player)
        .field("m_speed", &CameraController::m_speed)
        .state("mycam", &CameraController::mycam);
    // The two follow cameras share no base of their own, so a member added to one needs its own
    // line here.
    sw::registerType<CameraController_m>(types, "CameraController_m")
        .field("Player", &CameraController_m::Player)
        .field("m_speed", &CameraController_m::m_speed)
        .state("mycam", &CameraController_m::mycam);
    sw::registerType<CameraSolution>(types, "CameraSolution")
        .field("backGroundImage", &CameraSolution::backGroundImage)
        .field("camera", &CameraSolution::camera)
        .op("scaleBackgroundImageFitScreenSize", &CameraSolution::scaleBackgroundImageFitScreenSize);
    sw::registerType<Parallax>(types, "Parallax")
        .field("speed", &Parallax::speed)
        .field("endX", &Parallax::endX)
        .field("StartX", &Parallax::StartX);
}

}  // namespace stepwise
