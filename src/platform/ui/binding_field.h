#pragma once
// How bindings are read from and written to scene files; for the widgets' .cpp files only
// (it brings in the whole JSON library).
#include "data/field_traits.h"
#include "ui/binding.h"

namespace sw {

bool readBindingArgument(const json& j, OpArg& out);
json writeBindingArgument(const OpArg& arg);
// Reads one binding's keys; the target is resolved and checked once every object exists.
void readBinding(const json& j, Binding& b, ArgKind passed, FieldReader& r);

template <ArgKind Passed>
struct FieldTraits<Bindings<Passed>> {
    static constexpr const char* kind = "list of bindings {\"target\": \"#id/Type\", \"operation\": \"Name\"}";
    static void read(const json& j, Bindings<Passed>& v, FieldReader& r) {
        v.list.clear();
        if (!j.is_array()) return r.error(std::string("expected a ") + kind);
        v.list.resize(j.size());  // sized first: the deferred checks point into it
        for (std::size_t i = 0; i < j.size(); ++i) readBinding(j[i], v.list[i], Passed, r);
    }
    static json write(const Bindings<Passed>& v, const FieldWriter& w) {
        json out = json::array();
        for (const Binding& b : v.list) {
            Component* t = b.target.get();
            json e = {{"target", w.reference(t ? &t->object() : nullptr, t)}, {"operation", b.operation}};
            if (kindOf(b.argument) != ArgKind::none) e["argument"] = writeBindingArgument(b.argument);
            out.push_back(std::move(e));
        }
        return out;
    }
    static void copy(const Bindings<Passed>& src, Bindings<Passed>& dst, const CopyMap& map) {
        dst.list = src.list;
        for (Binding& b : dst.list) {
            auto it = map.components.find(b.target.rawTarget());
            if (it != map.components.end()) b.target.reset(it->second);
        }
    }
};

}  // namespace sw
