#pragma once
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "ui/image.h"

namespace stepwise {

// Shows whether the game's sound is paused, on the mute switch's picture. It reads the sound
// itself, so it is right whoever paused it (the switch, or a stored flag at start).
class MuteSwitchView : public sw::Component {
public:
    void update() override;

    sw::Ref<sw::UiImage> image;
    sw::Sprite mutedSprite;
    sw::Sprite soundOnSprite;
};

}  // namespace stepwise
