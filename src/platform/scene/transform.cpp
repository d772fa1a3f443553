/*
 * Computes world placement by walking the parent chain, and turns world values back into local
 * ones when they are written. Nothing derived is cached: the local fields are the only stored
 * placement. Writes end in touch(), which raises the version and notifies the scene. Re-parenting
 * also keeps both sides of the link in step, the child's parent pointer and the parent's child
 * list.
 */
#include "scene/transform.h"

#include <algorithm>

#include "scene/scene.h"
#include "scene/scene_object.h"

namespace sw {

namespace {
// Maps local → parent space: translate · rotate · scale.
Vec3 applyLocal(const Transform& t, Vec3 p) {
    // With position (10, 0), rotation 180 and scale 2, the point (1, 0) scales to (2, 0), turns to
    // (-2, 0) and lands on (8, 0).
    const Vec3 s = t.localScale();
    const Vec2 r = rotate({p.x * s.x, p.y * s.y}, t.localRotation());
    const Vec3 o = t.localPosition();
    return {r.x + o.x, r.y + o.y, p.z * s.z + o.z};
}
// Undoes applyLocal in reverse order: (8, 0) from that example becomes (-2, 0), then (2, 0), then
// (1, 0). An axis with scale 0 has no inverse and gives 0 instead of a division by zero.
Vec3 invertLocal(const Transform& t, Vec3 p) {
    const Vec3 o = t.localPosition();
    const Vec2 r = rotate({p.x - o.x, p.y - o.y}, -t.localRotation());
    const Vec3 s = t.localScale();
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(r.x, s.x), div(r.y, s.y), div(p.z - o.z, s.z)};
}
}  // namespace

Transform* Transform::parent() const { return parent_ ? &parent_->transform() : nullptr; }

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = applyLocal(*this, local);
    for (const Transform* t = parent(); t; t = t->parent()) p = applyLocal(*t, p);
    return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // The recursion reaches the root first, so the outermost transform is undone first and this
    // one last.
    if (const Transform* p = parent()) world = p->inverseTransformPoint(world);
    return invertLocal(*this, world);
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    // The local position is already in parent space, so the object's own rotation and scale must
    // not be applied to it.
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

// A plain sum that is not wrapped: 270 under a parent at 180 gives 450.
float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* t = parent(); t; t = t->parent()) r += t->localRotation_;
    return r;
}

// Multiplies axis by axis and ignores the rotations between levels, so it is exact only where
// those do not mix unevenly scaled axes.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent(); t; t = t->parent())
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(float worldDegrees) {
    const Transform* p = parent();
    setLocalRotation(p ? worldDegrees - p->rotation() : worldDegrees);
}

void Transform::translate(Vec3 delta) {
    const Vec2 d = rotate({delta.x, delta.y}, rotation());
    const Vec3 w = position();
    // Going through setPosition undoes the parent's scale: under an unrotated parent of scale 2, a
    // delta of 1 changes the local position by 0.5.
    setPosition({w.x + d.x, w.y + d.y, w.z + delta.z});
}

Vec2 Transform::right() const { return rotate({1, 0}, rotation()); }
Vec2 Transform::up() const { return rotate({0, 1}, rotation()); }

// The new parent must not be this transform or one of its descendants, because the walks up the
// chain end only at a null parent. The world values are read first, while the old chain is still
// in place.
void Transform::setParent(Transform* newParent, bool keepWorld) {
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    // The child lists of both parents change, which touch() would not count, since it looks only
    // at this object's own mark.
    if (owner_.scene_ && ((parent_ && parent_->watched_) || (newParent && newParent->object().watched_)))
        owner_.scene_->noteWatchedChange();
    if (parent_) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
    }
    parent_ = newParent ? &newParent->object() : nullptr;
    // The object goes to the end of the list, even when it is given the parent it already had.
    if (parent_) parent_->transform().children_.push_back(&owner_);
    if (keepWorld) {
        localScale_ = worldScale;
        if (const Transform* p = parent()) {
            const Vec3 ps = p->lossyScale();
            auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
            localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        }
        setRotation(worldRot);
        setPosition(worldPos);
    }
    // Without keepWorld no setter has run, yet the world placement may have changed, so the
    // version must still rise.
    touch();
    owner_.parentChanged();
}

void Transform::touch() {
    ++version_;
    if (Scene* scene = owner_.scene_) {
        scene->noteChange();
        if (owner_.watched_) scene->noteWatchedChange();
    }
}

// Counters only grow, so under an unchanged chain a write to any link raises the sum: 3 here and 5
// in the parent give 8, and a write to the parent gives 9.
std::uint64_t Transform::version() const {
    std::uint64_t v = version_;
    for (const Transform* t = parent(); t; t = t->parent()) v += t->version_;
    return v;
}

}  // namespace sw
