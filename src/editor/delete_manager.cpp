/*
 * Tests the object's position every frame against a rectangle read once from four markers; inside
 * it, the object plays its sound, spawns its effect and is destroyed.
 */
#include "editor/delete_manager.h"

#include "game/one_shot.h"
#include "scene/scene.h"

namespace stepwise {

void deleteManager::awake() {
    // A missing marker keeps its bound's current value, 0 by default. Moving a marker later
    // changes nothing.
    if (xMIN) xMin = xMIN->transform().position().x;
    if (xMAX) xMax = xMAX->transform().position().x;
    if (yMIN) yMin = yMIN->transform().position().y;
    if (yMAX) yMax = yMAX->transform().position().y;
}

bool deleteManager::inside(float x, float y, float xMin, float xMax, float yMin, float yMax) {
    // Written as "within" rather than "not outside" so that NaN fails every test.
    return x >= xMin && x <= xMax && y >= yMin && y <= yMax;
}

void deleteManager::update() {
    const sw::Vec3 p = transform().position();
    if (!inside(p.x, p.y, xMin, xMax, yMin, yMax)) return;
    playOneShot(*this, deleteSFX, SFXSoundVolume);
    if (!deleteVFX.empty()) scene().spawn(deleteVFX.path, p);
    scene().destroy(object());
}

}  // namespace stepwise
