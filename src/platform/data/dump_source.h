#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace sw {

// Something that adds its record to the dump (sounds played, shares sent, …).
struct DumpSource {
    std::string key;
    std::function<nlohmann::json()> write;
};

}  // namespace sw
