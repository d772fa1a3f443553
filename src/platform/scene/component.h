#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "scene/ref.h"

namespace sw {

class SceneObject;
class Scene;
class Engine;
class Transform;
class Collider;
class Sequence;
struct Collision;
struct TypeInfo;

// Game logic lives in components. Every call below is optional; the engine makes them in
// the order of life described in the design: created → start → frame, physics step,
// contacts, pointer, focus → destroyed.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Makes a component of a kind. A kind without a trigger call of its own is known from the
    // start not to hear triggers, so that a crowd of them costs the trigger pass nothing.
    template <class C, class... Args>
    static std::unique_ptr<C> make(Args&&... args) {
        auto c = std::make_unique<C>(std::forward<Args>(args)...);
        Component* base = c.get();
        base->noTrigger_ = std::is_same_v<decltype(&C::onTriggerEnter), void (Component::*)(Collider&)>;
        return c;
    }

    virtual void awake() {}
    virtual void start() {}
    // The defaults note that they ran: a component of a kind without frame or step work of
    // its own is passed over from then on (its kind never changes).
    virtual void update() { noUpdate_ = true; }
    virtual void fixedUpdate() { noFixedUpdate_ = true; }
    virtual void onTriggerEnter(Collider&) { noTrigger_ = true; }
    virtual void onCollisionEnter(const Collision&) { noCollision_ = true; }
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
    virtual void onApplicationFocus(bool) {}
    virtual void onDestroy() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Enabled, not destroyed, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // False once the default onCollisionEnter has run: a contact it alone would hear need not be recorded.
    bool mayHearCollisions() const { return !noCollision_; }
    // The same for the default onTriggerEnter: a trigger overlap it alone would hear need not be followed.
    bool mayHearTriggers() const { return !noTrigger_; }

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    const TypeInfo* typeInfo() const { return type_; }
    std::string typeName() const;

    // Timed sequences owned by this component; they end with it.
    void startSequence(Sequence sequence);
    // Runs the named public operation once after some game seconds.
    void invoke(const std::string& operation, double seconds);

    const LifeTokenPtr& lifeToken() const { return token_; }

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    LifeTokenPtr token_ = std::make_shared<LifeToken>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false;
    bool noFixedUpdate_ = false;
    bool noCollision_ = false;
    bool noTrigger_ = false;
};

}  // namespace sw
