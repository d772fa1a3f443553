#pragma once
#include <string>

#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class Text;
}

namespace stepwise {

// A line of news for the player (a course that could not be read, a refused code, a copy
// made): shown on its panel for some seconds, then hidden.
class Notice : public sw::Component {
public:
    sw::Ref<sw::SceneObject> panel;
    sw::Ref<sw::Text> label;
    float seconds = 5;

    void update() override;
    void Show(const std::string& text);
    void Hide();

    const std::string& shownText() const { return shown_; }

private:
    std::string shown_;
    double hideAt_ = 0;
};

}  // namespace stepwise
