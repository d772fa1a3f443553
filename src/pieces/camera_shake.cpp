#include "pieces/camera_shake.h"

#include "app/random.h"
#include "scene/engine.h"
#include "scene/scene.h"
#include "scene/time.h"

namespace stepwise {

namespace {
// Puts the shaken object back however the run ends, also when its owner goes first.
struct RestoreOnEnd {
    sw::Ref<sw::SceneObject> object;
    sw::Vec3 original;
    ~RestoreOnEnd() {
        if (object) object->transform().setLocalPosition(original);
    }
};
}  // namespace

sw::Sequence CameraShake::Shake(float duration, float magnitude) {
    RestoreOnEnd restore{sw::Ref<sw::SceneObject>(&object()), transform().localPosition()};
    sw::Engine& eng = engine();
    float elapsed = 0;
    while (elapsed < duration && restore.object) {
        const float r1 = eng.random().range(0.1f, 1.0f);
        const float r2 = eng.random().range(0.1f, 1.0f);
        restore.object->transform().setLocalPosition({r1 * magnitude, r2 * magnitude, restore.original.z});
        elapsed += static_cast<float>(eng.time().deltaTime);
        co_await sw::NextFrame{};
    }
}

}  // namespace stepwise
