#pragma once
#include <vector>

#include "scene/component.h"
#include "scene/ref.h"
#include "ui/button.h"

namespace stepwise {

// The level-select screen: button k opens the level at build index k + 3 once the stored
// progress reaches it.
class LevelManager : public sw::Component {
public:
    int levelsUnlocked = 0;
    std::vector<sw::Ref<sw::Button>> buttons;

    static constexpr int kFirstLevelIndex = 3;

    void start() override;

    void LoadLevel(int levelIndex);
    void UnlockAllLevel();
};

}  // namespace stepwise
