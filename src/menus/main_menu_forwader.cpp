#include "menus/main_menu_forwader.h"

#include "scene/engine.h"

namespace stepwise {

void MainMenuForwader::start() {
    // At once: the animation's outgoing part plays during the wait, not after it.
    if (auto* a = Anim.get()) a->setTrigger("end");
    startSequence(forward());
}

sw::Sequence MainMenuForwader::forward() {
    co_await sw::WaitSeconds{kShowSeconds};
    engine().scenes().load("Pre Scene");
}

}  // namespace stepwise
