#pragma once
#include "scene/assets.h"

namespace sw {
class Component;
}

namespace stepwise {

// Plays a clip once at the main camera's position, at the given volume: the way every
// component of the game plays its short sounds.
void playOneShot(sw::Component& from, const sw::AudioClip& clip, float volume);

}  // namespace stepwise
