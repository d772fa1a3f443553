#pragma once
#include <string>
#include <vector>

#include "menus/level_manager.h"
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"

namespace stepwise {

// Makes the level select's buttons from the build list, one per puzzle level in play order,
// so that a new level needs no button of its own: button k is named "Level<k+1>", shows k + 1,
// opens build index k + 3 and joins `levels`' buttons. Laid out in rows of `columns` from the
// top left, centred on `container`, `spacing` apart, and made smaller when more rows would not
// fit its rectangle. Runs before `levels` starts (put it first).
class LevelButtons : public sw::Component {
public:
    sw::Prefab buttonTemplate;
    sw::Ref<sw::SceneObject> container;
    sw::Ref<LevelManager> levels;
    int columns = 6;
    sw::Vec2 spacing{205, 210};
    std::string numberName = "Number";  // the child whose Text shows the level's number
    // The buttons' colours: the first button takes the first, the others go round the rest.
    std::vector<sw::Color> colors;

    void start() override;
};

}  // namespace stepwise
