#pragma once
#include "audio/audio_backend.h"
#include "scene/assets.h"
#include "scene/component.h"

namespace sw {

class Audio;

// Plays one clip on its object: once or looping, started by code or when the component
// starts. It keeps playing across scene loads while its object survives them, and stops when
// the component is destroyed. Volume and mute take effect at once through the setters;
// fields written directly are applied at the component's next frame.
class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1;  // 0..1
    bool loop = false;
    bool playOnStart = true;
    bool mute = false;

    void play();  // from the beginning, also when already playing
    void stop();
    void pause();
    void unPause();
    // Started and neither ended, stopped nor paused by pause(); the global pause does not count.
    bool isPlaying() const;

    void setVolume(float v);
    void setMute(bool m);

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    Audio* audio() const;
    float heardVolume() const;
    void applyVolume();

    VoiceId voice_ = 0;
    bool paused_ = false;
    float appliedVolume_ = -1;
};

}  // namespace sw
