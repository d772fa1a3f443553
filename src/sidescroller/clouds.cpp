/*
 * Spawns a cloud at scene start and removes clouds when their time is up: start schedules
 * DestroyIt after kLife, and that destroys the whole object, not just the component.
 */
#include "sidescroller/clouds.h"

#include "core/log.h"
#include "scene/engine.h"
#include "scene/templates.h"
#include "scene/transform.h"
#include "sidescroller/character.h"

namespace stepwise {

void DestroyCloud::start() { invoke("DestroyIt", kLife); }
void DestroyCloud::DestroyIt() { scene().destroy(object()); }

void DestroyCloud_m::start() { invoke("DestroyIt", kLife); }
void DestroyCloud_m::DestroyIt() { scene().destroy(object()); }

void Instantiation::start() {
    const std::string path = SideScrollerCharacter::kCloudTemplate;
    const sw::SceneObject* cloud = engine().templates().get(path);
    if (!cloud) {
        scene().log().error("Template '" + path + "' not found");
        return;
    }
    // The template's own placement is used here, whereas SideScrollerCharacter passes the
    // character's.
    scene().spawn(*cloud, cloud->transform().localPosition(), cloud->transform().localRotation());
}

}  // namespace stepwise
