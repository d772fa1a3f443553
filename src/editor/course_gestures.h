#pragma once
#include <string>
#include <vector>

#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class Button;
class Input;
}  // namespace sw

namespace stepwise {

class CourseEditor;

// The builder's hands on the course: a tap selects an element, Shift or a long press adds to
// the selection, a drag on empty ground draws a box around elements, a drag moves the whole
// selection (into the bin: deleted), the turn handle or a second finger turns it in steps, the
// copy handle duplicates it, a flag of a moving platform or a boulder's plate is dragged on its
// own, and a drag that starts on an element of the palette carries a new one into the course.
// The keys: Ctrl+Z / Ctrl+Y undo and redo, Ctrl+D duplicates, Ctrl+C / Ctrl+V copy and paste,
// Q / E turn, Delete throws the selection away. What is selected shows a frame.
class CourseGestures : public sw::Component {
public:
    sw::Ref<CourseEditor> editor;
    float longPress = 0.5f;  // seconds held still before a press adds to the selection

    void start() override;
    void update() override;

    // Where the handles of the selection are now, in world units; false while none is shown.
    bool turnHandleAt(sw::Vec2& out) const;
    bool copyHandleAt(sw::Vec2& out) const;
    bool pointHandleAt(sw::Vec2& out) const;

private:
    enum class Mode { idle, pending, moving, boxing, turning, fingers, point, palette, done };
    void keys(sw::Input& input);
    void press(sw::Input& input, sw::Vec2 world);
    void pending(sw::Input& input, sw::Vec2 world);
    void palette(sw::Input& input, sw::Vec2 world);
    void release(sw::Vec2 world);
    void show();
    bool adding(const sw::Input& input) const;
    float fingerAngle(const sw::Input& input) const;
    sw::SceneObject& marker(std::size_t i);

    Mode mode_ = Mode::idle;
    int pressed_ = -1;  // the element under the press, or -1
    std::size_t point_ = 0;
    sw::Vec2 pressAt_{0, 0}, grabbed_{0, 0}, pressScreen_{0, 0};
    double pressTime_ = 0;
    bool longAdd_ = false;
    float startAngle_ = 0;
    sw::Vec2 pivot_{0, 0};
    std::string paletteKind_;
    sw::Ref<sw::Button> paletteButton_;
    struct Shown {
        sw::Vec2 turn, copy, point;
        bool any = false, hasPoint = false;
    } shown_;
    std::vector<sw::Ref<sw::SceneObject>> markers_;  // a frame per selected element, then the box
    sw::Ref<sw::SceneObject> turnHandle_, copyHandle_, pointHandle_, box_;
};

}  // namespace stepwise
