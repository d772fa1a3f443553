#include "settings/graphics_settings.h"

#include "core/application.h"
#include "scene/engine.h"

namespace stepwise {

// The render system picks the new level up at the end of this frame, textures and all.
void GraphicsSettings::SetQuality(int qulaityIndex) {
    if (auto* app = engine().service<sw::Application>()) app->setQualityLevel(qulaityIndex);
}

}  // namespace stepwise
