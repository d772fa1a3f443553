#pragma once
#include <cstdint>
#include <vector>

#include "scene/math.h"

namespace sw {

class SceneObject;

// 2D affine placement with z carried along: position, rotation about z (degrees), scale.
// World values are derived from the parent chain on demand.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; touch(); }
    void setLocalRotation(float degrees) { localRotation_ = degrees; touch(); }
    void setLocalScale(Vec3 s) { localScale_ = s; touch(); }

    Vec3 position() const;          // world
    float rotation() const;         // world, degrees
    Vec3 lossyScale() const;        // world scale, product of the chain
    void setPosition(Vec3 world);
    void setRotation(float worldDegrees);

    // Moves along the object's own axes: its world rotation applies, its scale does not.
    void translate(Vec3 delta);

    Vec3 transformPoint(Vec3 local) const;       // local → world
    Vec3 inverseTransformPoint(Vec3 world) const;  // world → local
    Vec2 right() const;
    Vec2 up() const;

    Transform* parent() const;
    // Keeps the world placement when asked (as re-parenting in an editor would).
    void setParent(Transform* parent, bool keepWorld = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject& object() const { return owner_; }

    // Changes whenever this transform or an ancestor's is written by code.
    std::uint64_t version() const;

private:
    friend class SceneObject;
    friend class Scene;
    void touch();  // also tells the scene that something changed

    SceneObject& owner_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    std::uint64_t version_ = 0;
};

}  // namespace sw
