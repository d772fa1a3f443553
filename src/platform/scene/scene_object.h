#pragma once
#include <typeinfo>
#include <utility>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/component.h"
#include "scene/ref.h"
#include "scene/transform.h"

namespace sw {

class Scene;

class SceneObject {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    // A copy would be wrong: transform_ refers to this very object and components point back to
    // it.
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Adds a component; in a live scene its created call runs at once if the object is active.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = Component::make<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), nullptr);
        return ref;
    }
    Component& attach(std::unique_ptr<Component> c, const TypeInfo* type);

    // The first live component of the type. The answer is kept until a component comes or
    // goes, so that a frame asking every object for its widgets does not cast each time.
    template <class T>
    T* getComponent() const {
        const std::type_info* type = &typeid(T);
        // The void pointer was stored from a T* under this same type, so casting it straight back
        // to T* is valid.
        for (const auto& [t, found] : found_)
            if (t == type) return static_cast<T*>(found);
        T* result = nullptr;
        // Components marked destroyed are skipped here but not in the cached answers above, so
        // marking one must go with clearing found_.
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    result = t;
                    break;
                }
        // Misses are stored as null too, so asking again for an absent type costs no casts.
        found_.push_back({type, result});
        return result;
    }
    template <class T>
    T* getComponentInChildren() const;
    Component* componentByType(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Scene* scene() const { return scene_; }
    bool destroyPending() const { return destroyPending_; }
    bool destroyed() const { return gone_; }
    bool surviveLoads() const { return surviveLoads_; }
    void setSurviveLoads(bool s) { surviveLoads_ = s; }
    // Path of names from the root, joined by '/'.
    std::string path() const;
    // The template a data file placed this object from (its root only), and the keys the
    // placing file set on it: what the dump shows of where an object came from.
    const std::string& placedFrom() const { return placedFrom_; }
    void setPlacedFrom(std::string t) { placedFrom_ = std::move(t); }
    const std::vector<std::string>& overridden() const { return overridden_; }
    void setOverridden(std::vector<std::string> keys) { overridden_ = std::move(keys); }

    const LifeTokenPtr& lifeToken() const { return token_; }

    // Marks an object whose every change its scene counts in watchedChangeCount: its transform,
    // activity, children, components and their enabled flags. What lays such objects out (the
    // UI) keeps its layout while the count stands. A mark stays for the object's life.
    void watch() const { watched_ = true; }
    bool watched() const { return watched_; }

private:
    friend class Transform;
    friend class Scene;
    void parentChanged();
    void refreshActive(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool gone_ = false;
    bool surviveLoads_ = false;
    mutable bool watched_ = false;
    Scene* scene_ = nullptr;
    std::string placedFrom_;
    std::vector<std::string> overridden_;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    // Written by a const method, so even lookups on one object must not run on two threads at
    // once.
    mutable std::vector<std::pair<const std::type_info*, void*>> found_;  // getComponent's answers
    LifeTokenPtr token_ = std::make_shared<LifeToken>();
};

template <class T>
T* SceneObject::getComponentInChildren() const {
    // Depth first, this object before its children; inactive objects are searched too.
    if (auto* t = getComponent<T>()) return t;
    for (SceneObject* child : transform_.children())
        if (auto* t = child->getComponentInChildren<T>()) return t;
    return nullptr;
}

}  // namespace sw
