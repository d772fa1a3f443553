#include "level/arrangement.h"

#include <algorithm>
#include <cmath>

#include "game/one_shot.h"
#include "game/walker.h"
#include "level/on_start_level.h"
#include "physics/rigid_body.h"
#include "pieces/drag2.h"
#include "pieces/drag_drop.h"
#include "pieces/drag_to_rotate.h"
#include "scene/engine.h"

namespace stepwise {

ArrangementMemory& ArrangementMemory::ofRun() {
    static ArrangementMemory memory;
    return memory;
}

void ArrangementMemory::remember(const std::string& level, Arrangement arrangement) {
    levels_[level] = std::move(arrangement);
}

const Arrangement* ArrangementMemory::recall(const std::string& level) const {
    auto it = levels_.find(level);
    return it == levels_.end() ? nullptr : &it->second;
}

bool ArrangementMemory::takeRestore(const std::string& level) {
    const bool asked = !restoreNext_.empty() && restoreNext_ == level;
    restoreNext_.clear();
    return asked;
}

void ArrangementMemory::clear() {
    levels_.clear();
    restoreNext_.clear();
}

namespace {
bool samePlace(sw::Vec3 a, sw::Vec3 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}
}  // namespace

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
    ArrangementMemory& memory = ArrangementMemory::ofRun();
    const std::string& level = engine().scenes().activeName();
    if (!memory.takeRestore(level)) return;
    if (const Arrangement* a = memory.recall(level)) restore(*a);
    // A retry is the same level again: its goal needs no second reading.
    if (auto* intro = scene().findFirst<OnStartLevel>()) intro->ClosePopUp();
}

bool TryAgain::walkerWent() const {
    sw::SceneObject* w = walker.get();
    auto* p = w ? w->getComponent<Walker>() : nullptr;
    return p && p->setGo;
}

void TryAgain::update() {
    // The arrangement worth keeping is the one the walker set off with; moves made while it
    // walks are part of that run, not of the next.
    const bool going = walkerWent();
    if (going && !wasGoing_) {
        ArrangementMemory::ofRun().remember(engine().scenes().activeName(), arrangementNow());
        went_ = true;
    }
    wasGoing_ = going;
}

Arrangement TryAgain::arrangementNow() const {
    Arrangement out;
    for (sw::SceneObject* p : pieces()) {
        auto origin = origins_.find(p);
        if (origin == origins_.end()) continue;  // came after the level was built
        PiecePlacement placed;
        placed.path = p->path();
        placed.origin = origin->second;
        placed.position = p->transform().localPosition();
        placed.rotation = p->transform().localRotation();
        if (auto* d = p->getComponent<DragDrop>()) placed.drag = d->drag;
        if (auto* r = p->getComponent<DragToRotate>()) placed.rotate = r->rotate;
        if (auto* body = p->getComponent<sw::RigidBody>()) {
            placed.hasBody = true;
            placed.gravityScale = body->gravityScale();
            placed.fixedRotation = body->fixedRotation();
        }
        out.push_back(std::move(placed));
    }
    return out;
}

int TryAgain::restore(const Arrangement& arrangement) {
    int restored = 0;
    for (sw::SceneObject* p : pieces()) {
        auto origin = origins_.find(p);
        if (origin == origins_.end()) continue;
        const std::string path = p->path();
        auto it = std::find_if(arrangement.begin(), arrangement.end(), [&](const PiecePlacement& e) {
            return e.path == path && samePlace(e.origin, origin->second);
        });
        if (it == arrangement.end()) continue;
        p->transform().setLocalPosition(it->position);
        p->transform().setLocalRotation(it->rotation);
        if (auto* d = p->getComponent<DragDrop>()) d->drag = it->drag;
        if (auto* r = p->getComponent<DragToRotate>()) r->rotate = it->rotate;
        if (auto* body = p->getComponent<sw::RigidBody>(); body && it->hasBody) {
            body->setGravityScale(it->gravityScale);
            body->setFixedRotation(it->fixedRotation);
            body->setVelocity({0, 0});
            body->setAngularVelocity(0);
        }
        ++restored;
    }
    return restored;
}

void TryAgain::Retry() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    ArrangementMemory& memory = ArrangementMemory::ofRun();
    const std::string& level = engine().scenes().activeName();
    // Before any go the arrangement on screen is the one to keep.
    if (!went_) memory.remember(level, arrangementNow());
    memory.restoreOnNextLoad(level);
    // A retry from the pause menu starts running, as a fresh level does.
    engine().time().timeScale = 1;
    sw::SceneManager& scenes = engine().scenes();
    if (scenes.activeBuildIndex() >= 0)
        scenes.load(scenes.activeBuildIndex());
    else
        scenes.load(level);
}

void TryAgain::RetryIfOver() {
    if (!walker) Retry();
}

}  // namespace stepwise
