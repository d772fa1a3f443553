#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace sw {

class Component;
class SceneObject;
class FieldReader;
class FieldWriter;

// Where each object and component of a copied tree went, so references inside it follow.
struct CopyMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

using OpArg = std::variant<std::monostate, int, float, bool, std::string>;
enum class ArgKind { none, integer, real, boolean, text };
const char* toString(ArgKind kind);

struct FieldInfo {
    std::string name;
    std::string kind;  // what a level designer writes: "float", "object reference", …
    bool settable = true;  // false: the component's own state, shown but never read from files
    // Reads a scene value; reports problems through the reader (no exceptions escape).
    std::function<void(Component&, const nlohmann::json&, FieldReader&)> read;
    std::function<void(const Component&, nlohmann::json&, const FieldWriter&)> write;
    std::function<void(const Component&, Component&, const CopyMap&)> copy;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::none;
    std::function<void(Component&, const OpArg&)> call;
};

// One declaration per component type: it feeds loading, copying, bindings, delayed calls,
// the dump and saving.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(const std::string& n) const;
    const OperationInfo* operation(const std::string& n) const;
};

class TypeRegistry {
public:
    TypeInfo& add(TypeInfo info);
    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

    // Calls a public operation by name; false (and nothing done) if it is unknown or the
    // argument does not fit.
    static bool call(Component& target, const std::string& operation, const OpArg& arg,
                     std::string* error = nullptr);

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace sw
