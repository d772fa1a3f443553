#include "pieces/portal_controller.h"

#include "game/one_shot.h"
#include "game/tags.h"
#include "level/player.h"
#include "physics/collider.h"

namespace stepwise {

void PortalController::onTriggerEnter(sw::Collider& other) {
    if (other.object().tag() == tags::kPlayer) startSequence(Teleport());
}

namespace {
int resetsOf(const sw::Ref<sw::SceneObject>& walker) {
    const stepwise::Player* p = walker ? walker->getComponent<stepwise::Player>() : nullptr;
    return p ? p->resets : 0;
}
}  // namespace

sw::Sequence PortalController::Teleport() {
    playOneShot(*this, PortalSFX, SFXSoundVolume);
    const int resets = resetsOf(Player);
    co_await sw::WaitSeconds{kDelaySeconds};
    // A walker put back on its start mark during the wait has left this run: it stays there.
    if (resetsOf(Player) != resets) co_return;
    // Both read now: a destination that moved during the wait is where the walker lands.
    if (Player && Portal) {
        const sw::Vec3 to = Portal->transform().position();
        Player->transform().setPosition({to.x, to.y, 0});
    }
}

}  // namespace stepwise
