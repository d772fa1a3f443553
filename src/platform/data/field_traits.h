/*
 * Connects C++ members of components to their JSON form. FieldTraits has one specialization per
 * value type, which checks and reads, writes and, where plain assignment is not enough, copies.
 * TypeBuilder wraps these in type-erased functions and appends them to a TypeInfo, so a component
 * can be handled without knowing its class. registerType starts the chain by adding the TypeInfo
 * to the registry. Readers report problems through FieldReader and return, while references are
 * bound later through a callback.
 */
#pragma once
// Included only by the files that declare component types: it brings in the whole JSON library.
#include <filesystem>
#include <charconv>
#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "data/json_limits.h"
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"
#include "scene/reflection.h"
#include "scene/scene_object.h"

namespace sw {

using nlohmann::json;

// What a field needs from the file loader: error reports, references resolved once every
// object exists, layer names and asset checks.
class AssetFiles;
class AnimControllerCache;

class FieldReader {
public:
    virtual ~FieldReader() = default;
    // Reporting does not stop the caller: the readers below return by themselves after calling it.
    virtual void error(const std::string& message) = 0;
    // Resolves "#id" (or "#id/Type") after every object exists; bind gets the object and the
    // type part, and returns an error text or "".
    virtual void reference(const std::string& text,
                           std::function<std::string(SceneObject*, const std::string& type)> bind) = 0;
    virtual int layerByName(const std::string& name) const = 0;  // -1 if unknown
    // "sound", "art" or "template"; returns an error text or "".
    virtual std::string checkAsset(const std::string& kind, const std::string& name) const = 0;
    // For a field that reads a file of its own (an animation controller); null if unknown.
    virtual const AssetFiles* files() const { return nullptr; }
    // Controllers already read for these files; null if each field reads its own.
    virtual AnimControllerCache* controllers() const { return nullptr; }
};

class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    // An object reference passes a null component, and an empty reference passes null for both.
    virtual json reference(const SceneObject* target, const Component* component) const = 0;
    virtual std::string layerName(int layer) const = 0;
};

// A float as the shortest decimal that reads back as it, so files and dumps show 0.7, not
// 0.699999988079071.
inline double tidy(float f) {
    // The digits are found at float precision and parsed again as a double: 0.7f prints as "0.7",
    // which then reads as the double nearest to 0.7.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return f;
    double d = f;
    std::from_chars(buf, end, d);
    return d;
}

// Declared without a body, so a member whose type has no specialization fails to compile. The
// second parameter is there for the enable_if conditions of the partial specializations.
template <class T, class = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static constexpr const char* kind = "bool";
    static void read(const json& j, bool& v, FieldReader& r) {
        if (!j.is_boolean()) return r.error("expected true or false");
        v = j.get<bool>();
    }
    static json write(const bool& v, const FieldWriter&) { return v; }
};

template <>
struct FieldTraits<int> {
    static constexpr const char* kind = "int";
    static void read(const json& j, int& v, FieldReader& r) {
        // The bounds are those of int, so the cast below relies on them. A number that is refused
        // gets the allowed range in its message; any other JSON type gets the shorter text.
        const auto n = wholeNumber(j, INT_MIN, INT_MAX);
        if (!n) return r.error(j.is_number() ? "expected a whole number " + rangeText(INT_MIN, INT_MAX)
                                             : std::string("expected a whole number"));
        v = static_cast<int>(*n);
    }
    static json write(const int& v, const FieldWriter&) { return v; }
};

// Covers float and double alike.
template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr const char* kind = "number";
    static void read(const json& j, F& v, FieldReader& r) {
        if (!j.is_number()) return r.error("expected a number");
        const auto d = boundedNumber(j);
        if (!d) return r.error("expected a number " + rangeText(-kMaxNumber, kMaxNumber));
        v = static_cast<F>(*d);
    }
    static json write(const F& v, const FieldWriter&) {
        // JSON numbers are stored as doubles, so a float goes through tidy to avoid showing its
        // widened digits; a double is written as it is.
        if constexpr (std::is_same_v<F, float>) return tidy(v);
        else return v;
    }
};

template <>
struct FieldTraits<std::string> {
    static constexpr const char* kind = "text";
    static void read(const json& j, std::string& v, FieldReader& r) {
        if (!j.is_string()) return r.error("expected a text");
        v = j.get<std::string>();
    }
    static json write(const std::string& v, const FieldWriter&) { return v; }
};

template <>
struct FieldTraits<Vec2> {
    static constexpr const char* kind = "[x, y]";
    static void read(const json& j, Vec2& v, FieldReader& r) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return r.error("expected [x, y]");
        // Both numbers are checked before the assignment, so a bad y does not leave a new x beside
        // the old y.
        const auto x = boundedNumber(j[0]), y = boundedNumber(j[1]);
        if (!x || !y) return r.error("expected [x, y] with numbers " + rangeText(-kMaxNumber, kMaxNumber));
        v = {static_cast<float>(*x), static_cast<float>(*y)};
    }
    static json write(const Vec2& v, const FieldWriter&) { return json::array({tidy(v.x), tidy(v.y)}); }
};

template <>
struct FieldTraits<Vec3> {
    static constexpr const char* kind = "[x, y, z]";
    static void read(const json& j, Vec3& v, FieldReader& r) {
        const bool ok = j.is_array() && (j.size() == 2 || j.size() == 3) &&
                        std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_number(); });
        if (!ok) return r.error("expected [x, y] or [x, y, z]");
        // A list of two leaves z at 0, not at the member's earlier value: [1, 2] gives 1, 2, 0.
        float xyz[3] = {0, 0, 0};
        for (std::size_t i = 0; i < j.size(); ++i) {
            const auto d = boundedNumber(j[i]);
            if (!d) return r.error("expected [x, y] or [x, y, z] with numbers " + rangeText(-kMaxNumber, kMaxNumber));
            xyz[i] = static_cast<float>(*d);
        }
        v = {xyz[0], xyz[1], xyz[2]};
    }
    static json write(const Vec3& v, const FieldWriter&) { return json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }
};

bool parseColor(const json& j, Color& out);
std::string colorToHex(const Color& c);

template <>
struct FieldTraits<Color> {
    static constexpr const char* kind = "colour";
    static void read(const json& j, Color& v, FieldReader& r) {
        if (!parseColor(j, v)) r.error("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 1");
    }
    static json write(const Color& v, const FieldWriter&) { return colorToHex(v); }
};

template <>
struct FieldTraits<LayerMask> {
    static constexpr const char* kind = "layer list";
    static void read(const json& j, LayerMask& v, FieldReader& r) {
        // The file's list replaces the default mask instead of adding to it, so an empty list
        // selects no layer.
        v.bits = 0;
        if (j.is_number()) {
            // A number is taken as the mask itself, one bit per layer: 5 selects layers 0 and 2.
            const auto bits = wholeNumber(j, 0, 0xffffffffLL);
            if (!bits) return r.error("expected a list of layer names");
            v.bits = static_cast<std::uint32_t>(*bits);
            return;
        }
        // A single name is wrapped into a list of one, so "a" and ["a"] take the same path.
        const json list = j.is_string() ? json::array({j}) : j;
        if (!list.is_array()) return r.error("expected a list of layer names");
        for (const json& e : list) {
            if (!e.is_string()) return r.error("expected a list of layer names");
            const int layer = r.layerByName(e.get<std::string>());
            if (layer < 0) return r.error("unknown layer '" + e.get<std::string>() + "'");
            // The layer must be below 32, the width of the mask, for the shift to be defined.
            // Layers 0 and 3 give 1 | 8 = 9, and a repeated name changes nothing.
            v.bits |= 1u << layer;
        }
    }
    static json write(const LayerMask& v, const FieldWriter& w) {
        json out = json::array();
        // Goes by bit number, so names come out in layer order whatever order the file had, and a
        // mask read as a number is written as names.
        for (int i = 0; i < 32; ++i)
            if (v.contains(i)) out.push_back(w.layerName(i));
        return out;
    }
};

// The shared reading half of the asset fields. Kind serves both as the field's kind and as the
// category handed to checkAsset.
template <class Asset, const char* Kind>
struct AssetTraits {
    static constexpr const char* kind = Kind;
    static void read(const json& j, Asset& v, FieldReader& r) {
        // Null clears the asset, matching what the write functions below give for an empty one.
        if (j.is_null()) { v = {}; return; }
        if (!j.is_string()) return r.error(std::string("expected the name of a ") + Kind);
        Asset a{j.get<std::string>()};
        // Checked before the assignment, so a name that is refused leaves the member as it was.
        if (auto problem = r.checkAsset(Kind, j.get<std::string>()); !problem.empty())
            return r.error(problem);
        v = a;
    }
};
// These are named arrays because a string literal cannot be a template argument.
inline constexpr char kSoundKind[] = "sound";
inline constexpr char kArtKind[] = "art";
inline constexpr char kTemplateKind[] = "template";

// Inherits kind and read. Only write differs between the asset types, since each keeps its name in
// a different member.
template <>
struct FieldTraits<AudioClip> : AssetTraits<AudioClip, kSoundKind> {
    static json write(const AudioClip& v, const FieldWriter&) { return v.empty() ? json() : json(v.name); }
};
template <>
struct FieldTraits<Sprite> : AssetTraits<Sprite, kArtKind> {
    static json write(const Sprite& v, const FieldWriter&) { return v.empty() ? json() : json(v.file); }
};
template <>
struct FieldTraits<Prefab> : AssetTraits<Prefab, kTemplateKind> {
    static json write(const Prefab& v, const FieldWriter&) { return v.empty() ? json() : json(v.path); }
};

template <>
struct FieldTraits<Ref<SceneObject>> {
    static constexpr const char* kind = "object reference";
    static void read(const json& j, Ref<SceneObject>& v, FieldReader& r) {
        // Cleared first, so the member stays empty if the value is null or malformed, or if the
        // reference is never bound.
        v.reset();
        if (j.is_null()) return;
        if (!j.is_string()) return r.error("expected a reference \"#id\"");
        // The callback keeps the address of v and may run long after read returns, so the
        // component, or the list holding v, must not move or be destroyed before references are
        // resolved.
        r.reference(j.get<std::string>(), [&v](SceneObject* target, const std::string&) {
            v.reset(target);
            return std::string();
        });
    }
    static json write(const Ref<SceneObject>& v, const FieldWriter& w) { return w.reference(v.get(), nullptr); }
    static void copy(const Ref<SceneObject>& src, Ref<SceneObject>& dst, const CopyMap& map) {
        // The map leads from originals to their copies. A reference to an object that was copied
        // too is turned to the copy; one that points outside the copied set keeps its target.
        auto it = map.objects.find(src.rawTarget());
        dst = it != map.objects.end() ? Ref<SceneObject>(it->second) : src;
    }
};

// Chosen for each T derived from Component, so that one specialization serves references to all
// component classes.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* kind = "component reference";
    static void read(const json& j, Ref<T>& v, FieldReader& r) {
        v.reset();
        if (j.is_null()) return;
        if (!j.is_string()) return r.error("expected a reference \"#id\" or \"#id/Type\"");
        r.reference(j.get<std::string>(), [&v](SceneObject* target, const std::string& type) {
            // "#id" takes the object's component of type T, while "#id/Type" looks one up by its
            // registered name.
            Component* c = type.empty() ? target->template getComponent<T>() : target->componentByType(type);
            // A type named in the file may exist on the object and still not be a T. The cast then
            // gives null, as it does when nothing was found, and both end in the same error.
            T* t = dynamic_cast<T*>(c);
            if (!t) return "object '" + target->name() + "' has no component " + (type.empty() ? "of the right type" : type);
            v.reset(t);
            return std::string();
        });
    }
    static json write(const Ref<T>& v, const FieldWriter& w) {
        T* t = v.get();
        return w.reference(t ? &t->object() : nullptr, t);
    }
    static void copy(const Ref<T>& src, Ref<T>& dst, const CopyMap& map) {
        auto it = map.components.find(src.rawTarget());
        // The static_cast is unchecked: it relies on the map pairing a component with a copy of
        // the same class.
        dst = it != map.components.end() ? Ref<T>(static_cast<T*>(it->second)) : src;
    }
};

// Works for element types that have FieldTraits themselves, including further lists.
template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr const char* kind = "list";
    static void read(const json& j, std::vector<E>& v, FieldReader& r) {
        if (!j.is_array()) return r.error("expected a list");
        // Clearing before the resize gives every element a fresh default. Without it, an element
        // that fails to read would keep a value from the old list.
        v.clear();
        v.resize(j.size());  // sized first: deferred references point into it
        // A bad element reports its error and the loop goes on, so one pass can report several.
        for (std::size_t i = 0; i < j.size(); ++i) FieldTraits<E>::read(j[i], v[i], r);
    }
    static json write(const std::vector<E>& v, const FieldWriter& w) {
        json out = json::array();
        for (const E& e : v) out.push_back(FieldTraits<E>::write(e, w));
        return out;
    }
    static void copy(const std::vector<E>& src, std::vector<E>& dst, const CopyMap& map) {
        dst.resize(src.size());
        // Copied one by one because assigning the whole vector would leave references inside it
        // pointing at the originals.
        for (std::size_t i = 0; i < src.size(); ++i) copyField(src[i], dst[i], map);
    }
    template <class X>
    static void copyField(const X& s, X& d, const CopyMap& map) {
        // The requires test picks the type's own copy function where it has one, as Ref and lists
        // do; other types are assigned.
        if constexpr (requires { FieldTraits<X>::copy(s, d, map); }) FieldTraits<X>::copy(s, d, map);
        else d = s;
    }
};

// Makes the same choice for a whole member, as copyField does for list elements.
template <class M>
void copyValue(const M& src, M& dst, const CopyMap& map) {
    if constexpr (requires { FieldTraits<M>::copy(src, dst, map); }) FieldTraits<M>::copy(src, dst, map);
    else dst = src;
}

// Describes component class C by appending to a TypeInfo it does not own, which must outlive the
// chain of calls. Each call returns the builder, so declarations can be strung together, and they
// are stored in the order they are made.
template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // B is deduced apart from C because a pointer to an inherited member has the base class in its
    // type, even when spelled with the derived class.
    template <class M, class B>
    TypeBuilder& field(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, C>);
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<M>::kind;
        // Only the member pointer is captured. The cast to C is unchecked, so these functions must
        // be called with components of the type they were registered for.
        f.read = [member](Component& c, const json& j, FieldReader& r) {
            FieldTraits<M>::read(j, static_cast<C&>(c).*member, r);
        };
        f.write = [member](const Component& c, json& out, const FieldWriter& w) {
            out = FieldTraits<M>::write(static_cast<const C&>(c).*member, w);
        };
        f.copy = [member](const Component& s, Component& d, const CopyMap& map) {
            copyValue(static_cast<const C&>(s).*member, static_cast<C&>(d).*member, map);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Bounds the number the field declared last takes from a file, where its meaning (a count,
    // a size) has narrower limits than any number.
    TypeBuilder& range(double min, double max) {
        // Needs a field declared before it, since back() on an empty list is undefined.
        FieldInfo& f = info_.fields.back();
        f.kind += " " + rangeText(min, max);
        // The earlier reader is captured before f.read is replaced, so the new one can check the
        // bounds and then pass the value on. With range(1, 10), 11 is refused here and 5 goes
        // through to the earlier reader.
        f.read = [read = f.read, min, max](Component& c, const json& j, FieldReader& r) {
            // Anything that is not a number skips this test and gets the type error of the wrapped
            // reader. Writing the condition as a negated "inside" also refuses NaN, for which both
            // comparisons are false.
            if (j.is_number() && !(j.get<double>() >= min && j.get<double>() <= max))
                return r.error("expected a number " + rangeText(min, max));
            read(c, j, r);
        };
        return *this;
    }

    // State the component keeps for itself: shown in the dump, refused in scene files, and
    // not copied into spawned copies (they start from their defaults).
    template <class M, class B>
    TypeBuilder& state(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, C>);
        FieldInfo f;
        f.name = std::move(name);
        f.kind = "state";
        f.settable = false;
        f.read = [](Component&, const json&, FieldReader& r) {
            r.error("is kept by the component itself and cannot be set in a file");
        };
        f.write = [member](const Component& c, json& out, const FieldWriter& w) {
            out = FieldTraits<M>::write(static_cast<const C&>(c).*member, w);
        };
        // A function that does nothing, not an unset one, because calling an empty std::function
        // throws.
        f.copy = [](const Component&, Component&, const CopyMap&) {};
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // An enumeration written by name in the files.
    template <class E, class B>
    TypeBuilder& enumField(std::string name, E B::*member, std::vector<std::pair<std::string, E>> names) {
        static_assert(std::is_base_of_v<B, C>);
        FieldInfo f;
        f.name = std::move(name);
        std::string choices;
        // Builds the quoted list used in both the kind and the error, for example "left", "right"
        // for two names.
        for (auto& [n, e] : names) choices += (choices.empty() ? "" : ", ") + ("\"" + n + "\"");
        f.kind = "one of " + choices;
        // The names are captured by value because the function outlives this call. Unknown names
        // and values that are not text both fall through to the one error at the end.
        f.read = [member, names, choices](Component& c, const json& j, FieldReader& r) {
            if (j.is_string())
                for (auto& [n, e] : names)
                    if (n == j.get<std::string>()) { static_cast<C&>(c).*member = e; return; }
            r.error("expected one of " + choices);
        };
        f.write = [member, names](const Component& c, json& out, const FieldWriter&) {
            // The first match wins: if two names share a value, both can be read but the earlier
            // one is written. A value with no name becomes null.
            for (auto& [n, e] : names)
                if (static_cast<const C&>(c).*member == e) { out = n; return; }
            out = nullptr;
        };
        f.copy = [member](const Component& s, Component& d, const CopyMap&) {
            static_cast<C&>(d).*member = static_cast<const C&>(s).*member;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The overloads of op choose the ArgKind from the method's parameter type, so the recorded
    // kind and the call cannot disagree.
    template <class B>
    TypeBuilder& op(std::string name, void (B::*fn)()) {
        return addOp(std::move(name), ArgKind::none, [fn](Component& c, const OpArg&) { (static_cast<C&>(c).*fn)(); });
    }
    template <class B>
    TypeBuilder& op(std::string name, void (B::*fn)(int)) {
        // The caller must pass an argument of the recorded kind; std::get throws
        // std::bad_variant_access for another one. The same holds for the overloads below.
        return addOp(std::move(name), ArgKind::integer,
                     [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(std::get<int>(a)); });
    }
    template <class B>
    TypeBuilder& op(std::string name, void (B::*fn)(float)) {
        return addOp(std::move(name), ArgKind::real,
                     [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(std::get<float>(a)); });
    }
    template <class B>
    TypeBuilder& op(std::string name, void (B::*fn)(bool)) {
        return addOp(std::move(name), ArgKind::boolean,
                     [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(std::get<bool>(a)); });
    }
    template <class B>
    TypeBuilder& op(std::string name, void (B::*fn)(const std::string&)) {
        return addOp(std::move(name), ArgKind::text,
                     [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(std::get<std::string>(a)); });
    }

private:
    // All op overloads end here, with the method already wrapped so that it takes a plain
    // Component.
    TypeBuilder& addOp(std::string name, ArgKind kind, std::function<void(Component&, const OpArg&)> call) {
        info_.operations.push_back({std::move(name), kind, std::move(call)});
        return *this;
    }
    TypeInfo& info_;
};

template <class C>
TypeBuilder<C> registerType(TypeRegistry& registry, std::string name) {
    TypeInfo info;
    info.name = std::move(name);
    // Records the C++ type beside the name, so the entry carries both identities.
    info.type = typeid(C);
    info.create = [] { return std::unique_ptr<Component>(Component::make<C>()); };
    // The builder is bound to the entry that add returns, not to the local info, which has been
    // moved from and ends with this function. Fields declared afterwards therefore go into that
    // entry, which has to stay in place while the chain runs.
    return TypeBuilder<C>(registry.add(std::move(info)));
}

}  // namespace sw
