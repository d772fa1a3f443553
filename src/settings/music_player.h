#pragma once
#include "audio/audio_source.h"
#include "scene/component.h"
#include "scene/ref.h"

namespace stepwise {

// The background music. It lives on the object that carries the music's AudioSource and keeps
// that object across scene loads, so the tune does not restart with every screen.
class MusicPlayer : public sw::Component {
public:
    void SetVolume(float volume);
    // Ends the music for the rest of the run (until a scene with a player is loaded again).
    void DestroyOnLoad();

    void start() override;

    sw::Ref<sw::AudioSource> audioSource;
};

}  // namespace stepwise
