#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "scene/component.h"
#include "scene/math.h"
#include "scene/scene_object.h"
#include "scene/sequence.h"

namespace sw {

class Engine;
struct Time;
class Log;

// A tree of objects not (yet) in a scene: a template, or a scene file being built.
// objects[0..] are in creation order; roots have no parent.
struct ObjectTree {
    std::vector<std::unique_ptr<SceneObject>> objects;
    SceneObject* root() const { return objects.empty() ? nullptr : objects.front().get(); }
};

// The loaded objects of the game, in creation order, with what runs on them: start calls,
// sequences, delayed calls and the end-of-frame destroy.
class Scene {
public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();

    Engine& engine() const { return engine_; }
    Time& time() const;
    Log& log() const;

    SceneObject& createObject(const std::string& name = "Object", SceneObject* parent = nullptr);
    // Moves a built tree into the scene and runs the created calls of its active components.
    SceneObject* adopt(ObjectTree tree);
    // Copies a template (from assets/templates or one kept by the scene) at a place.
    SceneObject* spawn(const std::string& templatePath, Vec3 position, float rotation = 0);
    SceneObject* spawn(const SceneObject& original, Vec3 position, float rotation = 0);

    // Takes effect at the end of the frame, with the object's children.
    void destroy(SceneObject& object);
    void destroy(Component& component);

    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    const std::vector<Component*>& components() const { return components_; }
    SceneObject* find(const std::string& path) const;
    SceneObject* findByName(const std::string& name) const;
    SceneObject* findWithTag(const std::string& tag) const;

    // The components of one kind (a class or an interface), in creation order, kept as
    // components come and go: a system walks its list each frame instead of casting every
    // component. An entry may be disabled, inactive or destroyed (until the frame's end):
    // callers check. The list is the scene's; walk it by index if the walk may add components.
    template <class T>
    struct Listed {
        Component* component;
        T* item;
    };
    template <class T>
    const std::vector<Listed<T>>& listOf() const;

    // First live, active-and-enabled component of the type, in creation order.
    template <class T>
    T* findFirst() const {
        for (const Listed<T>& e : listOf<T>())
            if (!e.component->destroyed_ && e.component->enabled() && e.component->object().activeInHierarchy())
                return e.item;
        return nullptr;
    }

    // Engine-side steps of the frame.
    void runPendingStarts();
    void runFixedUpdates();
    void runUpdates();
    void runSequencesAndInvokes();
    void destroyPending();
    // Destroys every object not marked to survive loads, now, with its sequences.
    void unloadAll();
    // The application gained or lost focus: every created, live component hears of it.
    void broadcastFocus(bool focused);

    // Component-side services.
    void startSequence(Component& owner, Sequence sequence);
    void invoke(Component& owner, const std::string& operation, double seconds);
    std::size_t sequenceCount() const;

    // Counts the changes code makes to what the scene's objects are and where they stand: a
    // transform written, a layer, an object's activity or a component's enabled flag. A system
    // that mirrors them (the physics) looks again only when the count has moved.
    std::uint64_t changeCount() const { return changes_; }
    void noteChange() { ++changes_; }
    // Counts every change to a watched object (SceneObject::watch), including what the change
    // count leaves out: children and components coming and going.
    std::uint64_t watchedChangeCount() const { return watchedChanges_; }
    void noteWatchedChange() { ++watchedChanges_; }

    // Called by SceneObject when an object's hierarchy activity changes.
    void activityChanged(SceneObject& object, bool nowActive);
    void registerComponent(Component& c);

private:
    struct Running {
        Component* owner;
        LifeTokenPtr ownerToken;
        Sequence::Handle handle;
        bool cancelled = false;
    };
    struct Delayed {
        Component* target;
        LifeTokenPtr token;
        std::string operation;
        double due;
        std::int64_t frame;
    };
    struct AnyList {
        virtual ~AnyList() = default;
        virtual void add(Component& c) = 0;
        virtual void dropDestroyed() = 0;
    };
    template <class T>
    struct List : AnyList {
        std::vector<Listed<T>> items;
        void add(Component& c) override {
            if (auto* t = dynamic_cast<T*>(&c)) items.push_back({&c, t});
        }
        void dropDestroyed() override {
            std::erase_if(items, [](const Listed<T>& e) { return Scene::gone(*e.component); });
        }
    };
    static bool gone(const Component& c) { return c.destroyed_; }
    void awakeComponent(Component& c);
    void destroyNow(SceneObject& object);
    bool resumeOnce(Running& r);
    void compact();

    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;
    // Those whose kind may have frame or step work, in creation order: a kind without it says
    // so the first time it is called and leaves its list.
    std::vector<Component*> frameCallers_, stepCallers_;
    std::vector<Component*> pendingStart_;
    std::vector<SceneObject*> toDestroy_;
    std::vector<Component*> componentsToDestroy_;
    std::vector<Running> sequences_;
    std::vector<Delayed> delayed_;
    bool needsCompact_ = false;
    std::uint64_t changes_ = 0;
    std::uint64_t watchedChanges_ = 0;
    mutable std::vector<std::pair<const std::type_info*, std::unique_ptr<AnyList>>> lists_;
};

template <class T>
const std::vector<Scene::Listed<T>>& Scene::listOf() const {
    const std::type_info* type = &typeid(T);
    for (const auto& [t, list] : lists_)
        if (t == type) return static_cast<List<T>&>(*list).items;
    auto list = std::make_unique<List<T>>();
    for (Component* c : components_) list->add(*c);
    auto& items = list->items;
    lists_.emplace_back(type, std::move(list));
    return items;
}

}  // namespace sw
