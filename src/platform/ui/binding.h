#pragma once
#include <string>
#include <vector>

#include "scene/component.h"
#include "scene/ref.h"
#include "scene/reflection.h"

namespace sw {

// A listener wired in a scene file: a component's public operation by name, with an
// optional fixed argument. Its target may be destroyed later; it is skipped then.
struct Binding {
    Ref<Component> target;
    std::string operation;
    OpArg argument;  // monostate: none given
};

// The bindings of one widget event. `Passed` is the kind of value the event hands to a
// binding that gives no argument of its own (none for a click).
template <ArgKind Passed>
struct Bindings {
    std::vector<Binding> list;
};
using ClickBindings = Bindings<ArgKind::none>;
using FloatBindings = Bindings<ArgKind::real>;
using IntBindings = Bindings<ArgKind::integer>;

ArgKind kindOf(const OpArg& arg);

// Why a binding to `operation` of a component type cannot work, or "" if it can.
std::string bindingProblem(const TypeInfo* type, const std::string& typeName, const std::string& operation,
                           const OpArg& argument, ArgKind passed);

// Runs every live binding in order; `owner` and `event` name the source in logged problems.
void invokeBindings(const std::vector<Binding>& list, const OpArg& passed, const Component& owner,
                    const char* event);

}  // namespace sw
