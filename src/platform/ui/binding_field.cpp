/*
 * Converts bindings between JSON and memory. Reading has two stages: readBinding checks the keys
 * and stores the operation and argument at once, then hands the FieldReader a callback that
 * resolves the target and checks the operation against it. That callback refers to the Binding
 * itself, so the Binding must stay at its address until the callback has run.
 */
#include "ui/binding_field.h"

namespace sw {

bool readBindingArgument(const json& j, OpArg& out) {
    // The integer test comes before the general number test, which integers pass too: 2 is stored
    // as an int, 2.0 as a float. Other kinds, null included, leave out untouched.
    if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) out = j.get<int>();
    else if (j.is_number()) out = j.get<float>();
    else if (j.is_string()) out = j.get<std::string>();
    else return false;
    return true;
}

json writeBindingArgument(const OpArg& arg) {
    switch (kindOf(arg)) {
        case ArgKind::integer: return std::get<int>(arg);
        case ArgKind::real: return std::get<float>(arg);
        case ArgKind::boolean: return std::get<bool>(arg);
        case ArgKind::text: return std::get<std::string>(arg);
        case ArgKind::none: break;
    }
    // No argument becomes JSON null, which readBindingArgument refuses, so a caller has to leave
    // the key out instead.
    return nullptr;
}

void readBinding(const json& j, Binding& b, ArgKind passed, FieldReader& r) {
    if (!j.is_object()) return r.error("expected a binding {\"target\": \"#id/Type\", \"operation\": \"Name\"}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "operation" && it.key() != "argument")
            r.error("a binding has no key '" + it.key() + "' (target, operation, argument)");
    if (!j.contains("operation") || !j["operation"].is_string() || j["operation"].get<std::string>().empty())
        return r.error("a binding needs an \"operation\" name");
    b.operation = j["operation"].get<std::string>();
    if (j.contains("argument") && !readBindingArgument(j["argument"], b.argument))
        return r.error("the \"argument\" of a binding is an int, a float, a bool or a string");
    // A missing target and one that is not a string both become "", which the length check below
    // refuses. The shortest form that passes has four characters, as in "#1/T".
    const std::string target = j.value("target", json()).is_string() ? j["target"].get<std::string>() : "";
    if (target.size() < 4 || target[0] != '#' || target.find('/') == std::string::npos)
        return r.error("a binding names its \"target\" as \"#id/Type\"");
    // The callback returns the problem's text, or "" for success. The target is set only after the
    // check passes, so a faulty binding stays without one and invokeBindings skips it.
    r.reference(target, [&b, passed](SceneObject* object, const std::string& type) {
        Component* c = object->componentByType(type);
        if (!c) return "object '" + object->name() + "' has no component " + type;
        std::string problem = bindingProblem(c->typeInfo(), type, b.operation, b.argument, passed);
        if (problem.empty()) b.target.reset(c);
        return problem;
    });
}

}  // namespace sw
