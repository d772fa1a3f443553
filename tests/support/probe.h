/*
 * Records engine callbacks and some method calls as text lines in one journal shared by every
 * Probe, so a test can check their order across objects. The label tells the objects apart.
 */
#pragma once
#include <string>
#include <vector>

#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"
#include "scene/reflection.h"
#include "scene/scene_object.h"
#include "scene/sequence.h"

namespace test {

// A component that writes what happens to it into a journal, with a field of every kind.
class Probe : public sw::Component {
public:
    enum class Mode { walk, run };

    std::string label;
    float speed = 0;
    int count = 0;
    bool flag = false;
    sw::Vec3 where{};
    sw::Color tint{};
    sw::LayerMask mask{};
    sw::AudioClip clip;
    sw::Prefab effect;
    Mode mode = Mode::walk;
    sw::Ref<sw::SceneObject> other;
    sw::Ref<Probe> peer;
    std::vector<sw::Ref<sw::SceneObject>> targets;

    // Being static, it outlives each Probe, so "destroy" lines remain readable; it must be cleared
    // between tests.
    static std::vector<std::string>& journal();
    // With label "a", awake() writes "awake:a".
    void note(const std::string& what) { journal().push_back(what + ":" + label); }

    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void onDestroy() override { note("destroy"); }

    void Ping() { note("Ping"); }
    // Add, Scale and Set change a field and leave the journal alone.
    void Add(int n) { count += n; }
    void Scale(float f) { speed *= f; }
    void Set(bool b) { flag = b; }
    void Say(const std::string& s) { note("Say " + s); }
};

void registerProbe(sw::TypeRegistry& types);

}  // namespace test
