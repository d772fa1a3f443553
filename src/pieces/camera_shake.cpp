#include "pieces/camera_shake.h"

#include "core/random.h"
#include "scene/engine.h"
#include "scene/ref.h"
#include "scene/scene.h"
#include "scene/time.h"

namespace stepwise {

sw::Sequence CameraShake::Shake(float duration, float magnitude) {
    // Puts the shaken object back however the run ends, also when its owner goes first; the
    // run reaches the shake through a handle, since it may outlive it.
    struct Run {
        sw::Ref<CameraShake> shake;
        explicit Run(CameraShake* s) : shake(s) {
            if (shake->runs_++ == 0) shake->rest_ = shake->transform().localPosition();
        }
        ~Run() {
            if (!shake) return;
            --shake->runs_;
            shake->transform().setLocalPosition(shake->rest_);
        }
    };
    Run run(this);
    sw::Engine& eng = engine();
    float elapsed = 0;
    while (elapsed < duration && run.shake) {
        const float r1 = eng.random().range(0.1f, 1.0f);
        const float r2 = eng.random().range(0.1f, 1.0f);
        run.shake->transform().setLocalPosition({r1 * magnitude, r2 * magnitude, run.shake->rest_.z});
        elapsed += static_cast<float>(eng.time().deltaTime);
        co_await sw::NextFrame{};
    }
}

}  // namespace stepwise
