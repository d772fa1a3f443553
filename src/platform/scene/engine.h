#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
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

// Each service type is given a slot number the first time it is named, the same for every
// engine of the process: a lookup is an index, not a hash of the type's name. The numbers
// say nothing of what any engine holds.
std::size_t newServiceSlot();
template <class T>
std::size_t serviceSlot() {
    static const std::size_t slot = newServiceSlot();
    return slot;
}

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
        const std::size_t slot = serviceSlot<T>();
        if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
        services_[slot] = &service;
        if constexpr (std::is_base_of_v<System, T>) systems_.push_back(&service);
    }
    void addSystem(System& system) { systems_.push_back(&system); }
    template <class T>
    T* service() const {
        const std::size_t slot = serviceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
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
    std::vector<void*> services_;  // by service slot
    double accumulator_ = 0;
};

}  // namespace sw
