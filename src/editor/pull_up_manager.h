/*
 * Holds the scene references and click handlers of a palette that is switched between collapsed,
 * category list and one open category. A category is a panel, a button that opens it and a button
 * that closes it, and its Set and Close methods hand the panel and close button to the two private
 * helpers.
 */
#pragma once
#include <array>

#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// The element palette: collapsed to its up button or pulled up, and inside, the list of six
// categories or the contents of one.
class PullUpManager : public sw::Component {
public:
    sw::Ref<sw::SceneObject> dragUpPanel, uPButtonPanel;
    sw::Ref<sw::SceneObject> PandAI, CB, circularSpikes, hangingObsta, portalsAndMore, gunsAndLasers;
    sw::Ref<sw::SceneObject> PandAIButton, CBbutton, circularSpikesbutton, hangingObstabutton, portalsAndMorebutton,
        gunsAndLasersbutton;
    // Listed in another order than the panels above: pair them by name, not by position.
    sw::Ref<sw::SceneObject> closePandAIButton, closeCircularSpikes, closeGunsAndLaser, closeCB, closeHangingObst,
        closePortalAndMore;
    // Shown with the category list and hidden while a category is open.
    sw::Ref<sw::SceneObject> closeElementButton;

    void uPButtonClick();
    void CrossClose();
    void SetPandAI();
    void SetCB();
    void SetCircularSpikes();
    void SetHangingObsta();
    void SetPortalsAndMore();
    void SetGunsAndLaser();
    void ClosePandAI();
    void CloseCB();
    void CloseCircularSpikes();
    void CloseHangingObst();
    void ClosePortalAndMore();
    void CloseGunsAndLaser();

private:
    void openCategory(sw::Ref<sw::SceneObject>& panel, sw::Ref<sw::SceneObject>& closeButton);
    void closeCategory(sw::Ref<sw::SceneObject>& panel, sw::Ref<sw::SceneObject>& closeButton);
    void showCategoryButtons(bool shown);
};

}  // namespace stepwise
