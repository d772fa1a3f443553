#pragma once
#include <string>
#include <vector>

#include "editor/course.h"
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class Animator;
class Button;
}  // namespace sw

namespace stepwise {

class Notice;

// The course being built in the editor: its elements as placed objects, the selection among
// them, and every edit made to them (take, move, turn, duplicate, paste, delete, import), each
// one step of undo and redo, with the course file kept up to date after every one. It also
// leaves for a play of the course as a level. The builder's hands are CourseGestures'.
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
    void DuplicateSelection();
    void CopySelection();
    void Paste();
    void DeleteSelection();
    void TurnLeft();   // one step counter-clockwise
    void TurnRight();  // one step clockwise
    // Works on another course file from now on: the course it holds, with no undo history.
    void OpenCourse(const std::string& file);
    void renameCourse(const std::string& name);
    const std::string& file() const { return file_; }

    const Course& course() const { return course_; }
    // Counts every change of the course; a run is clear only if it did not change meanwhile.
    int edits() const { return edits_; }
    void markCleared(const Solution& run);

    // The placed elements, in course order, as the gestures see them.
    std::size_t count() const { return live_.size(); }
    sw::SceneObject* objectOf(std::size_t i) const { return live_[i].object.get(); }
    const PlacedElement& elementOf(std::size_t i) const { return live_[i].element; }
    sw::SceneObject* pointObject(std::size_t i, std::size_t point) const;
    // The element under a world point (its collider, else its pivot close by), or -1.
    int elementAt(sw::Vec2 world) const;

    bool selected(std::size_t i) const { return live_[i].selected; }
    std::size_t selectedCount() const;
    void select(std::size_t i, bool on);
    void clearSelection();
    // The middle of the selected elements' pivots, around which they turn together.
    sw::Vec2 selectionCentre() const;

    // A change made over several frames (a drag, a turn with two fingers): the course as it
    // was at begin is the undo step, and only end records it, if anything changed.
    void beginChange();
    bool changing() const { return changing_; }
    // Moves the selection by (dx, dy) from where it was at begin, on the grid when snapping,
    // keeping every element inside the course; returns the move made.
    sw::Vec2 moveSelection(sw::Vec2 by, sw::Vec2 grabbed);
    // Turns the selection by whole steps from how it was at begin, around its centre then.
    void turnSelection(int steps);
    void movePoint(std::size_t i, std::size_t point, sw::Vec2 to);
    void addPoint(std::size_t i);
    // A path point let go: in the bin it leaves the path (which keeps its fewest points), and
    // the change ends; true if it went.
    bool dropPoint(std::size_t i, std::size_t point);
    void endChange();
    // Takes an element at a world point as the start of a change: a drag from the palette.
    // Returns its index, or -1 if it could not be taken.
    int takeAt(const std::string& kind, sw::Vec2 world);

    // A test run: moving parts move; its end puts every element back where it was placed.
    void setRunning(bool on);

private:
    struct Live {
        PlacedElement element;
        sw::Ref<sw::SceneObject> object;
        std::vector<sw::Ref<sw::SceneObject>> points;  // flags or plate, where the path is
        bool selected = false;
    };
    void rebuild();
    void place(const PlacedElement& element, bool select = false);
    void link();
    void commit(std::vector<PlacedElement> before);
    void restore(const std::vector<PlacedElement>& elements);
    void save();
    void showControls();
    void placeObject(std::size_t i);
    bool roomFor(const std::vector<PlacedElement>& adding);
    // Room, one boulder, and a free pair for each portal (given here); false with a notice.
    bool fitIn(std::vector<PlacedElement>& adding);
    void addElements(std::vector<PlacedElement> adding);
    std::vector<PlacedElement> elementsNow() const;
    std::vector<PlacedElement> selectionNow() const;
    void removeDeleted();
    void destroyLive(Live& l, bool effect);

    std::string file_;
    Course course_;
    std::vector<Live> live_;
    std::vector<std::vector<PlacedElement>> undo_, redo_;
    std::vector<PlacedElement> before_;  // the course when the change under way began: its undo step
    std::vector<PlacedElement> origin_;  // where its moves and turns are measured from
    std::vector<PlacedElement> copied_;
    int pastes_ = 0;
    bool changing_ = false;
    bool running_ = false;
    int edits_ = 0;
    bool saving_ = true;  // off while an unreadable file that could not be moved aside is in the way
};

}  // namespace stepwise
