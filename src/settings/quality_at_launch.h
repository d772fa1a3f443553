#pragma once
#include "scene/component.h"

namespace stepwise {

// Puts the quality level last picked in the settings screen in force when the game starts,
// so a player who chose a lighter level does not get the heavy default until they open the
// settings again.
class QualityAtLaunch : public sw::Component {
public:
    void start() override;
};

}  // namespace stepwise
