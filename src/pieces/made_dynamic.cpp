#include "pieces/made_dynamic.h"

#include "core/log.h"
#include "pieces/fallen_objects.h"
#include "scene/scene.h"
#include "scene/time.h"

namespace stepwise {

void MadeDynamic::update() {
    FallenObjects* fallen = scene().findFirst<FallenObjects>();
    if (!fallen) {
        if (!warned_) scene().log().warning("MadeDynamic on '" + object().path() + "': the scene has no FallenObjects to release");
        warned_ = true;
        return;
    }
    if (dynamicPos1) dynamicPos1X = dynamicPos1->transform().position().x;
    // The walker is gone once it has reached the exit or died: nothing more to watch.
    if (!playerPos) return;
    playerPosX = playerPos->transform().position().x;
    if (playerPosX >= dynamicPos1X) fallen->MakeDynamic();
}

}  // namespace stepwise
