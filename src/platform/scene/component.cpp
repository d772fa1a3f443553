/*
 * Passes a component's requests on to the scene, reached through the object that holds it.
 */
#include "scene/component.h"

#include <typeinfo>

#include "scene/engine.h"
#include "scene/reflection.h"
#include "scene/scene.h"
#include "scene/scene_object.h"

namespace sw {

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool e) {
    // The scene is told only of a real change, and only once the component's object is in a scene.
    if (e != enabled_ && object_ && object_->scene()) {
        object_->scene()->noteChange();
        if (object_->watched()) object_->scene()->noteWatchedChange();
    }
    enabled_ = e;
}

// This and the calls below that go through the object need it set; it is null after construction.
Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return *object_->scene(); }
Engine& Component::engine() const { return object_->scene()->engine(); }

std::string Component::typeName() const { return type_ ? type_->name : typeid(*this).name(); }

void Component::startSequence(Sequence sequence) { scene().startSequence(*this, std::move(sequence)); }

void Component::invoke(const std::string& operation, double seconds) { scene().invoke(*this, operation, seconds); }

}  // namespace sw
