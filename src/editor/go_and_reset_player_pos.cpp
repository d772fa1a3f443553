#include "editor/go_and_reset_player_pos.h"

namespace stepwise {

// Either figure may be gone (the walker left at the exit, the second figure died): the
// other one is still switched.
void GoAndResetPlayerPos::Go() {
    if (player) player->setActive(true);
    if (duplicatePlayer) duplicatePlayer->setActive(false);
}

void GoAndResetPlayerPos::ResetPlayerPos() {
    if (player) player->setActive(false);
    if (duplicatePlayer) duplicatePlayer->setActive(true);
}

}  // namespace stepwise
