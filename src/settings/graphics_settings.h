#pragma once
#include "scene/component.h"

namespace stepwise {

// Applies a quality level picked in the settings screen's dropdown.
class GraphicsSettings : public sw::Component {
public:
    void SetQuality(int qulaityIndex);
};

}  // namespace stepwise
