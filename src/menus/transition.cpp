/*
 * One coroutine carries a scene change from fade-out through the wait to the load, and undoes the
 * fade if no load follows.
 */
#include "menus/transition.h"

#include "scene/engine.h"

namespace stepwise {

// The fade and the target are taken by value so that they live on across the wait; the engine is a
// reference and must outlast the run.
sw::Sequence fadeAndLoad(sw::Engine& engine, sw::Ref<sw::Animator> fade, SceneTarget target) {
    if (auto* a = fade.get()) a->setTrigger("end");
    co_await sw::WaitSeconds{kTransitionSeconds};
    sw::SceneManager& scenes = engine.scenes();
    if (target.nextIndex)
        scenes.load(scenes.activeBuildIndex() + 1);
    else
        scenes.load(target.name);
    // The handle is asked again, as the animator may have gone during the wait.
    if (!scenes.loadPending())
        if (auto* a = fade.get()) a->setTrigger("back");
}

}  // namespace stepwise
