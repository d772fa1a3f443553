/*
 * Keeps the loaded objects and drives what runs on them through a frame. Components enter the
 * shared lists through registerComponent or adopt, which awaken the active ones; starts, updates,
 * sequences and delayed calls then work from those lists. Destroying has stages: destroy only
 * queues, destroyPending runs the callbacks and clears the life tokens, and compact frees the
 * memory last. Until then the lists can hold destroyed entries.
 */
#include "scene/scene.h"

#include <algorithm>

#include "core/log.h"
#include "scene/engine.h"
#include "scene/reflection.h"
#include "scene/templates.h"
#include "scene/time.h"

namespace sw {

namespace {
// Slack for times summed from many frames: a clock at 0.9999999999 still meets a wake time of 1.0.
constexpr double kTimeEpsilon = 1e-9;

// A parent comes before its children, so destroyNow calls back from the root down.
void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (SceneObject* child : root.transform().children()) collectSubtree(*child, out);
}
}  // namespace

Scene::~Scene() {
    // The handles are destroyed by hand while objects_ is still whole, so a suspended sequence
    // lets go of what it holds before the objects are freed.
    for (Running& r : sequences_)
        if (r.handle) r.handle.destroy();
    sequences_.clear();
}

Time& Scene::time() const { return engine_.time(); }
Log& Scene::log() const { return engine_.log(); }

SceneObject& Scene::createObject(const std::string& name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(name);
    SceneObject& ref = *obj;
    // Set before the parent is, because refreshActive tells no scene while scene_ is null.
    ref.scene_ = this;
    objects_.push_back(std::move(obj));
    if (parent) ref.transform().setParent(&parent->transform(), false);
    return ref;
}

// A component on an inactive object joins the lists too; its awake waits for activityChanged and
// its start for runPendingStarts.
void Scene::registerComponent(Component& c) {
    components_.push_back(&c);
    frameCallers_.push_back(&c);
    stepCallers_.push_back(&c);
    for (auto& [type, list] : lists_) list->add(c);
    pendingStart_.push_back(&c);
    if (c.object().activeInHierarchy()) awakeComponent(c);
}

void Scene::awakeComponent(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before the call, so an activation caused by awake() itself does not awaken the component
    // again. The flag is not cleared on deactivation: awake runs once in a component's life.
    c.awoken_ = true;
    c.awake();
}

SceneObject* Scene::adopt(ObjectTree tree) {
    SceneObject* root = tree.root();
    std::vector<Component*> added;
    for (auto& obj : tree.objects) {
        obj->scene_ = this;
        const Transform* parent = obj->transform().parent();
        // Reads the parent's finished value, so a parent must come before its children in
        // tree.objects. An object with activeSelf_ set under an inactive parent comes out
        // inactive. The value is written directly, without the activityChanged call that
        // refreshActive would make.
        obj->activeInHierarchy_ = obj->activeSelf_ && (!parent || parent->object().activeInHierarchy_);
        for (auto& c : obj->components_) {
            components_.push_back(c.get());
            frameCallers_.push_back(c.get());
            stepCallers_.push_back(c.get());
            for (auto& [type, list] : lists_) list->add(*c);
            pendingStart_.push_back(c.get());
            // A separate list, because an awake call may create more components and make
            // components_ grow during the loop below.
            added.push_back(c.get());
        }
        objects_.push_back(std::move(obj));
    }
    // A tree hung under an object of the scene changes that object's children.
    if (const Transform* parent = root ? root->transform().parent() : nullptr; parent && parent->object().watched_)
        noteWatchedChange();
    // Created calls after the whole tree is in place, so references between its parts hold.
    for (Component* c : added)
        if (c->object().activeInHierarchy()) awakeComponent(*c);
    return root;
}

SceneObject* Scene::spawn(const std::string& templatePath, Vec3 position, float rotation) {
    const SceneObject* original = engine_.templates().get(templatePath);
    if (!original) {
        log().error("Template '" + templatePath + "' not found");
        return nullptr;
    }
    return spawn(*original, position, rotation);
}

SceneObject* Scene::spawn(const SceneObject& original, Vec3 position, float rotation) {
    ObjectTree tree = cloneTree(original);
    SceneObject* root = tree.root();
    // Without a parent, the local position and rotation set next are the place in the scene. They
    // are set before adopt, so awake already sees them.
    if (root->transform().parent()) root->transform().setParent(nullptr, false);
    root->transform().setLocalPosition(position);
    root->transform().setLocalRotation(rotation);
    return adopt(std::move(tree));
}

void Scene::destroy(SceneObject& object) {
    // The flag keeps an object from being queued twice.
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    toDestroy_.push_back(&object);
}

void Scene::destroy(Component& component) {
    if (std::find(componentsToDestroy_.begin(), componentsToDestroy_.end(), &component) == componentsToDestroy_.end())
        componentsToDestroy_.push_back(&component);
}

// Inactive objects are found too, unlike in findWithTag. Of several with the same path the first
// created wins. Each object's path is built anew for the comparison, so this is costly to call
// every frame.
SceneObject* Scene::find(const std::string& path) const {
    for (const auto& o : objects_)
        if (!o->destroyed() && o->path() == path) return o.get();
    return nullptr;
}

SceneObject* Scene::findByName(const std::string& name) const {
    for (const auto& o : objects_)
        if (!o->destroyed() && o->name() == name) return o.get();
    return nullptr;
}

SceneObject* Scene::findWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed() && o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

void Scene::runPendingStarts() {
    if (pendingStart_.empty()) return;
    // Most frames nothing waiting can start (it waits on an inactive object): leave the list be.
    if (std::none_of(pendingStart_.begin(), pendingStart_.end(), [](const Component* c) {
            return !c->destroyed_ && c->awoken_ && c->isActiveAndEnabled();
        }))
        return;
    std::vector<Component*> pending;
    // Swapped out because start() may create components: they land in the emptied list and wait
    // for the next call, and the loop here is not disturbed.
    pending.swap(pendingStart_);
    for (Component* c : pending) {
        if (c->destroyed_) continue;
        if (c->awoken_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->start();
        } else {
            pendingStart_.push_back(c);  // starts once enabled and active
        }
    }
}

void Scene::runFixedUpdates() {
    // By index: components added during the loop are not started and are skipped.
    bool passed = false;
    for (std::size_t i = 0; i < stepCallers_.size(); ++i) {
        Component* c = stepCallers_[i];
        if (!c->noFixedUpdate_ && c->started_ && c->isActiveAndEnabled()) c->fixedUpdate();
        // Read after the call, since the call itself can set the flag. Removal waits until the
        // loop is over, so no index shifts and no component is skipped.
        passed = passed || c->noFixedUpdate_;
    }
    if (passed) std::erase_if(stepCallers_, [](const Component* c) { return c->noFixedUpdate_; });
}

void Scene::runUpdates() {
    bool passed = false;
    for (std::size_t i = 0; i < frameCallers_.size(); ++i) {
        Component* c = frameCallers_[i];
        if (!c->noUpdate_ && c->started_ && c->isActiveAndEnabled()) c->update();
        passed = passed || c->noUpdate_;
    }
    if (passed) std::erase_if(frameCallers_, [](const Component* c) { return c->noUpdate_; });
}

void Scene::startSequence(Component& owner, Sequence sequence) {
    // From here on the scene has to destroy the handle; the Sequence has given it up.
    Sequence::Handle h = sequence.release();
    if (!h) return;
    h.promise().scene = this;
    // Runs at once up to its first wait, like any call.
    h.resume();
    // The first run may have finished the sequence, or destroyed or deactivated its owner; then it
    // never enters the list.
    if (h.done() || !owner.lifeToken()->alive || owner.destroyed_ || !owner.object().activeInHierarchy()) {
        h.destroy();
        return;
    }
    sequences_.push_back({&owner, owner.lifeToken(), h, false});
}

std::size_t Scene::sequenceCount() const {
    return std::count_if(sequences_.begin(), sequences_.end(), [](const Running& r) { return !r.cancelled; });
}

void Scene::invoke(Component& owner, const std::string& operation, double seconds) {
    // The frame number is kept so that even a delay of 0 waits: asked for in frame 10, the call
    // runs in frame 11 at the earliest.
    delayed_.push_back({&owner, owner.lifeToken(), operation, time().time + seconds, time().frameCount});
}

void Scene::activityChanged(SceneObject& object, bool nowActive) {
    noteChange();
    if (object.watched_) noteWatchedChange();
    if (nowActive) {
        for (auto& c : object.components_) awakeComponent(*c);
        return;
    }
    // Deactivation ends the object's sequences; they are never resumed again.
    for (Running& r : sequences_)
        if (r.ownerToken->alive && &r.owner->object() == &object) r.cancelled = true;
}

void Scene::runSequencesAndInvokes() {
    const Time& t = time();
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i].cancelled) continue;
        Component* owner = sequences_[i].owner;
        // The token is tested first, because a dead owner may already be freed and must not be
        // touched.
        if (!sequences_[i].ownerToken->alive || owner->destroyed_ || !owner->object().activeInHierarchy()) {
            sequences_[i].cancelled = true;
            continue;
        }
        Sequence::Handle h = sequences_[i].handle;
        auto& p = h.promise();
        // Both limits must be met, the frame and the time. A condition, if there is one, is asked
        // only after that, once each frame until it holds.
        if (t.frameCount < p.readyFrame || t.time + kTimeEpsilon < p.wakeTime) continue;
        if (p.condition && !p.condition()) continue;
        h.resume();  // may start sequences: the vector can grow, so no reference is held
        if (h.done()) sequences_[i].cancelled = true;
    }
    // Handles are destroyed after the loop, when none of them is being resumed; an emptied handle
    // marks the entry for removal.
    for (Running& r : sequences_)
        if (r.cancelled && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(sequences_, [](const Running& r) { return !r.handle; });

    if (delayed_.empty()) return;
    // Due calls are moved out before any runs, since an operation may call invoke and change
    // delayed_.
    std::vector<Delayed> due;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->frame < t.frameCount && t.time + kTimeEpsilon >= it->due) {
            due.push_back(std::move(*it));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    for (Delayed& d : due) {
        // An earlier call of this batch may have destroyed the target. Activity is not tested, so
        // unlike a sequence a delayed call still reaches an inactive object.
        if (!d.token->alive || d.target->destroyed_) continue;
        std::string error;
        // The argument is empty, so only operations of kind none can be called this way; others
        // log an error.
        if (!TypeRegistry::call(*d.target, d.operation, OpArg{}, &error)) log().error("Delayed call: " + error);
    }
}

void Scene::destroyNow(SceneObject& root) {
    std::vector<SceneObject*> subtree;
    collectSubtree(root, subtree);
    // Every onDestroy runs before the next loop clears the tokens, so handles between parts of the
    // subtree are not emptied halfway by this call. Components that were never awakened get no
    // onDestroy.
    for (SceneObject* o : subtree) {
        if (o->watched_) noteWatchedChange();
        o->destroyPending_ = true;
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            o->found_.clear();
            if (c->awoken_) c->onDestroy();
        }
    }
    // Handles read empty from here on, but the memory stays until compact.
    for (SceneObject* o : subtree) {
        o->token_->alive = false;
        for (auto& c : o->components_) c->token_->alive = false;
        o->gone_ = true;
    }
    // The parent outlives this subtree and would keep a pointer to freed memory. Links inside the
    // subtree are left, as it goes as a whole.
    if (root.transform().parent()) {
        if (root.transform().parent()->object().watched_) noteWatchedChange();
        auto& siblings = root.transform().parent()->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
        root.transform_.parent_ = nullptr;
    }
    for (Running& r : sequences_)
        if (!r.ownerToken->alive) r.cancelled = true;
    needsCompact_ = true;
}

void Scene::destroyPending() {
    // Destroy calls may destroy more; go on until nothing is left.
    while (!toDestroy_.empty() || !componentsToDestroy_.empty()) {
        std::vector<Component*> comps;
        // Swapped out so that an onDestroy can queue more; the outer loop takes those on its next
        // turn.
        comps.swap(componentsToDestroy_);
        for (Component* c : comps) {
            if (c->destroyed_ || !c->token_->alive) continue;
            c->destroyed_ = true;
            if (c->object().watched_) noteWatchedChange();
            c->object().found_.clear();
            if (c->awoken_) c->onDestroy();
            c->token_->alive = false;
            needsCompact_ = true;
        }
        std::vector<SceneObject*> objs;
        objs.swap(toDestroy_);
        // An object queued together with its parent is already gone when its turn comes.
        for (SceneObject* o : objs)
            if (!o->gone_) destroyNow(*o);
    }
    compact();
}

void Scene::unloadAll() {
    // Roots are gathered first, since callbacks in destroyNow may create objects and make objects_
    // grow. Only the root's surviveLoads counts: a marked child of an unmarked root goes with it.
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (!o->gone_ && !o->transform().parent() && !o->surviveLoads()) roots.push_back(o.get());
    for (SceneObject* r : roots) destroyNow(*r);
    toDestroy_.clear();
    engine_.templates().clearSceneTemplates();
    destroyPending();
}

void Scene::broadcastFocus(bool focused) {
    // By index: a handler may add components, which are not told.
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c->awoken_ && !c->destroyed_) c->onApplicationFocus(focused);
    }
}

void Scene::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // The order matters: lists of plain pointers are cleaned while the components still exist and
    // their flags can be read, and the owning vectors at the end free the memory.
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    std::erase_if(frameCallers_, [](Component* c) { return c->destroyed_; });
    std::erase_if(stepCallers_, [](Component* c) { return c->destroyed_; });
    for (auto& [type, list] : lists_) list->dropDestroyed();
    std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
    for (Running& r : sequences_)
        if (r.cancelled && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(sequences_, [](const Running& r) { return !r.handle; });
    // The token is shared and outlives its target, so this needs no look at the target itself.
    std::erase_if(delayed_, [](const Delayed& d) { return !d.token->alive; });
    // Components removed on their own: drop them from their objects.
    for (auto& o : objects_)
        std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->gone_; });
}

}  // namespace sw
