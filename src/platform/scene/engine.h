#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "scene/scene.h"
#include "scene/scene_manager.h"
#include "scene/system.h"
#include "scene/time.h"

namespace sw {

class Log;
class Random;
class TypeRegistry;
class TemplateStore;

// Owns the scene and the clock and runs the frame. Services are built by main (or a test)
// in a visible order and handed over; components reach them through their scene.
class Engine {
public:
    Engine(Log& log, Random& random, TypeRegistry& types, TemplateStore& templates);
    ~Engine();

    Log& log() const { return log_; }
    Random& random() const { return random_; }
    TypeRegistry& types() const { return types_; }
    TemplateStore& templates() const { return templates_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scene& scene() { return *scene_; }
    SceneManager& scenes() { return scenes_; }

    // Services by type; systems take part in the frame as well.
    template <class T>
    void provide(T& service) {
        services_[typeid(T)] = &service;
        if constexpr (std::is_base_of_v<System, T>) systems_.push_back(&service);
    }
    void addSystem(System& system) { systems_.push_back(&system); }
    template <class T>
    T* service() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // One frame of the given real elapsed seconds, in the order of the design.
    void frame(double realElapsed);

    // For the scene manager: every system hears of a load.
    void notifyBeforeUnload();
    void notifyAfterLoad();

private:
    Log& log_;
    Random& random_;
    TypeRegistry& types_;
    TemplateStore& templates_;
    Time time_;
    std::unique_ptr<Scene> scene_;
    SceneManager scenes_;
    std::vector<System*> systems_;
    std::unordered_map<std::type_index, void*> services_;
    double accumulator_ = 0;
};

}  // namespace sw
