#include "pieces/portal_controller.h"

#include "game/one_shot.h"
#include "game/tags.h"
#include "physics/collider.h"

namespace stepwise {

void PortalController::onTriggerEnter(sw::Collider& other) {
    if (other.object().tag() == tags::kPlayer) startSequence(Teleport());
}

sw::Sequence PortalController::Teleport() {
    playOneShot(*this, PortalSFX, SFXSoundVolume);
    co_await sw::WaitSeconds{kDelaySeconds};
    // Both read now: a destination that moved during the wait is where the walker lands.
    if (Player && Portal) {
        const sw::Vec3 to = Portal->transform().position();
        Player->transform().setPosition({to.x, to.y, 0});
    }
}

}  // namespace stepwise
