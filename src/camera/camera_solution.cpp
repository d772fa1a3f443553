#include "camera/camera_solution.h"

#include "core/log.h"
#include "render/camera.h"
#include "render/sprite_renderer.h"
#include "scene/scene.h"
#include "scene/transform.h"

namespace stepwise {

void CameraSolution::start() { scaleBackgroundImageFitScreenSize(); }

void CameraSolution::scaleBackgroundImageFitScreenSize() {
    if (!backGroundImage || !camera) return;
    // Our camera takes its aspect from the screen itself, so there is no aspect to set here.
    const float aspect = camera->aspect();
    const float viewHeight = camera->orthographicSize * 100 * 2;
    const float viewWidth = aspect * viewHeight;
    const auto* renderer = backGroundImage->getComponent<sw::SpriteRenderer>();
    const sw::Vec2 sprite = renderer ? renderer->pixelSize() : sw::Vec2{};
    if (sprite.x == 0 || sprite.y == 0) {
        // A scene mistake, not a reason to stretch by infinity.
        scene().log().warning("CameraSolution on '" + object().name() + "': background '" +
                              backGroundImage->name() + "' shows no picture to fit");
        return;
    }
    backGroundImage->transform().setLocalScale({viewWidth / sprite.x, viewHeight / sprite.y, 0});
}

}  // namespace stepwise
