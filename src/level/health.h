#pragma once
#include <vector>

#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class UiImage;
}

namespace stepwise {

// The walker's lives, shown as a row of hearts, and the two pop-ups that losing them opens.
class Health : public sw::Component {
public:
    int health = 0;
    int numOfHearts = 0;
    std::vector<sw::Ref<sw::UiImage>> hearts;
    sw::Sprite fullHeart;
    sw::Sprite emptyHeart;
    sw::Ref<sw::SceneObject> popup;
    sw::Ref<sw::SceneObject> deathPopUp;

    void update() override;

    void TakeDamage(int damage);
    void ShowPopUp();
    void ShowDeathPopUp();
    void ClosePopup();
    void CloseDeathPopUp();
    void GiveHealth();
    void OnDeath();
};

}  // namespace stepwise
