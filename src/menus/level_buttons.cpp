/*
 * Fills the level select from one template button, in a single pass of start(). It first works out
 * the grid and its scale from the level count, then clones, places, labels, colours and binds each
 * button before handing it to the scene and to `levels`. LevelManager::start() locks and opens
 * whatever is in that list, hence the order of the two.
 */
#include "menus/level_buttons.h"

#include <algorithm>

#include "scene/engine.h"
#include "scene/templates.h"
#include "ui/button.h"
#include "ui/text.h"
#include "ui/ui_rect.h"

namespace stepwise {

void LevelButtons::start() {
    const sw::SceneObject* original = engine().templates().get(buttonTemplate.path);
    if (!original || !container || !levels) return;
    const int count = engine().scenes().levelCount();
    if (count == 0) return;
    const int perRow = std::max(1, columns);
    // Rounds up, so a part row counts: 14 levels in rows of 6 give (14 + 5) / 6 = 3.
    const int rows = (count + perRow - 1) / perRow;
    // The grid keeps within the container: more levels, smaller buttons.
    float fit = 1;
    // Six columns 205 apart need 1230, so a container 820 wide gives a fit of about 0.67. The
    // tighter direction wins, and 1 is the ceiling.
    if (const auto* rect = container->getComponent<sw::UIRect>())
        fit = std::min({1.0f, rect->size.x / (perRow * spacing.x), rect->size.y / (rows * spacing.y)});
    const sw::Vec2 step{spacing.x * fit, spacing.y * fit};
    for (int k = 0; k < count; ++k) {
        sw::ObjectTree tree = sw::cloneTree(*original);
        sw::SceneObject* button = tree.root();
        button->setName("Level" + std::to_string(k + 1));
        button->transform().setParent(&container->transform(), false);
        // k / perRow is a whole-number division, giving the row. With 6 columns and 3 rows, button
        // 0 sits at -2.5 steps across and 1 step up.
        button->transform().setLocalPosition({(k % perRow - (perRow - 1) / 2.0f) * step.x,
                                              ((rows - 1) / 2.0f - k / perRow) * step.y, 0});
        if (fit < 1) button->transform().setLocalScale({fit, fit, 1});
        for (sw::SceneObject* child : button->transform().children())
            if (child->name() == numberName)
                if (auto* text = child->getComponent<sw::Text>()) text->text = std::to_string(k + 1);
        auto* widget = button->getComponent<sw::Button>();
        if (widget) {
            widget->autoFocus = k == 0;
            if (!colors.empty()) {
                const std::size_t n = colors.size();
                // With 4 colours, buttons 0 to 4 take 0, 1, 2, 3, 1. The n == 1 test also avoids a
                // remainder by zero.
                const std::size_t i = k == 0 || n == 1 ? 0 : 1 + (k - 1) % (n - 1);
                widget->normalColor = widget->highlightedColor = colors[i];
            }
            const int index = LevelManager::kFirstLevelIndex + k;
            sw::Ref<LevelManager> target = levels;
            widget->addListener([target, index] {
                if (target) target->LoadLevel(index);
            });
        }
        // The tree is moved away here, so the code below relies on the widget pointer taken
        // earlier.
        scene().adopt(std::move(tree));
        if (widget) levels->buttons.push_back(widget);
    }
}

}  // namespace stepwise
