#pragma once
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "data/dump_source.h"

namespace sw {

class Engine;
class PrefsStore;
class Application;

// The whole state as one JSON object: scene, clock, objects with their fields, log, and what
// the services recorded. References in fields are written as object paths.
nlohmann::json dumpState(const Engine& engine, const std::array<std::string, 32>& layers, const PrefsStore* prefs,
                         const Application* app, const std::vector<DumpSource>& extra);

}  // namespace sw
