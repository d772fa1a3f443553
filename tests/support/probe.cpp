/*
 * Makes Probe known to the type registry, so scene text can set its fields and calls can reach its
 * methods by name. The strings are what scene files use and must stay in step with them.
 */
#include "support/probe.h"

#include "data/field_traits.h"

namespace test {

std::vector<std::string>& Probe::journal() {
    // One journal serves all probes and outlives them, so it can still be read after their destroy
    // entries. It has to be cleared between tests.
    static std::vector<std::string> j;
    return j;
}

void registerProbe(sw::TypeRegistry& types) {
    sw::registerType<Probe>(types, "Probe")
        .field("label", &Probe::label)
        .field("speed", &Probe::speed)
        .field("count", &Probe::count)
        .field("flag", &Probe::flag)
        .field("where", &Probe::where)
        .field("tint", &Probe::tint)
        .field("mask", &Probe::mask)
        .field("clip", &Probe::clip)
        .field("effect", &Probe::effect)
        .enumField("mode", &Probe::mode, {{"walk", Probe::Mode::walk}, {"run", Probe::Mode::run}})
        .field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .field("targets", &Probe::targets)
        .op("Ping", &Probe::Ping)
        .op("Add", &Probe::Add)
        .op("Scale", &Probe::Scale)
        .op("Set", &Probe::Set)
        .op("Say", &Probe::Say);
}

}  // namespace test
