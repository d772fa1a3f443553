#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// A small menu: one button swaps a panel for six element entries and a close button.
class ElementButtonManager : public sw::Component {
public:
    sw::Ref<sw::SceneObject> element1, element2, element3, element4, element5, element6;
    sw::Ref<sw::SceneObject> Panel;
    sw::Ref<sw::SceneObject> closeButton;

    void OnClickButton();
    void CloseButton();

private:
    void showEntries(bool shown);
};

}  // namespace stepwise
