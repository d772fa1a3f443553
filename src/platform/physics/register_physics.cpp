/*
 * Tells the type registry how the physics components are created, read from JSON, written back and
 * copied. For each type a TypeInfo is started with its name and factory, fields are added to it,
 * and the finished info is moved into the registry. checkField and boundRead then wrap the read
 * function of a field already in the list, found by name, so they must run after that field is
 * added. Bad values are reported through the FieldReader handed to the read.
 */
#include "physics/register_physics.h"

#include "data/field_traits.h"
#include "physics/collider.h"
#include "physics/hinge_joint.h"
#include "physics/rigid_body.h"
#include "physics/shape_check.h"

namespace sw {

// Written {"friction": 0.4, "bounciness": 0.8}, or null for the default surface. Copies of a
// template share their material with it, as colliders share one in code.
template <>
struct FieldTraits<std::shared_ptr<PhysicsMaterial>> {
    static constexpr const char* kind = "material {\"friction\": f, \"bounciness\": b} or null";
    // Starts from a default material, so a missing key keeps its default: {"bounciness": 0.8}
    // gives friction 0.4. The target is replaced only after every key has passed; on an error it
    // keeps the material it had.
    static void read(const json& j, std::shared_ptr<PhysicsMaterial>& v, FieldReader& r) {
        if (j.is_null()) return v.reset();
        if (!j.is_object()) return r.error("expected {\"friction\": f, \"bounciness\": b} or null");
        PhysicsMaterial m;
        for (auto it = j.begin(); it != j.end(); ++it) {
            float* target = it.key() == "friction" ? &m.friction : it.key() == "bounciness" ? &m.bounciness : nullptr;
            if (!target) return r.error("a material has no '" + it.key() + "' (only friction and bounciness)");
            const float most = target == &m.friction ? kMaxFriction : 1.0f;
            // The range test is negated so that a NaN fails it too. It compares the double before
            // narrowing: a bounciness of 1.00000001 is refused, though as a float it would round
            // to 1.
            if (!it->is_number() || !(it->get<double>() >= 0 && it->get<double>() <= most))
                return r.error(it.key() + ": expected a number " + rangeText(0, most));
            *target = it->get<float>();
        }
        // Each read makes a new object, so two colliders with equal values in the data do not
        // share a material.
        v = std::make_shared<PhysicsMaterial>(m);
    }
    static json write(const std::shared_ptr<PhysicsMaterial>& v, const FieldWriter&) {
        return v ? json{{"friction", v->friction}, {"bounciness", v->bounciness}} : json();
    }
};

namespace {

// Counts what a field's own read reported, so a value check only speaks of well-formed values.
class CountingReader : public FieldReader {
public:
    explicit CountingReader(FieldReader& inner) : inner_(inner) {}
    // Counts and still passes the message on, so the inner reader reports it as usual.
    void error(const std::string& message) override {
        ++errors;
        inner_.error(message);
    }
    void reference(const std::string& text, std::function<std::string(SceneObject*, const std::string&)> bind) override {
        inner_.reference(text, std::move(bind));
    }
    int layerByName(const std::string& name) const override { return inner_.layerByName(name); }
    std::string checkAsset(const std::string& kind, const std::string& name) const override {
        return inner_.checkAsset(kind, name);
    }
    int errors = 0;

private:
    // Held by reference: the wrapper lives only for the one read call that checkField makes.
    FieldReader& inner_;
};

template <class C>
TypeInfo typeNamed(std::string name) {
    // Fills in what the component types have in common; the field list starts empty.
    TypeInfo t;
    t.name = std::move(name);
    t.type = typeid(C);
    t.create = [] { return std::unique_ptr<Component>(Component::make<C>()); };
    return t;
}

// A value Box2D cannot take is a load error on the field that holds it.
template <class C>
void checkField(TypeInfo& type, const std::string& field, std::string (*check)(const C&)) {
    for (FieldInfo& f : type.fields) {
        if (f.name != field) continue;
        // The old read function is captured before f.read is replaced, so wrappers nest and a
        // field can be wrapped more than once. The check runs after the value is stored in the
        // component, and a failed check reports the error without undoing the store.
        f.read = [read = f.read, check](Component& c, const json& j, FieldReader& r) {
            CountingReader counted(r);
            read(c, j, counted);
            // A value the read already refused gets no second message from the check.
            if (counted.errors == 0)
                if (const std::string problem = check(static_cast<const C&>(c)); !problem.empty()) r.error(problem);
        };
    }
}

// A field read and written through the component's own accessors (live values in the dump).
template <class C, class T>
void addProperty(TypeInfo& type, std::string name, T (C::*get)() const, void (C::*set)(T)) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldTraits<T>::kind;
    f.read = [get, set](Component& c, const json& j, FieldReader& r) {
        // Starts from the component's current value, so whatever the read leaves untouched goes
        // back through the setter.
        T v = (static_cast<C&>(c).*get)();
        FieldTraits<T>::read(j, v, r);
        (static_cast<C&>(c).*set)(v);
    };
    f.write = [get](const Component& c, json& out, const FieldWriter& w) {
        out = FieldTraits<T>::write((static_cast<const C&>(c).*get)(), w);
    };
    // Copying goes through the accessors too: a source with a live body hands over the velocity
    // Box2D holds now, not the one stored before the body existed.
    f.copy = [get, set](const Component& s, Component& d, const CopyMap&) {
        (static_cast<C&>(d).*set)((static_cast<const C&>(s).*get)());
    };
    type.fields.push_back(std::move(f));
}

// Each number of the value (or the value itself) within [-limit, limit], before it is read.
void boundRead(TypeInfo& type, const std::string& field, float limit) {
    for (FieldInfo& f : type.fields) {
        if (f.name != field) continue;
        f.read = [read = f.read, limit](Component& c, const json& j, FieldReader& r) {
            // A single number is put in a one-element array so that one loop serves both forms.
            // Elements that are not numbers are passed over here and left to the field's own read.
            const json list = j.is_array() ? j : json::array({j});
            // For velocity, [1200, 0] breaks the limit of 1000, so the error is reported and the
            // component keeps its old value. The negated comparison refuses a NaN as well.
            for (const json& e : list)
                if (e.is_number() && !(std::abs(e.get<double>()) <= limit))
                    return r.error("expected numbers " + rangeText(-limit, limit));
            read(c, j, r);
        };
    }
}

}  // namespace

// The component classes keep these fields private; RigidBody names this function a friend so that
// it can take the member pointers.
void registerPhysicsTypes(TypeRegistry& types) {
    {
        TypeInfo t = typeNamed<RigidBody>("RigidBody");
        TypeBuilder<RigidBody>(t)
            .enumField("bodyType", &RigidBody::bodyType_,
                       {{"dynamic", BodyType::Dynamic}, {"kinematic", BodyType::Kinematic}, {"static", BodyType::Static}})
            .field("mass", &RigidBody::mass_)
            .field("gravityScale", &RigidBody::gravityScale_)
            .field("fixedRotation", &RigidBody::fixedRotation_);
        // A NaN mass fails both comparisons and is reported as well.
        checkField<RigidBody>(t, "mass", [](const RigidBody& b) {
            return b.mass_ >= kMinMass && b.mass_ <= kMaxMass
                       ? std::string()
                       : "the mass must be above 0, " + rangeText(kMinMass, kMaxMass);
        });
        checkField<RigidBody>(t, "gravityScale", [](const RigidBody& b) {
            return std::abs(b.gravityScale_) <= kMaxGravityScale
                       ? std::string()
                       : "expected a number " + rangeText(-kMaxGravityScale, kMaxGravityScale);
        });
        // Checked on the value as read: the setters would hold it silently at the bound.
        addProperty<RigidBody, Vec2>(t, "velocity", &RigidBody::velocity, &RigidBody::setVelocity);
        // Degrees per second on both sides; the accessors convert to and from Box2D's radians.
        addProperty<RigidBody, float>(t, "angularVelocity", &RigidBody::angularVelocity, &RigidBody::setAngularVelocity);
        boundRead(t, "velocity", kMaxSpeed);
        boundRead(t, "angularVelocity", kMaxAngularSpeed);
        types.add(std::move(t));
    }

    // The base fields come first in every collider type.
    const auto colliderFields = [](auto builder) {
        // The builder is returned so that each collider type can chain its own shape field after
        // the shared ones.
        builder.field("isTrigger", &Collider::isTrigger_).field("offset", &Collider::offset_).field("material", &Collider::material_);
        return builder;
    };
    {
        TypeInfo t = typeNamed<BoxCollider>("BoxCollider");
        colliderFields(TypeBuilder<BoxCollider>(t)).field("size", &BoxCollider::size_);
        // This sees the size before any scale; makeShapes checks again once the object's scale is
        // applied.
        checkField<BoxCollider>(t, "size", [](const BoxCollider& c) { return checkBoxSize(c.size_); });
        types.add(std::move(t));
    }
    {
        TypeInfo t = typeNamed<CircleCollider>("CircleCollider");
        colliderFields(TypeBuilder<CircleCollider>(t)).field("radius", &CircleCollider::radius_);
        checkField<CircleCollider>(t, "radius", [](const CircleCollider& c) { return checkRadius(c.radius_); });
        types.add(std::move(t));
    }
    {
        TypeInfo t = typeNamed<PolygonCollider>("PolygonCollider");
        colliderFields(TypeBuilder<PolygonCollider>(t)).field("points", &PolygonCollider::points_);
        checkField<PolygonCollider>(t, "points", [](const PolygonCollider& c) { return checkPolygon(c.points_); });
        types.add(std::move(t));
    }
    {
        TypeInfo t = typeNamed<EdgeCollider>("EdgeCollider");
        colliderFields(TypeBuilder<EdgeCollider>(t)).field("points", &EdgeCollider::points_);
        checkField<EdgeCollider>(t, "points", [](const EdgeCollider& c) { return checkEdgePoints(c.points_); });
        types.add(std::move(t));
    }

    {
        TypeInfo t = typeNamed<HingeJoint>("HingeJoint");
        TypeBuilder<HingeJoint>(t)
            .field("connectedBody", &HingeJoint::connectedBody_)
            .field("anchor", &HingeJoint::anchor_)
            .field("connectedAnchor", &HingeJoint::connectedAnchor_)
            .field("autoConnectedAnchor", &HingeJoint::autoConnectedAnchor_)
            .field("useLimits", &HingeJoint::useLimits_)
            .field("lowerAngle", &HingeJoint::lowerAngle_)
            .field("upperAngle", &HingeJoint::upperAngle_)
            .field("useMotor", &HingeJoint::useMotor_)
            .field("motorSpeed", &HingeJoint::motorSpeed_)
            .range(-kMaxAngularSpeed, kMaxAngularSpeed)
            .field("maxMotorTorque", &HingeJoint::maxMotorTorque_);
        // The keys of an object are read in name order, so lowerAngle is known here.
        checkField<HingeJoint>(t, "upperAngle", [](const HingeJoint& j) {
            return j.upperAngle_ >= j.lowerAngle_ ? std::string() : std::string("upperAngle is below lowerAngle");
        });
        checkField<HingeJoint>(t, "maxMotorTorque", [](const HingeJoint& j) {
            return j.maxMotorTorque_ >= 0 ? std::string() : std::string("the torque must be 0 or more");
        });
        types.add(std::move(t));
    }
}

}  // namespace sw
