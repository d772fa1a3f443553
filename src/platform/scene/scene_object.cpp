/*
 * Keeps an object's components, layer and activity, and tells its scene of changes to them. An
 * object works without a scene, as in a template: the notices are then left out, and adopt
 * registers its components later. Activity flows down the tree through refreshActive, from
 * setActive or a change of parent.
 */
#include "scene/scene_object.h"

#include <typeinfo>

#include "scene/engine.h"
#include "scene/reflection.h"
#include "scene/scene.h"

namespace sw {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Handles share these tokens and may outlive the object; clearing them makes such handles read
    // empty.
    token_->alive = false;
    for (auto& c : components_) c->lifeToken()->alive = false;
}

void SceneObject::setLayer(int l) {
    if (l != layer_ && scene_) scene_->noteChange();
    layer_ = l;
}

void SceneObject::setActive(bool active) {
    activeSelf_ = active;
    const SceneObject* parent = transform_.parent_;
    refreshActive(parent ? parent->activeInHierarchy_ : true);
}

void SceneObject::parentChanged() {
    const SceneObject* parent = transform_.parent_;
    refreshActive(parent ? parent->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // An unchanged object ends the walk, as its children depend only on this value: a child
    // switched off by itself keeps its subtree untouched when the parent is switched on.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (scene_) scene_->activityChanged(*this, now);
    for (SceneObject* child : transform_.children()) child->refreshActive(now);
}

Component& SceneObject::attach(std::unique_ptr<Component> c, const TypeInfo* type) {
    c->object_ = this;
    // typeid of the dereferenced pointer gives the actual class, not Component.
    if (!type && scene_) type = scene_->engine().types().find(std::type_index(typeid(*c)));
    c->type_ = type;
    components_.push_back(std::move(c));
    found_.clear();
    // Refers to the component, not to its slot, so it stays good if awake attaches more and
    // components_ grows.
    Component& added = *components_.back();
    if (scene_ && watched_) scene_->noteWatchedChange();
    if (scene_) scene_->registerComponent(added);
    return added;
}

Component* SceneObject::componentByType(const std::string& typeName) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && c->typeName() == typeName) return c.get();
    return nullptr;
}

std::string SceneObject::path() const {
    const Transform* p = transform_.parent();
    return p ? p->object().path() + "/" + name_ : name_;
}

}  // namespace sw
