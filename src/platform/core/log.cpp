/*
 * Keeps the newest lines in a bounded queue and echoes them to standard error, folding a run of
 * equal lines into a count. A line enters the queue before the echo is considered, so folding
 * never thins out the record.
 */
#include "core/log.h"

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

Log::Log(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

Log::~Log() { flush(); }

void Log::write(LogLevel level, const std::string& text) {
    if (entries_.size() >= capacity_) {
        entries_.pop_front();
        ++dropped_;
    }
    entries_.push_back({frame_, level, text});
    if (!echo_) return;
    if (echoedAny_ && level == lastLevel_ && text == lastText_) {
        ++repeats_;
        return;
    }
    // Must run before lastLevel_ is overwritten: the count is printed with the level of the
    // repeated line.
    flush();
    std::fprintf(stderr, "[%s] %s\n", toString(level), text.c_str());
    echoedAny_ = true;
    lastLevel_ = level;
    lastText_ = text;
}

void Log::flush() {
    if (repeats_ == 0) return;
    std::fprintf(stderr, "[%s] \u2026 repeated %lld times\n", toString(lastLevel_), static_cast<long long>(repeats_));
    repeats_ = 0;
}

void Log::setEcho(bool echo) {
    if (!echo) flush();
    echo_ = echo;
    // Forgetting the last line makes the next one print in full, even if it equals the one echoed
    // before.
    echoedAny_ = false;
}

bool Log::contains(const std::string& text) const {
    for (const auto& e : entries_)
        if (e.text == text) return true;
    return false;
}

}  // namespace sw
