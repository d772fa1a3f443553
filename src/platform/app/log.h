#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sw {

enum class LogLevel { info, warning, error };
const char* toString(LogLevel level);

struct LogEntry {
    std::int64_t frame;
    LogLevel level;
    std::string text;
};

// Every line goes to standard error and to an in-memory record that tests and the dump read.
class Log {
public:
    void info(const std::string& text) { write(LogLevel::info, text); }
    void warning(const std::string& text) { write(LogLevel::warning, text); }
    void error(const std::string& text) { write(LogLevel::error, text); }
    void write(LogLevel level, const std::string& text);

    const std::vector<LogEntry>& entries() const { return entries_; }
    bool contains(const std::string& text) const;
    void setFrame(std::int64_t frame) { frame_ = frame; }
    void setEcho(bool echo) { echo_ = echo; }

private:
    std::vector<LogEntry> entries_;
    std::int64_t frame_ = 0;
    bool echo_ = true;
};

}  // namespace sw
