/*
 * Appends each line to a growing record, stamped with the frame last set, and copies it to
 * standard error while echo is on.
 */
#include "app/log.h"

#include <cstdio>

namespace sw {

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::info: return "info";
        case LogLevel::warning: return "warning";
        case LogLevel::error: return "error";
    }
    return "info";
}

void Log::write(LogLevel level, const std::string& text) {
    entries_.push_back({frame_, level, text});
    if (echo_) std::fprintf(stderr, "[%s] %s\n", toString(level), text.c_str());
}

// Matches an entry's whole text; part of a line is not found.
bool Log::contains(const std::string& text) const {
    for (const auto& e : entries_)
        if (e.text == text) return true;
    return false;
}

}  // namespace sw
