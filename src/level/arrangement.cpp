/*
 * Carries the player's layout of pieces across a scene reload. TryAgain::start records where the
 * level put each piece, then restores the remembered layout if a retry asked for it. From then on
 * update stores the layout when the walker sets off and, once the walker is gone, notes which
 * pieces are moved. Retry settles which layout to keep, requests a restore and loads the level
 * again. Origins have to be recorded before anything is restored, because a piece is matched in
 * the new scene by its path and origin together.
 */
#include "level/arrangement.h"

#include <algorithm>
#include <cmath>

#include "game/one_shot.h"
#include "game/walker.h"
#include "input/input.h"
#include "level/on_start_level.h"
#include "physics/rigid_body.h"
#include "pieces/child_detach.h"
#include "pieces/drag2.h"
#include "pieces/drag_drop.h"
#include "pieces/drag_to_rotate.h"
#include "pieces/movement_support.h"
#include "scene/engine.h"

namespace stepwise {

// A static local outlives the scene, so the layout is still there when the reloaded level creates
// a new TryAgain.
ArrangementMemory& ArrangementMemory::ofRun() {
    static ArrangementMemory memory;
    return memory;
}

void ArrangementMemory::remember(const std::string& level, Arrangement arrangement) {
    levels_[level] = std::move(arrangement);
}

// Null for a level with nothing remembered. The pointer leads into levels_, so clear() leaves it
// dangling and remember() for the same level changes what it shows.
const Arrangement* ArrangementMemory::recall(const std::string& level) const {
    auto it = levels_.find(level);
    return it == levels_.end() ? nullptr : &it->second;
}

bool ArrangementMemory::takeRestore(const std::string& level) {
    const bool asked = !restoreNext_.empty() && restoreNext_ == level;
    // Cleared on a mismatch too: a request for level A is dropped if level B starts first, and a
    // later visit to A begins fresh.
    restoreNext_.clear();
    return asked;
}

void ArrangementMemory::clear() {
    levels_.clear();
    restoreNext_.clear();
}

namespace {
// Compares x and y only, with a tolerance for float error: 1.0 and 1.0005 match, 1.0 and 1.002 do
// not.
bool samePlace(sw::Vec3 a, sw::Vec3 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}

Arrangement::const_iterator findPlacement(const Arrangement& a, const std::string& path, sw::Vec3 origin,
                                          bool loose) {
    // Matching on loose keeps the world-space entries of dropped loads apart from the local-space
    // entries of pieces and platforms.
    return std::find_if(a.begin(), a.end(), [&](const PiecePlacement& e) {
        return e.path == path && e.loose == loose && samePlace(e.origin, origin);
    });
}

void stopBody(sw::SceneObject& o) {
    if (auto* body = o.getComponent<sw::RigidBody>()) {
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
    }
}
}  // namespace

// An object with two of these components, say DragDrop and DragToRotate, is listed once, and one
// waiting to be destroyed is left out.
std::vector<sw::SceneObject*> TryAgain::pieces() const {
    std::vector<sw::SceneObject*> out;
    auto add = [&](sw::SceneObject& o) {
        if (!o.destroyPending() && std::find(out.begin(), out.end(), &o) == out.end()) out.push_back(&o);
    };
    for (const auto& e : scene().listOf<DragDrop>()) add(e.component->object());
    for (const auto& e : scene().listOf<DragToRotate>()) add(e.component->object());
    for (const auto& e : scene().listOf<Drag2>()) add(e.component->object());
    return out;
}

void TryAgain::start() {
    for (sw::SceneObject* p : pieces()) origins_[p] = p->transform().localPosition();
    // A platform that follows one piece (its flag) stands where the player sent it; one that
    // goes round waypoints of its own moves on its own and starts fresh.
    for (const auto& e : scene().listOf<MovementSupport>()) {
        const auto& moving = static_cast<const MovementSupport&>(*e.component);
        sw::SceneObject& platform = moving.object();
        // A single waypoint marks a following platform, provided that waypoint is itself a
        // recorded piece. A platform already in origins_ is skipped, or it would be saved twice.
        if (moving.waypoints.size() != 1 || origins_.count(&platform)) continue;
        sw::SceneObject* flag = moving.waypoints[0].get();
        if (!flag || !origins_.count(flag)) continue;
        origins_[&platform] = platform.transform().localPosition();
        followers_.push_back(&platform);
    }
    // What such a platform carries and lets go of on the way.
    for (const auto& e : scene().listOf<ChildDetach>()) {
        sw::SceneObject& load = e.component->object();
        const std::string path = load.path();
        // A load belongs to a platform when its path starts with the platform's path. The added
        // slash keeps "Lift2/Box" from matching a platform called "Lift".
        for (const auto& f : followers_)
            if (f && path.rfind(f->path() + "/", 0) == 0) {
                // The path and local position are taken while the load still hangs on its
                // platform, as both can change once it comes loose.
                loads_.push_back({&load, path, load.transform().localPosition()});
                break;
            }
    }
    ArrangementMemory& memory = ArrangementMemory::ofRun();
    const std::string& level = engine().scenes().activeName();
    if (!memory.takeRestore(level)) return;
    if (const Arrangement* a = memory.recall(level)) restore(*a);
    // A retry is the same level again: its goal needs no second reading.
    if (auto* intro = scene().findFirst<OnStartLevel>()) intro->ClosePopUp();
}

// A walker that no longer exists counts as not going, which also resets wasGoing_ in update.
bool TryAgain::walkerWent() const {
    sw::SceneObject* w = walker.get();
    auto* p = w ? w->getComponent<Walker>() : nullptr;
    return p && p->setGo;
}

void TryAgain::update() {
    // The arrangement worth keeping is the one the walker set off with; moves made while it
    // walks are part of that run, not of the next.
    const bool going = walkerWent();
    // Acts only on the change from standing to going. If the walker is reset and sent off again in
    // the same scene, the newer layout replaces the older one.
    if (going && !wasGoing_) {
        ArrangementMemory::ofRun().remember(engine().scenes().activeName(), arrangementNow());
        went_ = true;
    }
    wasGoing_ = going;
    if (went_ && !walker) noteMovesAfterTheRun();
}

// Once the walker is gone, what the player drags or turns is the set-up of the next try.
void TryAgain::noteMovesAfterTheRun() {
    auto* input = engine().service<sw::Input>();
    // Without an input service this stays false, so turned pieces are not noted while dragged ones
    // still are.
    const bool held = input && input->pointerHeld();
    for (sw::SceneObject* p : pieces()) {
        auto* d = p->getComponent<DragDrop>();
        auto* r = p->getComponent<DragToRotate>();
        auto* ball = p->getComponent<Drag2>();
        if ((d && d->drag && d->moving) || (r && r->rotate && held) || (ball && ball->moveAllowed))
            movedAfterRun_.insert(p);
    }
}

// Position and rotation are local here; arrangementNow overwrites them with world values for loose
// loads. The origin comes from the caller because the piece may have left it long ago.
PiecePlacement TryAgain::placementOf(sw::SceneObject& p, sw::Vec3 origin) const {
    PiecePlacement placed;
    placed.path = p.path();
    placed.origin = origin;
    placed.position = p.transform().localPosition();
    placed.rotation = p.transform().localRotation();
    if (auto* d = p.getComponent<DragDrop>()) placed.drag = d->drag;
    if (auto* r = p.getComponent<DragToRotate>()) placed.rotate = r->rotate;
    if (auto* body = p.getComponent<sw::RigidBody>()) {
        placed.hasBody = true;
        placed.gravityScale = body->gravityScale();
        placed.fixedRotation = body->fixedRotation();
    }
    return placed;
}

Arrangement TryAgain::arrangementNow() const {
    Arrangement out;
    for (sw::SceneObject* p : pieces()) {
        auto origin = origins_.find(p);
        if (origin == origins_.end()) continue;  // came after the level was built
        out.push_back(placementOf(*p, origin->second));
    }
    for (const auto& f : followers_)
        if (sw::SceneObject* p = f.get()) out.push_back(placementOf(*p, origins_.at(p)));
    for (const Load& load : loads_) {
        sw::SceneObject* p = load.object.get();
        if (!p || p->transform().parent()) continue;  // still carried: it comes with its platform
        PiecePlacement placed = placementOf(*p, load.origin);
        // Stored under the path it had at start, which is where the reloaded level will have it
        // again.
        placed.path = load.path;
        placed.loose = true;
        placed.position = p->transform().position();
        placed.rotation = p->transform().rotation();
        out.push_back(std::move(placed));
    }
    return out;
}

// Starts from the layout at go and replaces only pieces the player moved afterwards, so one
// knocked about during the run returns to its place before go. With A and B remembered and only B
// dragged since, A keeps its old entry and B gets its present place. A null atGo yields just the
// moved pieces.
Arrangement TryAgain::withMovesAfterTheRun(const Arrangement* atGo) const {
    Arrangement out = atGo ? *atGo : Arrangement{};
    for (sw::SceneObject* p : pieces()) {
        auto origin = origins_.find(p);
        if (origin == origins_.end() || !movedAfterRun_.count(p)) continue;
        PiecePlacement now = placementOf(*p, origin->second);
        auto it = findPlacement(out, now.path, now.origin, false);
        if (it != out.end())
            out[static_cast<size_t>(it - out.begin())] = std::move(now);
        else
            out.push_back(std::move(now));
    }
    return out;
}

int TryAgain::restore(const Arrangement& arrangement) {
    int restored = 0;
    std::vector<sw::SceneObject*> placed = pieces();
    // Followers are added separately because pieces() gathers only objects with one of the three
    // drag components.
    for (const auto& f : followers_)
        if (f) placed.push_back(f.get());
    for (sw::SceneObject* p : placed) {
        auto origin = origins_.find(p);
        if (origin == origins_.end()) continue;
        auto it = findPlacement(arrangement, p->path(), origin->second, false);
        // A piece without a matching entry stays where the level put it.
        if (it == arrangement.end()) continue;
        p->transform().setLocalPosition(it->position);
        p->transform().setLocalRotation(it->rotation);
        if (auto* d = p->getComponent<DragDrop>()) d->drag = it->drag;
        if (auto* r = p->getComponent<DragToRotate>()) r->rotate = it->rotate;
        // Without hasBody the saved gravity and rotation lock are mere defaults and must not reach
        // a real body.
        if (auto* body = p->getComponent<sw::RigidBody>(); body && it->hasBody) {
            body->setGravityScale(it->gravityScale);
            body->setFixedRotation(it->fixedRotation);
        }
        // Any speed the body has would carry the piece away from the place just restored.
        stopBody(*p);
        ++restored;
    }
    for (const Load& load : loads_) {
        sw::SceneObject* p = load.object.get();
        if (!p) continue;
        auto it = findPlacement(arrangement, load.path, load.origin, true);
        if (it == arrangement.end()) continue;
        // The saved place is in world space, so the load leaves its platform first; as a child it
        // would go on moving with it.
        p->transform().setParent(nullptr, true);
        p->transform().setPosition(it->position);
        p->transform().setRotation(it->rotation);
        stopBody(*p);
        ++restored;
    }
    return restored;
}

void TryAgain::Retry() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    ArrangementMemory& memory = ArrangementMemory::ofRun();
    const std::string& level = engine().scenes().activeName();
    // Before any go the arrangement on screen is the one to keep.
    if (!went_)
        memory.remember(level, arrangementNow());
    else if (!movedAfterRun_.empty())
        memory.remember(level, withMovesAfterTheRun(memory.recall(level)));
    memory.restoreOnNextLoad(level);
    // A retry from the pause menu starts running, as a fresh level does.
    engine().time().timeScale = 1;
    sw::SceneManager& scenes = engine().scenes();
    // A negative build index cannot be loaded by number, so such a scene is loaded by its name.
    if (scenes.activeBuildIndex() >= 0)
        scenes.load(scenes.activeBuildIndex());
    else
        scenes.load(level);
}

void TryAgain::RetryIfOver() {
    if (!walker) Retry();
}

}  // namespace stepwise
