/*
 * Keeps the component types known to the program and runs their operations by name.
 * TypeRegistry::add fills two indexes, by name and by C++ type, over one owned list, and the
 * finders read them. A call goes from the component's own TypeInfo to the named operation, checks
 * the kind of the argument and then runs the stored function. An unknown name gives null or false,
 * but registering one name twice ends the process.
 */
#include "scene/reflection.h"

#include <cstdio>
#include <cstdlib>

#include "scene/component.h"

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

// The result points into the fields vector, so it holds only while no field is added.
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
    // Each TypeInfo has its own allocation, so the pointers in both maps and the returned
    // reference stay good when types_ grows.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* t = types_.back().get();
    byName_[t->name] = t;
    // emplace keeps the first entry: a C++ type registered under two names is found by both names,
    // but by type only as the first.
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
        // A whole number passes for a real, but a float is refused where an integer is wanted.
        case ArgKind::real: return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
        case ArgKind::boolean: return std::holds_alternative<bool>(arg);
        case ArgKind::text: return std::holds_alternative<std::string>(arg);
    }
    return false;
}
}  // namespace

bool TypeRegistry::call(Component& target, const std::string& operation, const OpArg& arg, std::string* error) {
    const TypeInfo* type = target.typeInfo();
    const OperationInfo* op = type ? type->operation(operation) : nullptr;
    if (!op) {
        if (error) *error = "component " + target.typeName() + " has no operation " + operation;
        return false;
    }
    if (!fits(op->arg, arg)) {
        // type is not null here, since op was found through it.
        if (error) *error = "operation " + type->name + "." + operation + " takes " + toString(op->arg);
        return false;
    }
    // The operation sees a float even when given an int: 2 arrives as 2.0f.
    if (op->arg == ArgKind::real && std::holds_alternative<int>(arg))
        op->call(target, OpArg(static_cast<float>(std::get<int>(arg))));
    else
        op->call(target, arg);
    return true;
}

}  // namespace sw
