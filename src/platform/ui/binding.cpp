/*
 * Checks listeners wired in scene files and runs them when a widget's event fires.
 * bindingProblem() explains a mismatch of types in words, while invokeBindings() picks the
 * argument and makes the call. Both follow the same rule: a binding's own argument goes before the
 * event's value, so a change to one needs the same change in the other.
 */
#include "ui/binding.h"

#include "core/log.h"
#include "scene/scene.h"
#include "scene/scene_object.h"

namespace sw {

ArgKind kindOf(const OpArg& arg) {
    // The numbers are positions in OpArg's list of types; reordering that list means changing them
    // too.
    switch (arg.index()) {
        case 1: return ArgKind::integer;
        case 2: return ArgKind::real;
        case 3: return ArgKind::boolean;
        case 4: return ArgKind::text;
        default: return ArgKind::none;
    }
}

std::string bindingProblem(const TypeInfo* type, const std::string& typeName, const std::string& operation,
                           const OpArg& argument, ArgKind passed) {
    const OperationInfo* op = type ? type->operation(operation) : nullptr;
    if (!op) return "component " + typeName + " has no public operation '" + operation + "'";
    const ArgKind given = kindOf(argument);
    const std::string takes = "operation " + typeName + "." + operation + " takes " + toString(op->arg);
    if (given == ArgKind::none) {
        // An operation without a parameter fits any event, because invokeBindings() drops the
        // value. An integer may stand in for a real, but not the reverse.
        const bool fits = op->arg == ArgKind::none || op->arg == passed ||
                          (passed == ArgKind::integer && op->arg == ArgKind::real);
        if (fits) return "";
        return passed == ArgKind::none ? takes + ", but the binding gives no \"argument\""
                                       : takes + ", but this event passes " + toString(passed) + " (or give an \"argument\")";
    }
    // Here an operation that takes nothing is refused, as the given argument would have no use.
    const bool fits = op->arg == given || (op->arg == ArgKind::real && given == ArgKind::integer);
    return fits ? "" : takes + ", but the binding gives " + toString(given);
}

void invokeBindings(const std::vector<Binding>& list, const OpArg& passed, const Component& owner, const char* event) {
    for (const Binding& b : list) {
        Component* target = b.target.get();
        if (!target) continue;
        const OperationInfo* op = target->typeInfo() ? target->typeInfo()->operation(b.operation) : nullptr;
        // With a passed value of 0.5, a binding with its own argument 3 sends 3, an operation
        // without a parameter gets nothing, and others get 0.5. An unknown operation also gets the
        // passed value, and the call below reports the failure.
        const OpArg arg = kindOf(b.argument) != ArgKind::none ? b.argument
                          : op && op->arg == ArgKind::none    ? OpArg{}
                                                              : passed;
        std::string error;
        // A failed call is logged if the owner is in a scene, and the loop goes on to the next
        // binding.
        if (!TypeRegistry::call(*target, b.operation, arg, &error) && owner.object().scene())
            owner.scene().log().error(owner.object().path() + ": " + owner.typeName() + "." + event + ": " + error);
    }
}

}  // namespace sw
