/*
 * Finds component types, their fields and their operations by name, calls operations with a
 * checked argument, and converts colours from JSON and to hex text. add() stores a TypeInfo and
 * indexes that same object by name and by type for the two find() overloads. call() goes from the
 * target's TypeInfo to the named operation, tests the argument with fits() and words a mismatch
 * with toString().
 */
#include "data/reflection.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "data/field_traits.h"

namespace sw {

const char* toString(ArgKind kind) {
    switch (kind) {
        case ArgKind::none: return "none";
        case ArgKind::integer: return "int";
        case ArgKind::real: return "float";
        case ArgKind::boolean: return "bool";
        case ArgKind::text: return "string";
    }
    return "none";
}

// Gives a pointer to the element inside fields, not a copy, and null for an unknown name.
const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(const std::string& n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

TypeInfo& TypeRegistry::add(TypeInfo info) {
    if (byName_.count(info.name)) {
        std::fprintf(stderr, "component type %s registered twice\n", info.name.c_str());
        std::abort();  // a programming error in the one registration list
    }
    // Each TypeInfo has its own allocation, so the indexed pointers and the returned reference
    // stay valid as types_ grows. info is moved from here, which is why the keys below come from
    // the stored object.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* t = types_.back().get();
    byName_[t->name] = t;
    byType_.emplace(t->type, t);
    return *t;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

namespace {
bool fits(ArgKind kind, const OpArg& arg) {
    switch (kind) {
        case ArgKind::none: return std::holds_alternative<std::monostate>(arg);
        case ArgKind::integer: return std::holds_alternative<int>(arg);
        // An int is accepted for a float because call() converts it; a float for an int is
        // refused, as its fraction would be lost.
        case ArgKind::real: return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
        case ArgKind::boolean: return std::holds_alternative<bool>(arg);
        case ArgKind::text: return std::holds_alternative<std::string>(arg);
    }
    return false;
}
}  // namespace

bool TypeRegistry::call(Component& target, const std::string& operation, const OpArg& arg, std::string* error) {
    const TypeInfo* type = target.typeInfo();
    // A target without a TypeInfo ends in the same error as an unknown operation, so type is not
    // null once op is found.
    const OperationInfo* op = type ? type->operation(operation) : nullptr;
    if (!op) {
        if (error) *error = "component " + target.typeName() + " has no operation " + operation;
        return false;
    }
    if (!fits(op->arg, arg)) {
        if (error) *error = "operation " + type->name + "." + operation + " takes " + toString(op->arg);
        return false;
    }
    // The operation gets a real argument as the float alternative even when an int was passed: 3
    // arrives as 3.0f.
    if (op->arg == ArgKind::real && std::holds_alternative<int>(arg))
        op->call(target, OpArg(static_cast<float>(std::get<int>(arg))));
    else
        op->call(target, arg);
    return true;
}

bool parseColor(const json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        unsigned v[4] = {0, 0, 0, 255};
        // With '#' at index 0, the digits of each pair sit at i + 1 and i + 2. "#ff8000" gives
        // 255, 8 * 16 + 0 = 128 and 0, and v[3] stays 255, so a colour without alpha is opaque.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            unsigned byte = 0;
            for (std::size_t k = 1; k <= 2; ++k) {
                const char ch = s[i + k];
                unsigned d;
                if (ch >= '0' && ch <= '9') d = unsigned(ch - '0');
                else if (ch >= 'a' && ch <= 'f') d = unsigned(ch - 'a' + 10);
                else if (ch >= 'A' && ch <= 'F') d = unsigned(ch - 'A' + 10);
                else return false;
                byte = byte * 16 + d;
            }
            v[i / 2] = byte;
        }
        out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            c[i] = j[i].get<float>();
            // One component outside 0 to 1 refuses the whole colour, so [255, 0, 0] fails. out is
            // written only after all of them pass.
            if (c[i] < 0 || c[i] > 1) return false;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

std::string colorToHex(const Color& c) {
    // Clamping keeps each component within two hex digits. 0.5 becomes 127.5, which rounds to 128
    // and prints as 80.
    auto byte = [](float f) { return static_cast<unsigned>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    // Exactly '#', eight digits and the terminating zero. Alpha is written even when opaque, a
    // form parseColor() also reads.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

}  // namespace sw
