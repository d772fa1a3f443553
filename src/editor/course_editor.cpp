#include "editor/course_editor.h"

#include <cmath>

#include "app/clipboard.h"
#include "editor/course_world.h"
#include "editor/delete_manager.h"
#include "editor/notice.h"
#include "editor/placed_piece.h"
#include "game/one_shot.h"
#include "input/input.h"
#include "menus/transition.h"
#include "pieces/drag_drop.h"
#include "scene/engine.h"
#include "ui/button.h"

namespace stepwise {

namespace {
constexpr std::size_t kMaxUndo = 100;
constexpr const char* kPlayScene = "Play Ur Level";

bool samePlace(float a, float b) { return std::fabs(a - b) < 1e-4f; }
}  // namespace

void CourseEditor::start() {
    std::string problem;
    const CourseFileState state = readCourseFile(engine(), course_, problem);
    saving_ = state != CourseFileState::stuck;
    if (state != CourseFileState::restored) {
        course_ = newCourse();
        // A broken file is already aside; saving now keeps the notice from coming back. In the
        // background: the scene's first frame does not wait for the disk.
        if (saving_) writeCourseFileInBackground(engine(), course_);
    }
    if (const std::string why = courseFilesReadOnly(engine()); problem.empty() && !why.empty())
        problem = "Changes to this course are not saved: " + why + ".";
    if (!problem.empty() && notice) notice->Show(problem);
    rebuild();
}

std::vector<PlacedElement> CourseEditor::elementsNow() const {
    std::vector<PlacedElement> out;
    for (const Live& l : live_) out.push_back(l.element);
    return out;
}

void CourseEditor::place(const PlacedElement& e) {
    sw::SceneObject* o = spawnCourseElement(scene(), e);
    if (!o) return;
    // Made here and filled before they are attached: a delete zone is read at creation.
    auto zone = std::make_unique<deleteManager>();
    zone->xMIN = xMIN;
    zone->xMAX = xMAX;
    zone->yMIN = yMIN;
    zone->yMAX = yMAX;
    zone->deleteVFX = deleteVFX;
    zone->deleteSFX = deleteSFX;
    // A piece the player may move in play already carries its own.
    if (!o->getComponent<DragDrop>()) o->attach(std::make_unique<DragDrop>(), nullptr);
    auto piece = std::make_unique<PlacedPiece>();
    piece->snap = course_.snap;
    o->attach(std::move(piece), nullptr);
    o->attach(std::move(zone), nullptr);
    live_.push_back({e, sw::Ref<sw::SceneObject>(o)});
}

void CourseEditor::rebuild() {
    for (Live& l : live_)
        if (l.object) scene().destroy(*l.object);
    live_.clear();
    for (const PlacedElement& e : course_.elements) place(e);
    std::vector<sw::SceneObject*> placed;
    for (Live& l : live_) placed.push_back(l.object.get());
    linkCourseElements(placed, walker.get());
    showControls();
}

void CourseEditor::update() {
    // Deleted elements, and elements let go at a new place.
    const std::vector<PlacedElement> before = elementsNow();
    bool changed = false;
    for (std::size_t i = 0; i < live_.size();) {
        Live& l = live_[i];
        sw::SceneObject* o = l.object.get();
        if (!o || o->destroyPending()) {
            live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
            continue;
        }
        auto* drag = o->getComponent<DragDrop>();
        const sw::Vec3 p = o->transform().position();
        if (!(drag && drag->moving) && (!samePlace(p.x, l.element.x) || !samePlace(p.y, l.element.y))) {
            const float x = clampX(course_.snap ? snapToGrid(p.x) : p.x);
            const float y = clampY(course_.snap ? snapToGrid(p.y) : p.y);
            o->transform().setPosition({x, y, p.z});
            if (!samePlace(x, l.element.x) || !samePlace(y, l.element.y)) {
                l.element.x = x;
                l.element.y = y;
                changed = true;
            }
        }
        ++i;
    }
    if (changed) commit(before);

    auto* input = engine().service<sw::Input>();
    if (!input) return;
    // A quick chord may press and let go of the modifier within one frame.
    auto down = [input](const char* key) {
        return input->keyHeld(key) || input->keyWentDown(key) || input->keyWentUp(key);
    };
    const bool ctrl = down("Left Ctrl") || down("Right Ctrl");
    const bool shift = down("Left Shift") || down("Right Shift");
    if (ctrl && input->keyWentDown("Z")) shift ? Redo() : Undo();
    if (ctrl && input->keyWentDown("Y")) Redo();
}

void CourseEditor::commit(std::vector<PlacedElement> before) {
    undo_.push_back(std::move(before));
    if (undo_.size() > kMaxUndo) undo_.erase(undo_.begin());
    redo_.clear();
    course_.elements = elementsNow();
    ++edits_;
    course_.cleared = false;
    course_.solution = {};
    save();
    showControls();
}

void CourseEditor::save() {
    if (saving_) writeCourseFile(engine(), course_);
}

void CourseEditor::showControls() {
    if (undoButton) undoButton->interactable = !undo_.empty();
    if (redoButton) redoButton->interactable = !redo_.empty();
    if (snapOnIcon) snapOnIcon->setActive(course_.snap);
    if (snapOffIcon) snapOffIcon->setActive(!course_.snap);
}

void CourseEditor::Take(const std::string& kind) {
    if (!knownCourseKind(kind)) return;
    if (live_.size() >= course_area::kMaxElements) {
        if (notice) notice->Show("The course is full: throw an element away to make room.");
        return;
    }
    sw::Vec3 at = spawnPoint ? spawnPoint->transform().position() : sw::Vec3{};
    // Side by side rather than stacked, so each new element can be grabbed.
    for (int tries = 0; tries < 12; ++tries) {
        bool taken = false;
        for (const Live& l : live_) taken = taken || (samePlace(l.element.x, at.x) && samePlace(l.element.y, at.y));
        if (!taken) break;
        at.x += 1;
        if (at.x > course_area::kMaxX - 1) at.x = course_area::kMinX + 1, at.y += 1;
    }
    const std::vector<PlacedElement> before = elementsNow();
    place({kind, clampX(at.x), clampY(at.y)});
    playOneShot(*this, placeSFX, SFXSoundVolume);
    std::vector<sw::SceneObject*> placed;
    for (Live& l : live_) placed.push_back(l.object.get());
    linkCourseElements(placed, walker.get());
    commit(before);
}

void CourseEditor::Undo() {
    if (undo_.empty()) return;
    redo_.push_back(elementsNow());
    course_.elements = undo_.back();
    undo_.pop_back();
    ++edits_;
    course_.cleared = false;
    course_.solution = {};
    rebuild();
    save();
}

void CourseEditor::Redo() {
    if (redo_.empty()) return;
    undo_.push_back(elementsNow());
    course_.elements = redo_.back();
    redo_.pop_back();
    ++edits_;
    course_.cleared = false;
    course_.solution = {};
    rebuild();
    save();
}

void CourseEditor::ToggleSnap() {
    course_.snap = !course_.snap;
    for (Live& l : live_)
        if (l.object)
            if (auto* piece = l.object->getComponent<PlacedPiece>()) piece->snap = course_.snap;
    save();
    showControls();
}

void CourseEditor::ImportFromClipboard() {
    auto* clipboard = engine().service<sw::Clipboard>();
    Course imported;
    std::string error;
    if (!clipboard || !decodeShareCode(clipboard->text(), knownCourseKind, imported, error)) {
        if (notice) notice->Show("This code cannot be imported: " + error + ".");
        return;
    }
    undo_.push_back(elementsNow());
    redo_.clear();
    course_.elements = imported.elements;
    ++edits_;
    course_.cleared = false;
    course_.solution = {};
    rebuild();
    save();
    if (notice) notice->Show("Course imported: reach the exit once to publish it.");
}

void CourseEditor::markCleared(const Solution& run) {
    course_.cleared = true;
    course_.solution = run;
    save();
}

void CourseEditor::PlayAsLevel() {
    save();
    startSequence(fadeAndLoad(engine(), transitionAnim, SceneTarget::named(kPlayScene)));
}

}  // namespace stepwise
