#pragma once
#include <string>
#include <vector>

#include "editor/course.h"
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class Animator;
class Button;
}  // namespace sw

namespace stepwise {

class Notice;

// The course being built in the editor: takes elements from the palette into it, notices
// when they are moved or thrown into the delete zone, undoes and redoes those edits, and keeps
// the course file up to date after every one. It also imports a share code and leaves for a
// play of the course as a level.
class CourseEditor : public sw::Component {
public:
    sw::Ref<sw::SceneObject> xMIN, xMAX, yMIN, yMAX;  // the delete zone, handed to each element
    sw::Prefab deleteVFX;
    sw::AudioClip deleteSFX;
    sw::AudioClip placeSFX;
    float SFXSoundVolume = 0.7f;
    sw::Ref<sw::SceneObject> spawnPoint;  // where a taken element appears
    sw::Ref<sw::SceneObject> walker;      // what the course's portals move
    sw::Ref<Notice> notice;
    sw::Ref<sw::Button> undoButton, redoButton;
    sw::Ref<sw::SceneObject> snapOnIcon, snapOffIcon;
    sw::Ref<sw::Animator> transitionAnim;

    void start() override;
    void update() override;

    void Take(const std::string& kind);
    void Undo();
    void Redo();
    void ToggleSnap();
    void ImportFromClipboard();
    void PlayAsLevel();

    const Course& course() const { return course_; }
    // Counts every change of the course; a run is clear only if it did not change meanwhile.
    int edits() const { return edits_; }
    void markCleared(const Solution& run);

private:
    struct Live {
        PlacedElement element;
        sw::Ref<sw::SceneObject> object;
    };
    void rebuild();
    void place(const PlacedElement& element);
    void commit(std::vector<PlacedElement> before);
    void save();
    void showControls();
    std::vector<PlacedElement> elementsNow() const;

    Course course_;
    std::vector<Live> live_;
    std::vector<std::vector<PlacedElement>> undo_, redo_;
    int edits_ = 0;
    bool saving_ = true;  // off while an unreadable file that could not be moved aside is in the way
};

}  // namespace stepwise
