#pragma once
#include "scene/component.h"

namespace stepwise {

// Android's back key: back to the main menu from any screen with a ResetLevel, storing the
// volume slider on the way when the screen has one.
class BackManager : public sw::Component {
public:
    void update() override;
};

}  // namespace stepwise
