#pragma once
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// On a placed element of the editor: the element removes itself in the first frame its
// position lies inside the delete zone, dragged or not.
class deleteManager : public sw::Component {
public:
    sw::Ref<sw::SceneObject> xMIN, xMAX, yMIN, yMAX;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    sw::Prefab deleteVFX;
    sw::AudioClip deleteSFX;
    float SFXSoundVolume = 0.7f;

    void awake() override;
    void update() override;

    // Edges count as inside; a coordinate that is not a number never does.
    static bool inside(float x, float y, float xMin, float xMax, float yMin, float yMax);
};

}  // namespace stepwise
