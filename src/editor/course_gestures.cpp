/*
 * Turns the pointer, touches and keys into calls on the CourseEditor, and draws the frames,
 * handles and selection box around what is selected. Each frame runs in a fixed order: keys, a new
 * press, one step of the gesture under way, a release, then the drawing. A press picks the mode,
 * and one on an element or on empty ground waits as pending until it proves to be a tap, a hold or
 * a drag. Drags run between the editor's beginChange and endChange, which makes each one undo
 * step. The drawing leaves the handles' positions in shown_, and the next press is tested against
 * them.
 */
#include "editor/course_gestures.h"

#include <algorithm>
#include <cmath>

#include "editor/course_editor.h"
#include "input/input.h"
#include "render/camera.h"
#include "render/sprite_renderer.h"
#include "scene/engine.h"
#include "scene/scene.h"
#include "scene/time.h"
#include "ui/button.h"
#include "ui/ui_system.h"

namespace stepwise {

namespace area = course_area;

namespace {
constexpr float kDragStart = 0.15f;      // world units a press moves before it is a drag
constexpr float kPaletteDragStart = 40;  // pixels a press on the palette moves before it carries
// Handles are drawn 0.7 wide, so this takes presses slightly outside the picture as well.
constexpr float kHandleRadius = 0.45f;
constexpr float kPointRadius = 0.4f;
constexpr float kTopOfCourse = 3.4f;  // above this the tool row lies over the course
constexpr double kPi = 3.14159265358979323846;

float distance(sw::Vec2 a, sw::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct Box {
    // The limits start inside out, so the first add replaces all four, and a box that nothing was
    // added to still has left greater than right.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    void add(float x, float y, float r) {
        left = std::min(left, x - r), right = std::max(right, x + r);
        bottom = std::min(bottom, y - r), top = std::max(top, y + r);
    }
    bool empty() const { return left > right; }
};

// What an element covers on screen, from its pictures: each turned picture's reach round its middle.
void coverOf(const sw::SceneObject& o, Box& box) {
    if (!o.activeInHierarchy()) return;
    if (auto* sprite = o.getComponent<sw::SpriteRenderer>()) {
        // Pictures count 100 pixels to a world unit. A 200 by 100 picture at scale 1 is 2 by 1,
        // and turned by 90 degrees it reaches 0.5 sideways and 1 up and down. The scale is taken
        // without its sign, so a mirrored picture keeps a positive size.
        const sw::Vec2 size = sprite->pixelSize();
        const sw::Vec3 scale = o.transform().lossyScale();
        const float w = size.x / 100 * std::fabs(scale.x), h = size.y / 100 * std::fabs(scale.y);
        const float turn = static_cast<float>(o.transform().rotation() * kPi / 180);
        const float rx = 0.5f * (w * std::fabs(std::cos(turn)) + h * std::fabs(std::sin(turn)));
        const float ry = 0.5f * (w * std::fabs(std::sin(turn)) + h * std::fabs(std::cos(turn)));
        const sw::Vec3 p = o.transform().position();
        box.left = std::min(box.left, p.x - rx), box.right = std::max(box.right, p.x + rx);
        box.bottom = std::min(box.bottom, p.y - ry), box.top = std::max(box.top, p.y + ry);
    }
    for (const sw::SceneObject* child : o.transform().children()) coverOf(*child, box);
}

// The kind a palette button takes into the course, read from its click: "" for other buttons.
std::string kindTakenBy(const sw::Button& button) {
    // A "Take" binding without a string argument is passed over and the search goes on.
    for (const sw::Binding& b : button.onClick.list)
        if (b.operation == "Take")
            if (const auto* kind = std::get_if<std::string>(&b.argument)) return *kind;
    return "";
}

// Objects made here start hidden, and show() decides each frame which of them appear.
sw::SceneObject& handleObject(sw::Scene& scene, const char* name, const char* picture, float size, int order) {
    sw::SceneObject& o = scene.createObject(name);
    auto& sprite = o.addComponent<sw::SpriteRenderer>();
    sprite.sprite.file = picture;
    sprite.size = {size, size};
    sprite.order = order;
    o.setActive(false);
    return o;
}
}  // namespace

void CourseGestures::start() {
    turnHandle_.reset(&handleObject(scene(), "TurnHandle", "handle_turn.svg", 0.7f, 40));
    copyHandle_.reset(&handleObject(scene(), "CopyHandle", "handle_copy.svg", 0.7f, 40));
    pointHandle_.reset(&handleObject(scene(), "FlagHandle", "handle_add_flag.svg", 0.7f, 40));
    box_.reset(&handleObject(scene(), "SelectBox", "select_box.svg", 1, 39));
}

bool CourseGestures::adding(const sw::Input& input) const {
    return longAdd_ || input.keyHeld("Left Shift") || input.keyHeld("Right Shift");
}

// Degrees from the first touch to the second. Callers check for two touches first.
float CourseGestures::fingerAngle(const sw::Input& input) const {
    const sw::Vec2 a = input.touch(0).position, b = input.touch(1).position;
    return static_cast<float>(std::atan2(b.y - a.y, b.x - a.x) * 180 / kPi);
}

// Answers from what show() last laid out. When it returns false, out is left as it was, so callers
// must test the result before reading it.
bool CourseGestures::turnHandleAt(sw::Vec2& out) const {
    if (!shown_.any) return false;
    out = shown_.turn;
    return true;
}

bool CourseGestures::copyHandleAt(sw::Vec2& out) const {
    if (!shown_.any) return false;
    out = shown_.copy;
    return true;
}

bool CourseGestures::pointHandleAt(sw::Vec2& out) const {
    if (!shown_.hasPoint) return false;
    out = shown_.point;
    return true;
}

void CourseGestures::update() {
    if (!editor) return;
    auto* input = engine().service<sw::Input>();
    sw::Camera* camera = sw::Camera::main(scene());
    if (!input || !camera) return;
    const sw::Vec2 screen = input->pointerPosition();
    const sw::Vec3 w3 = camera->screenToWorld(screen);
    const sw::Vec2 world{w3.x, w3.y};
    keys(*input);

    // A press during another gesture does not restart it. The mode set here gets its first step in
    // the switch below, in the same frame.
    if (input->pointerWentDown() && (mode_ == Mode::idle || mode_ == Mode::done)) press(*input, world);
    switch (mode_) {
        case Mode::pending: pending(*input, world); break;
        case Mode::palette: palette(*input, world); break;
        case Mode::moving:
            if (!editor->changing()) {  // thrown into the bin with what was selected
                mode_ = Mode::done;
                break;
            }
            if (input->touchCount() >= 2) {
                // A second finger turns what the first one holds.
                editor->endChange();
                // Ending and beginning again makes the drag so far an undo step of its own, and
                // the turn is then measured from where the elements are now.
                editor->beginChange();
                startAngle_ = fingerAngle(*input);
                mode_ = Mode::fingers;
                break;
            }
            // The whole way from the press is passed, not this frame's part of it, because the
            // editor measures from the start of the change. Pressed at x 1 with the pointer now at
            // 3.5, the move is 2.5.
            editor->moveSelection({world.x - pressAt_.x, world.y - pressAt_.y}, grabbed_);
            break;
        case Mode::turning: {
            const float now = static_cast<float>(std::atan2(world.y - pivot_.y, world.x - pivot_.x) * 180 / kPi);
            // Brings the difference into -180 to 180, so crossing the half circle does not jump:
            // from 170 to -170 is -340, which becomes 20. A turn of 200 counts as -160.
            float turn = std::remainder(now - startAngle_, 360.0f);
            editor->turnSelection(static_cast<int>(std::lround(turn / area::kTurnStep)));
            break;
        }
        case Mode::fingers:
            if (input->touchCount() >= 2) {
                const float turn = std::remainder(fingerAngle(*input) - startAngle_, 360.0f);
                editor->turnSelection(static_cast<int>(std::lround(turn / area::kTurnStep)));
            } else {
                // Lifting one finger ends the turn, and the finger still down moves nothing more.
                editor->endChange();
                mode_ = Mode::done;
            }
            break;
        case Mode::point:
            if (pressed_ >= 0 && static_cast<std::size_t>(pressed_) < editor->count())
                editor->movePoint(static_cast<std::size_t>(pressed_), point_, world);
            break;
        // A box needs no step here: show() draws it from pressAt_ to the pointer, and release()
        // selects what it holds.
        case Mode::boxing:
        case Mode::idle:
        case Mode::done: break;
    }
    // Comes after the step, so a drag takes in the pointer's last position before its change is
    // ended.
    if (input->pointerWentUp()) release(world);
    show();
    (void)screen;
}

void CourseGestures::keys(sw::Input& input) {
    if (input.textWanted()) return;  // the keys are a name field's
    // A quick chord may press and let go of the modifier within one frame.
    auto down = [&input](const char* key) { return input.keyHeld(key) || input.keyWentDown(key) || input.keyWentUp(key); };
    const bool ctrl = down("Left Ctrl") || down("Right Ctrl");
    const bool shift = down("Left Shift") || down("Right Shift");
    if (ctrl && input.keyWentDown("Z")) shift ? editor->Redo() : editor->Undo();
    if (ctrl && input.keyWentDown("Y")) editor->Redo();
    if (ctrl && input.keyWentDown("D")) editor->DuplicateSelection();
    if (ctrl && input.keyWentDown("C")) editor->CopySelection();
    if (ctrl && input.keyWentDown("V")) editor->Paste();
    // The chords above work during a gesture too, while turning and deleting by key wait until
    // none is under way.
    if (mode_ != Mode::idle && mode_ != Mode::done) return;
    if (!ctrl && input.keyWentDown("Q")) editor->TurnLeft();
    if (!ctrl && input.keyWentDown("E")) editor->TurnRight();
    if (input.keyWentDown("Delete") || input.keyWentDown("Backspace")) editor->DeleteSelection();
}

// The order of the tests decides what wins where things overlap: the interface, the three handles,
// path points, then elements.
void CourseGestures::press(sw::Input& input, sw::Vec2 world) {
    pressAt_ = world;
    pressScreen_ = input.pointerPosition();
    pressTime_ = scene().time().realtime;
    longAdd_ = false;
    pressed_ = -1;
    // Idle is set first, so a press on anything but a working palette button starts no gesture.
    if (input.pointerClaimed()) {
        // On the palette: a drag out of it carries a new element; a tap is the button's own.
        mode_ = Mode::idle;
        auto* ui = engine().service<sw::UiSystem>();
        if (!ui) return;
        const sw::UiSystem::Hit hit = ui->hitTest(ui->layout(), pressScreen_);
        auto* button = dynamic_cast<sw::Button*>(hit.widget);
        if (!button || !button->interactable) return;
        paletteKind_ = kindTakenBy(*button);
        if (paletteKind_.empty()) return;
        paletteButton_.reset(button);
        mode_ = Mode::palette;
        return;
    }
    sw::Vec2 at;
    if (turnHandleAt(at) && distance(at, world) <= kHandleRadius) {
        editor->beginChange();
        pivot_ = editor->selectionCentre();
        // The angle at which the handle was grabbed counts as no turn, so the selection does not
        // jump at the press.
        startAngle_ = static_cast<float>(std::atan2(world.y - pivot_.y, world.x - pivot_.x) * 180 / kPi);
        mode_ = Mode::turning;
        return;
    }
    if (copyHandleAt(at) && distance(at, world) <= kHandleRadius) {
        editor->DuplicateSelection();
        // Done lasts until the release, so moving on with the pointer still down does not drag the
        // copies.
        mode_ = Mode::done;
        return;
    }
    if (pointHandleAt(at) && distance(at, world) <= kHandleRadius) {
        // The handle is offered only while a single element is selected, so this looks for that
        // one.
        for (std::size_t i = 0; i < editor->count(); ++i)
            if (editor->selected(i)) editor->addPoint(i);
        mode_ = Mode::done;
        return;
    }
    // Points can be grabbed whether or not their element is selected. The first one in reach in
    // course order is taken, even if a later one is nearer.
    for (std::size_t i = 0; i < editor->count(); ++i) {
        const auto& path = editor->elementOf(i).path;
        for (std::size_t k = 0; k < path.size(); ++k)
            if (distance({path[k].x, path[k].y}, world) <= kPointRadius) {
                editor->beginChange();
                pressed_ = static_cast<int>(i);
                point_ = k;
                mode_ = Mode::point;
                return;
            }
    }
    pressed_ = editor->elementAt(world);
    mode_ = Mode::pending;
}

void CourseGestures::pending(sw::Input& input, sw::Vec2 world) {
    if (input.pointerWentUp()) return;  // a tap: the release says what it selects
    if (distance(world, pressAt_) < kDragStart) {
        if (!longAdd_ && scene().time().realtime - pressTime_ >= longPress) {
            // Held still: this press adds to the selection (or takes out what it holds).
            longAdd_ = true;
            // An element is switched at once and the press is done, so the release does not switch
            // it back. On empty ground the press stays pending with longAdd_ set, so a box drawn
            // from it adds to the selection.
            if (pressed_ >= 0) {
                const auto i = static_cast<std::size_t>(pressed_);
                editor->select(i, !editor->selected(i));
                mode_ = Mode::done;
            }
        }
        return;
    }
    if (pressed_ < 0) {
        // The release only ever adds what the box holds, so the old selection has to go here.
        if (!adding(input)) editor->clearSelection();
        mode_ = Mode::boxing;
        return;
    }
    const auto i = static_cast<std::size_t>(pressed_);
    // Dragging an element that is already selected carries the whole selection. Any other is
    // selected first, on its own unless adding.
    if (!editor->selected(i)) {
        if (!adding(input)) editor->clearSelection();
        editor->select(i, true);
    }
    editor->beginChange();
    grabbed_ = {editor->elementOf(i).x, editor->elementOf(i).y};
    mode_ = Mode::moving;
    // The distance that started the drag is not lost: a pointer 0.2 from the press moves the
    // selection by 0.2 in this same frame.
    editor->moveSelection({world.x - pressAt_.x, world.y - pressAt_.y}, grabbed_);
}

void CourseGestures::palette(sw::Input& input, sw::Vec2 world) {
    if (!input.pointerHeld() || input.pointerWentUp()) return;
    if (distance(input.pointerPosition(), pressScreen_) < kPaletteDragStart) return;
    // Out of the button: the press no longer clicks it, and a new element follows the finger.
    if (paletteButton_) paletteButton_->interactable = false;
    // takeAt also begins the change, so moving can follow without a beginChange here.
    const int i = editor->takeAt(paletteKind_, world);
    if (i < 0) {
        mode_ = Mode::done;
        return;
    }
    pressed_ = i;
    // Carried by its pivot, which lands where the finger lets go.
    grabbed_ = {editor->elementOf(static_cast<std::size_t>(i)).x, editor->elementOf(static_cast<std::size_t>(i)).y};
    // Measures the drag from the element instead of the press. If it was placed at x 2 with the
    // finger at 2.2, the next move asks for 0.2, which brings the pivot under the finger.
    pressAt_ = grabbed_;
    mode_ = Mode::moving;
}

void CourseGestures::release(sw::Vec2 world) {
    // Undoes the switching off in palette(). Only a button that was interactable is ever kept
    // here, so turning it on restores its state.
    if (paletteButton_) paletteButton_->interactable = true;
    paletteButton_.reset();
    switch (mode_) {
        case Mode::pending:
            if (pressed_ >= 0) {
                const auto i = static_cast<std::size_t>(pressed_);
                auto* input = engine().service<sw::Input>();
                if (input && adding(*input)) {
                    editor->select(i, !editor->selected(i));
                } else {
                    editor->clearSelection();
                    editor->select(i, true);
                }
            } else if (auto* input = engine().service<sw::Input>(); input && !adding(*input)) {
                editor->clearSelection();
            }
            break;
        case Mode::boxing: {
            // Sorted, so the box may be drawn in any direction: from (3, 2) to (1, 4) it spans 1
            // to 3 and 2 to 4.
            const float left = std::min(world.x, pressAt_.x), right = std::max(world.x, pressAt_.x);
            const float bottom = std::min(world.y, pressAt_.y), top = std::max(world.y, pressAt_.y);
            for (std::size_t i = 0; i < editor->count(); ++i) {
                const PlacedElement& e = editor->elementOf(i);
                // The pivot decides, not the picture, and one exactly on the edge counts.
                if (e.x >= left && e.x <= right && e.y >= bottom && e.y <= top) editor->select(i, true);
            }
            break;
        }
        case Mode::point:
            // dropPoint ends the change itself when the point goes, so endChange is called only
            // for a point that stays.
            if (pressed_ >= 0 && editor->dropPoint(static_cast<std::size_t>(pressed_), point_)) break;
            editor->endChange();
            break;
        case Mode::moving:
        case Mode::turning: editor->endChange(); break;
        case Mode::fingers:
        case Mode::palette:
        case Mode::idle:
        case Mode::done: break;
    }
    mode_ = Mode::idle;
    pressed_ = -1;
}

sw::SceneObject& CourseGestures::marker(std::size_t i) {
    // Frames are kept and reused from frame to frame. The loop adds them until number i exists,
    // and fills its place again if the reference there is empty.
    while (markers_.size() <= i || !markers_[i]) {
        sw::SceneObject& o = handleObject(scene(), "SelectFrame", "select_frame.svg", 1, 38);
        if (markers_.size() <= i) markers_.emplace_back(&o);
        else markers_[i].reset(&o);
    }
    return *markers_[i];
}

void CourseGestures::show() {
    std::size_t used = 0;
    Box all;
    int withPath = -1, selected = 0;
    for (std::size_t i = 0; i < editor->count(); ++i) {
        if (!editor->selected(i)) continue;
        ++selected;
        Box one;
        if (sw::SceneObject* o = editor->objectOf(i)) coverOf(*o, one);
        const PlacedElement& e = editor->elementOf(i);
        // With no visible picture, the frame stands on the pivot: an element at (1, 2) gets 0.6 to
        // 1.4 across and 2 to 2.8 up.
        if (one.empty()) one.add(e.x, e.y + 0.4f, 0.4f);
        sw::SceneObject& frame = marker(used++);
        frame.setActive(true);
        frame.transform().setPosition({(one.left + one.right) / 2, (one.bottom + one.top) / 2, 0});
        frame.getComponent<sw::SpriteRenderer>()->size = {one.right - one.left + 0.2f, one.top - one.bottom + 0.2f};
        all.add(one.left, one.bottom, 0);
        all.add(one.right, one.top, 0);
        // Only a path that has points and is below its kind's limit can be offered another.
        if (e.path.size() < pathRule(e.kind).most && !e.path.empty()) withPath = static_cast<int>(i);
    }
    for (std::size_t i = used; i < markers_.size(); ++i)
        if (markers_[i]) markers_[i]->setActive(false);

    // Cleared each frame, so without a selection no handle position is left to take a press.
    shown_ = {};
    if (!all.empty()) {
        // The handles sit at the frame's top corners, or its bottom ones under the tool row.
        const bool below = all.top + 0.45f > kTopOfCourse;
        // With the top at 3.2 the handles would be at 3.65, above 3.4, so they go below. With it
        // at 2.9 they stay on top, at 3.35.
        const float y = below ? all.bottom - 0.45f : all.top + 0.45f;
        shown_.any = true;
        // Held to 0.3 beyond the course's sides, so a frame at the edge does not push its handles
        // further out.
        shown_.turn = {std::min(all.right + 0.2f, area::kMaxX + 0.3f), y};
        shown_.copy = {std::max(all.left - 0.2f, area::kMinX - 0.3f), y};
        if (selected == 1 && withPath >= 0) {
            const CoursePoint last = editor->elementOf(static_cast<std::size_t>(withPath)).path.back();
            shown_.hasPoint = true;
            shown_.point = {last.x + 0.7f, last.y + 0.9f};
        }
    }
    const bool busy = mode_ == Mode::moving || mode_ == Mode::palette;
    auto place = [&](sw::Ref<sw::SceneObject>& handle, bool on, sw::Vec2 at) {
        if (!handle) return;
        handle->setActive(on && !busy);
        if (on) handle->transform().setPosition({at.x, at.y, 0});
    };
    place(turnHandle_, shown_.any, shown_.turn);
    place(copyHandle_, shown_.any, shown_.copy);
    place(pointHandle_, shown_.hasPoint, shown_.point);

    if (box_) {
        auto* input = engine().service<sw::Input>();
        sw::Camera* camera = sw::Camera::main(scene());
        const bool on = mode_ == Mode::boxing && input && camera;
        box_->setActive(on);
        if (on) {
            const sw::Vec3 p = camera->screenToWorld(input->pointerPosition());
            box_->transform().setPosition({(p.x + pressAt_.x) / 2, (p.y + pressAt_.y) / 2, 0});
            // A side never gets thinner than 0.05, so a box drawn straight along one axis still
            // has some width.
            box_->getComponent<sw::SpriteRenderer>()->size = {std::max(0.05f, std::fabs(p.x - pressAt_.x)),
                                                                std::max(0.05f, std::fabs(p.y - pressAt_.y))};
        }
    }
}

}  // namespace stepwise
