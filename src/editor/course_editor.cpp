/*
 * Keeps the course being built in two forms: course_, the data that is saved, and live_, the
 * spawned objects with the current data of each element. A gesture runs from beginChange through
 * moveSelection, turnSelection or movePoint to endChange, changing live_ alone; commit then copies
 * live_ into course_, records an undo step, drops the cleared mark and saves. Going the other way,
 * rebuild spawns live_ afresh from course_, which is how opening, undo and the end of a run work.
 * Whoever calls place must call link afterwards.
 */
#include "editor/course_editor.h"

#include <algorithm>
#include <cmath>

#include "app/clipboard.h"
#include "editor/course_library.h"
#include "editor/course_world.h"
#include "editor/delete_manager.h"
#include "editor/notice.h"
#include "game/one_shot.h"
#include "menus/transition.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "pieces/drag_drop.h"
#include "scene/engine.h"
#include "ui/button.h"

namespace stepwise {

namespace area = course_area;

namespace {
constexpr std::size_t kMaxUndo = 100;
constexpr const char* kPlayScene = "Play Ur Level";
constexpr float kPickRadius = 0.45f;  // world units around a pivot that still pick its element

// Positions come out of float sums and snapping, so places that look equal may differ in the last
// bits.
bool samePlace(float a, float b) { return std::fabs(a - b) < 1e-4f; }

// Turns p about centre, counter-clockwise for positive degrees with y pointing up. With centre (1,
// 0) and 90 degrees, (0, 0) goes to (1, -1).
sw::Vec2 turned(sw::Vec2 p, sw::Vec2 centre, int degrees) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
    const sw::Vec2 d{p.x - centre.x, p.y - centre.y};
    return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

// Every place an element takes up in the course: its pivot and its path.
template <typename F>
void eachPlace(const PlacedElement& e, F f) {
    f(e.x, e.y);
    for (const CoursePoint& p : e.path) f(p.x, p.y);
}
}  // namespace

void CourseEditor::start() { OpenCourse(openCourseFile(engine())); }

void CourseEditor::OpenCourse(const std::string& file) {
    if (!isCourseFileName(file)) return;
    // An open gesture belongs to the course being left, so it is committed while file_ still names
    // that course's file.
    if (changing_) endChange();
    file_ = file;
    std::string problem;
    Course read;
    const CourseFileState state = readCourseFile(engine(), file_, read, problem);
    // A file in the stuck state switches saving off for this course, so save() leaves whatever is
    // on the disk alone.
    saving_ = state != CourseFileState::stuck;
    course_ = state == CourseFileState::restored ? std::move(read) : newCourse();
    if (state != CourseFileState::restored) {
        // A broken file is already aside; saving now keeps the notice from coming back. In the
        // background: the scene's first frame does not wait for the disk.
        if (saving_) writeCourseFileInBackground(engine(), file_, course_);
    }
    if (const std::string why = courseFilesReadOnly(engine()); problem.empty() && !why.empty())
        problem = "Changes to this course are not saved: " + why + ".";
    if (!problem.empty() && notice) notice->Show(problem);
    // The old steps describe another course; undoing into them would overwrite this one with it.
    undo_.clear();
    redo_.clear();
    ++edits_;  // a run under way is not a run of this course
    rebuild();
}

// A name changes nothing about how the course plays, so this is no undo step and the cleared mark
// stays.
void CourseEditor::renameCourse(const std::string& name) {
    if (!goodCourseName(name)) return;
    course_.name = name;
    save();
}

std::vector<PlacedElement> CourseEditor::elementsNow() const {
    std::vector<PlacedElement> out;
    for (const Live& l : live_) out.push_back(l.element);
    return out;
}

std::vector<PlacedElement> CourseEditor::selectionNow() const {
    std::vector<PlacedElement> out;
    for (const Live& l : live_)
        if (l.selected) out.push_back(l.element);
    return out;
}

// Spawns one element and appends it to live_, with its path markers. It neither links, commits nor
// saves, so several can be placed as one step. If nothing is spawned, live_ stays as it was.
void CourseEditor::place(const PlacedElement& e, bool select) {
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
    o->attach(std::move(zone), nullptr);
    // The gestures move elements here; a piece the player may drag in play keeps its own
    // drag for then, asleep while the course is built.
    if (auto* drag = o->getComponent<DragDrop>()) drag->setEnabled(false);
    Live l{e, sw::Ref<sw::SceneObject>(o), {}, select};
    for (sw::SceneObject* p : spawnPathPoints(scene(), e)) l.points.emplace_back(p);
    live_.push_back(std::move(l));
}

void CourseEditor::link() {
    std::vector<PlacedObjects> placed;
    for (Live& l : live_) {
        PlacedObjects p{&l.element, l.object.get(), {}};
        for (auto& point : l.points) p.points.push_back(point.get());
        placed.push_back(std::move(p));
    }
    linkCourseElements(placed, walker.get());
    // Objects just spawned do not yet know whether a run is on, so the current state is applied
    // again. As the value does not change, this cannot lead back into rebuild.
    setRunning(running_);
}

// Destroys and respawns everything from course_.elements, so a caller that changed live_ must copy
// it there first. Indexes stay useful, but objects and selection do not survive; addPoint and
// dropPoint select their element again.
void CourseEditor::rebuild() {
    for (Live& l : live_) {
        if (l.object) scene().destroy(*l.object);
        for (auto& p : l.points)
            if (p) scene().destroy(*p);
    }
    live_.clear();
    for (const PlacedElement& e : course_.elements) place(e);
    link();
    showControls();
}

// Destroys the objects but leaves the entry in live_, because callers are often looping over it;
// they erase it afterwards. `effect` adds the sound and the visual.
void CourseEditor::destroyLive(Live& l, bool effect) {
    if (l.object) {
        if (effect) {
            playOneShot(*this, deleteSFX, SFXSoundVolume);
            if (!deleteVFX.empty()) scene().spawn(deleteVFX.path, l.object->transform().position());
        }
        scene().destroy(*l.object);
    }
    for (auto& p : l.points)
        if (p) scene().destroy(*p);
}

// Finds elements whose object was destroyed from outside, such as by their delete zone, and brings
// the data into line. It runs every frame, and with nothing gone it returns before touching the
// undo history.
void CourseEditor::removeDeleted() {
    bool any = false, selectedGone = false;
    for (std::size_t i = 0; i < live_.size();) {
        sw::SceneObject* o = live_[i].object.get();
        if (o && !o->destroyPending()) {
            // The index moves on only when the entry is kept, since erasing shifts the next one
            // into this position.
            ++i;
            continue;
        }
        any = true;
        selectedGone = selectedGone || live_[i].selected;
        destroyLive(live_[i], false);
        live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!any) return;
    // live_ has already lost the element, so the state to undo to comes from course_, which still
    // holds the last committed list.
    std::vector<PlacedElement> before = course_.elements;
    if (changing_) {
        // One of a dragged selection went into the bin: the rest of it goes too, as one step.
        if (selectedGone)
            for (Live& l : live_)
                if (l.selected) destroyLive(l, true);
        std::erase_if(live_, [&](const Live& l) { return selectedGone && l.selected; });
        // During a gesture the undo state is the one from its start. Drag two elements, drop one
        // in the bin, and a single undo brings both back to where they were picked up.
        before = before_;
        changing_ = false;
    }
    link();
    commit(std::move(before));
}

void CourseEditor::update() { removeDeleted(); }

// Call this after live_ has changed, with the elements as they were before. The history holds 100
// steps, and the 101st pushes out the oldest. Redo is emptied because its states followed from a
// course that no longer exists.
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

// Leaves both stacks to Undo and Redo. The cleared mark goes even when the elements match a course
// that was once cleared, because the run was not kept with the step.
void CourseEditor::restore(const std::vector<PlacedElement>& elements) {
    changing_ = false;
    course_.elements = elements;
    ++edits_;
    course_.cleared = false;
    course_.solution = {};
    rebuild();
    save();
}

void CourseEditor::save() {
    if (saving_) writeCourseFile(engine(), file_, course_);
}

void CourseEditor::showControls() {
    if (undoButton) undoButton->interactable = !undo_.empty();
    if (redoButton) redoButton->interactable = !redo_.empty();
    if (snapOnIcon) snapOnIcon->setActive(course_.snap);
    if (snapOffIcon) snapOffIcon->setActive(!course_.snap);
}

// The index i must be valid. A point that is out of range or whose marker is gone gives null.
sw::SceneObject* CourseEditor::pointObject(std::size_t i, std::size_t point) const {
    const Live& l = live_[i];
    return point < l.points.size() ? l.points[point].get() : nullptr;
}

// Returns an index into live_, or -1. The collider under the pointer is tried first, climbing
// through its parents, so a hit on a child part finds the element it belongs to.
int CourseEditor::elementAt(sw::Vec2 world) const {
    if (auto* physics = engine().service<sw::PhysicsWorld>())
        if (sw::Collider* hit = physics->overlapPoint(world))
            for (const sw::SceneObject* o = &hit->object(); o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
                for (std::size_t i = 0; i < live_.size(); ++i)
                    if (live_[i].object.get() == o) return static_cast<int>(i);
    // A collider of the course's frame or of the walker may lie on top: the nearest pivot wins.
    int best = -1;
    float bestDistance = kPickRadius;
    for (std::size_t i = 0; i < live_.size(); ++i) {
        const float d = std::hypot(live_[i].element.x - world.x, live_[i].element.y - world.y);
        // The limit shrinks to the best distance so far, starting at the pick radius. At equal
        // distance the later element wins.
        if (d <= bestDistance) best = static_cast<int>(i), bestDistance = d;
    }
    return best;
}

std::size_t CourseEditor::selectedCount() const {
    return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](const Live& l) { return l.selected; }));
}

void CourseEditor::select(std::size_t i, bool on) {
    if (i < live_.size()) live_[i].selected = on;
}

void CourseEditor::clearSelection() {
    for (Live& l : live_) l.selected = false;
}

sw::Vec2 CourseEditor::selectionCentre() const {
    sw::Vec2 sum{0, 0};
    int n = 0;
    for (const Live& l : live_)
        if (l.selected) sum.x += l.element.x, sum.y += l.element.y, ++n;
    return n ? sw::Vec2{sum.x / n, sum.y / n} : sum;
}

void CourseEditor::placeObject(std::size_t i) {
    Live& l = live_[i];
    if (l.object) {
        const float z = l.object->transform().position().z;
        // The depth given by the template is kept, because the course data knows just x and y.
        l.object->transform().setPosition({l.element.x, l.element.y, z});
        l.object->transform().setRotation(static_cast<float>(l.element.angle));
    }
    for (std::size_t k = 0; k < l.points.size() && k < l.element.path.size(); ++k)
        if (l.points[k]) l.points[k]->transform().setPosition({l.element.path[k].x, l.element.path[k].y, 0});
}

void CourseEditor::beginChange() {
    if (changing_) endChange();
    changing_ = true;
    // Two copies with different uses: before_ is what undo returns to, origin_ is what each move
    // or turn is measured from. They differ after takeAt, where the new element is in origin_ but
    // not in before_.
    before_ = origin_ = elementsNow();
}

// `by` is the whole way since the gesture began, not since the last call, so repeated calls do not
// add up rounding errors. The return value is the shift really made. The size test matters because
// origin_ and live_ share their indexes.
sw::Vec2 CourseEditor::moveSelection(sw::Vec2 by, sw::Vec2 grabbed) {
    if (!changing_ || origin_.size() != live_.size()) return {0, 0};
    // The grabbed point lands on the grid; the others keep their distances to it.
    float dx = course_.snap ? snapToGrid(grabbed.x + by.x) - grabbed.x : by.x;
    float dy = course_.snap ? snapToGrid(grabbed.y + by.y) - grabbed.y : by.y;
    for (std::size_t i = 0; i < live_.size(); ++i)
        if (live_[i].selected)
            eachPlace(origin_[i], [&](float x, float y) {
                // Each pivot and path point narrows the shift further, so the one nearest the edge
                // stops the whole group and its arrangement is kept. An element at x = 6.5 limits
                // a pull of 2 to 0.5.
                dx = std::clamp(dx, area::kMinX - x, area::kMaxX - x);
                dy = std::clamp(dy, area::kMinY - y, area::kMaxY - y);
            });
    for (std::size_t i = 0; i < live_.size(); ++i) {
        if (!live_[i].selected) continue;
        PlacedElement e = origin_[i];
        e.x += dx;
        e.y += dy;
        for (CoursePoint& p : e.path) p.x += dx, p.y += dy;
        live_[i].element = e;
        placeObject(i);
    }
    return {dx, dy};
}

void CourseEditor::turnSelection(int steps) {
    if (!changing_ || origin_.size() != live_.size()) return;
    sw::Vec2 sum{0, 0};
    int n = 0;
    for (std::size_t i = 0; i < live_.size(); ++i)
        if (live_[i].selected) sum.x += origin_[i].x, sum.y += origin_[i].y, ++n;
    if (!n) return;
    // The centre comes from the starting positions, so it stays put while the steps change during
    // one gesture. Taking it from live_ would let it drift once an element has been clamped.
    const sw::Vec2 centre{sum.x / n, sum.y / n};
    const int degrees = steps * area::kTurnStep;
    for (std::size_t i = 0; i < live_.size(); ++i) {
        if (!live_[i].selected) continue;
        PlacedElement e = origin_[i];
        const sw::Vec2 at = turned({e.x, e.y}, centre, degrees);
        // Here each place is clamped by itself, so a group turned at the edge of the course may be
        // squeezed, unlike one that is moved.
        e.x = clampX(at.x);
        e.y = clampY(at.y);
        e.angle = snapAngle(static_cast<float>(e.angle + degrees));
        for (CoursePoint& p : e.path) {
            const sw::Vec2 q = turned({p.x, p.y}, centre, degrees);
            p = {clampX(q.x), clampY(q.y)};
        }
        live_[i].element = e;
        placeObject(i);
    }
}

void CourseEditor::movePoint(std::size_t i, std::size_t point, sw::Vec2 to) {
    if (!changing_ || i >= live_.size() || point >= live_[i].element.path.size()) return;
    // Snapping comes before clamping. The area's limits are themselves multiples of the grid step,
    // so a clamped point is still on the grid.
    live_[i].element.path[point] = {clampX(course_.snap ? snapToGrid(to.x) : to.x),
                                    clampY(course_.snap ? snapToGrid(to.y) : to.y)};
    placeObject(i);
}

void CourseEditor::addPoint(std::size_t i) {
    if (i >= live_.size()) return;
    PlacedElement e = live_[i].element;
    if (e.path.empty() || e.path.size() >= pathRule(e.kind).most) return;
    const CoursePoint last = e.path.back();
    // The new flag goes 1.5 to the right of the last one, or to the left where the course ends:
    // after a flag at x = 6 it stands at 4.5.
    e.path.push_back({clampX(last.x + 1.5f <= area::kMaxX ? last.x + 1.5f : last.x - 1.5f), last.y});
    const std::vector<PlacedElement> before = elementsNow();
    live_[i].element = e;
    // rebuild reads course_, so the longer path has to be there first, and the selection has to
    // wait until the new entries exist. commit comes last and gets the list taken before the
    // change.
    course_.elements = elementsNow();
    rebuild();
    select(i, true);
    commit(before);
}

// Called when a dragged path point is let go. True means that it was thrown away and the gesture
// is already committed; on false the gesture is still open for endChange to finish. All four bin
// markers must be set for the bin to count.
bool CourseEditor::dropPoint(std::size_t i, std::size_t point) {
    if (!changing_ || i >= live_.size() || point >= live_[i].element.path.size()) return false;
    PlacedElement& e = live_[i].element;
    const CoursePoint p = e.path[point];
    const bool inBin = xMIN && xMAX && yMIN && yMAX &&
                       deleteManager::inside(p.x, p.y, xMIN->transform().position().x, xMAX->transform().position().x,
                                             yMIN->transform().position().y, yMAX->transform().position().y);
    if (!inBin) return false;
    if (e.path.size() <= pathRule(e.kind).fewest) {
        // The path needs it: it goes back where it was.
        e.path[point] = origin_[i].path[point];
        placeObject(i);
        if (notice) notice->Show("A moving platform keeps at least two flags.");
        return false;
    }
    playOneShot(*this, deleteSFX, SFXSoundVolume);
    if (!deleteVFX.empty()) scene().spawn(deleteVFX.path, {p.x, p.y, 0});
    e.path.erase(e.path.begin() + static_cast<std::ptrdiff_t>(point));
    const std::vector<PlacedElement> before = before_;
    // Closing the gesture here keeps a later endChange from recording a second step. The undo
    // state is the one from the start of the drag, so the point returns to where it was picked up.
    changing_ = false;
    course_.elements = elementsNow();
    rebuild();
    select(i, true);
    commit(before);
    return true;
}

void CourseEditor::endChange() {
    if (!changing_) return;
    changing_ = false;
    // A click without movement, or a drag back to the start, leaves no undo step and keeps the
    // course cleared.
    if (elementsNow() != before_) {
        playOneShot(*this, placeSFX, SFXSoundVolume);
        commit(before_);
    }
}

bool CourseEditor::roomFor(const std::vector<PlacedElement>& adding) {
    if (live_.size() + adding.size() > area::kMaxElements) {
        if (notice) notice->Show("The course is full: throw an element away to make room.");
        return false;
    }
    return true;
}

// Either the whole list fits or nothing is added. It also writes into the list: portals get their
// pair here, whatever pair a copied one had.
bool CourseEditor::fitIn(std::vector<PlacedElement>& adding) {
    if (!roomFor(adding)) return false;
    // A boulder falls when the walker passes its plate, and the game releases one per scene.
    auto boulders = [](const std::vector<PlacedElement>& list) {
        return std::count_if(list.begin(), list.end(), [](const PlacedElement& e) { return e.kind == "Boulder"; });
    };
    if (boulders(adding) + boulders(elementsNow()) > 1) {
        if (notice) notice->Show("A course has one falling boulder: throw this one away to place another.");
        return false;
    }
    // Each new portal takes the first pair that has no portal of its kind yet.
    std::vector<PlacedElement> taken = elementsNow();
    for (PlacedElement& e : adding) {
        if (!isPortal(e.kind)) continue;
        int pair = 0;
        // Entrances and exits are counted apart, so a new exit can join a lone entrance's pair.
        // With entrances on pairs 0 and 2 the next one gets 1. Each one settled is added to
        // `taken`, so two portals pasted together get different pairs.
        while (pair < area::kPortalPairs && std::any_of(taken.begin(), taken.end(), [&](const PlacedElement& t) {
                   return t.kind == e.kind && t.pair == pair;
               }))
            ++pair;
        if (pair == area::kPortalPairs) {
            if (notice)
                notice->Show(std::string("A course has three portal pairs: every ") +
                             (e.kind == "PortalIn" ? "entrance" : "exit") + " colour is in use.");
            return false;
        }
        e.pair = pair;
        taken.push_back(e);
    }
    return true;
}

// Adds the list as one undo step and leaves exactly the new elements selected. A refusal by fitIn
// comes before anything is changed, so an open gesture then goes on undisturbed.
void CourseEditor::addElements(std::vector<PlacedElement> adding) {
    if (adding.empty() || !fitIn(adding)) return;
    if (changing_) endChange();
    const std::vector<PlacedElement> before = elementsNow();
    clearSelection();
    for (const PlacedElement& e : adding) place(e, true);
    link();
    playOneShot(*this, placeSFX, SFXSoundVolume);
    commit(before);
}

void CourseEditor::Take(const std::string& kind) {
    if (!knownCourseKind(kind)) return;
    sw::Vec3 at = spawnPoint ? spawnPoint->transform().position() : sw::Vec3{};
    // Side by side rather than stacked, so each new element can be grabbed.
    for (int tries = 0; tries < 12; ++tries) {
        bool taken = false;
        for (const Live& l : live_) taken = taken || (samePlace(l.element.x, at.x) && samePlace(l.element.y, at.y));
        if (!taken) break;
        at.x += 1;
        // Past x = 6 the search goes on at x = -6, one unit higher. After twelve taken places it
        // stops looking and uses the place it has reached.
        if (at.x > area::kMaxX - 1) at.x = area::kMinX + 1, at.y += 1;
    }
    addElements({newElement(kind, clampX(at.x), clampY(at.y))});
}

// Places an element under the pointer and opens a gesture that carries it on. Returns its index,
// or -1 if it was refused. The undo step is recorded by endChange, not here.
int CourseEditor::takeAt(const std::string& kind, sw::Vec2 world) {
    const float x = clampX(course_.snap ? snapToGrid(world.x) : world.x);
    const float y = clampY(course_.snap ? snapToGrid(world.y) : world.y);
    std::vector<PlacedElement> adding = {newElement(kind, x, y)};
    if (!knownCourseKind(kind) || !fitIn(adding)) return -1;
    beginChange();
    clearSelection();
    place(adding[0], true);
    link();
    // The undo step is the course without it; the drag goes on from where it appeared.
    origin_ = elementsNow();
    return static_cast<int>(live_.size()) - 1;
}

void CourseEditor::DuplicateSelection() {
    std::vector<PlacedElement> copies = selectionNow();
    if (copies.empty()) return;
    addElements(shiftedCopies(copies, 1));
}

void CourseEditor::CopySelection() {
    copied_ = selectionNow();
    pastes_ = 0;
    if (notice && !copied_.empty())
        notice->Show(copied_.size() == 1 ? "Copied 1 element: Ctrl+V pastes it."
                                         : "Copied " + std::to_string(copied_.size()) + " elements: Ctrl+V pastes them.");
}

void CourseEditor::Paste() {
    if (copied_.empty()) return;
    // The count grows with each paste and starts again at a copy, so the first paste lands one
    // unit aside, the second two, and they do not cover each other.
    addElements(shiftedCopies(copied_, ++pastes_));
}

void CourseEditor::DeleteSelection() {
    if (!selectedCount()) return;
    if (changing_) endChange();
    const std::vector<PlacedElement> before = elementsNow();
    for (Live& l : live_)
        if (l.selected) destroyLive(l, true);
    // Erasing the entries at once means that removeDeleted will not find these objects next frame
    // and record the deletion again.
    std::erase_if(live_, [](const Live& l) { return l.selected; });
    link();
    commit(before);
}

// A complete gesture in one call: one step of 15 degrees counter-clockwise about the middle of the
// selection, giving one undo step.
void CourseEditor::TurnLeft() {
    if (!selectedCount()) return;
    beginChange();
    turnSelection(1);
    endChange();
}

void CourseEditor::TurnRight() {
    if (!selectedCount()) return;
    beginChange();
    turnSelection(-1);
    endChange();
}

// An open gesture is committed first and so becomes the step that is undone. The present state
// goes to redo_ before the older one is taken back.
void CourseEditor::Undo() {
    if (changing_) endChange();
    if (undo_.empty()) return;
    redo_.push_back(elementsNow());
    const std::vector<PlacedElement> back = undo_.back();
    undo_.pop_back();
    restore(back);
}

void CourseEditor::Redo() {
    if (changing_) endChange();
    if (redo_.empty()) return;
    // Pushed directly and not through commit, which would empty redo_ and lose the steps still
    // ahead.
    undo_.push_back(elementsNow());
    const std::vector<PlacedElement> again = redo_.back();
    redo_.pop_back();
    restore(again);
}

void CourseEditor::ToggleSnap() {
    course_.snap = !course_.snap;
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
    // A course of its own, never over the one being built.
    const std::string file = freeCourseFile(engine());
    if (file.empty()) {
        if (notice)
            notice->Show("You have " + std::to_string(kMaxCourses) + " courses: delete one in My courses to import this one.");
        return;
    }
    std::string listed;
    imported.name = freshCourseName(listCourses(engine(), listed), imported.name);
    // A code carries no snap setting, so the one in use now is kept for the new course.
    imported.snap = course_.snap;
    if (!writeCourseFile(engine(), file, imported) && courseFilesReadOnly(engine()).empty() && notice) {
        notice->Show("The imported course could not be saved yet; it is tried again.");
    }
    setOpenCourseFile(engine(), file);
    // Goes through the normal opening path, which ends any open gesture in the old course and
    // clears the undo history.
    OpenCourse(file);
    if (notice) notice->Show("Imported as the new course \"" + imported.name + "\": reach the exit once to publish it.");
}

// Not an edit: it bypasses commit, so undo and redo stay as they are. The next commit or restore
// drops the mark and the run together.
void CourseEditor::markCleared(const Solution& run) {
    course_.cleared = true;
    course_.solution = run;
    save();
}

void CourseEditor::setRunning(bool on) {
    const bool ended = running_ && !on;
    // Must be set before rebuild, which comes back here through link. With the new value in place
    // that inner call sees no change and does not rebuild again.
    running_ = on;
    // Back from a run: what moved by itself goes back to where it was placed.
    if (ended) rebuild();
    for (Live& l : live_) {
        if (l.object) setCourseElementRunning(*l.object, on);
        for (auto& p : l.points)
            if (p) setCourseElementRunning(*p, on);
    }
}

void CourseEditor::PlayAsLevel() {
    if (changing_) endChange();
    // The open gesture is committed and the course saved before the fade begins, so the change of
    // scene cannot overtake them.
    save();
    startSequence(fadeAndLoad(engine(), transitionAnim, SceneTarget::named(kPlayScene)));
}

}  // namespace stepwise
