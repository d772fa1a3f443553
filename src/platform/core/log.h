#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace sw {

enum class LogLevel { info, warning, error };
const char* toString(LogLevel level);

struct LogEntry {
    std::int64_t frame;
    LogLevel level;
    std::string text;
};

// Every line goes to standard error and to an in-memory record that tests and the dump read.
// The record keeps the last `capacity` lines (a level left running logs a line every frame) and
// counts the ones it let go. On standard error a line written again right after itself is not
// repeated: one "… repeated N times" line stands for the copies once another line comes.
class Log {
public:
    static constexpr std::size_t defaultCapacity = 10000;

    explicit Log(std::size_t capacity = defaultCapacity);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(const std::string& text) { write(LogLevel::info, text); }
    void warning(const std::string& text) { write(LogLevel::warning, text); }
    void error(const std::string& text) { write(LogLevel::error, text); }
    void write(LogLevel level, const std::string& text);

    const std::deque<LogEntry>& entries() const { return entries_; }
    std::int64_t dropped() const { return dropped_; }
    bool contains(const std::string& text) const;
    void setFrame(std::int64_t frame) { frame_ = frame; }
    void setEcho(bool echo);
    // Writes the pending "repeated" line, so that standard error is complete (at exit).
    void flush();

private:
    std::deque<LogEntry> entries_;
    std::size_t capacity_;
    std::int64_t dropped_ = 0;
    std::int64_t frame_ = 0;
    bool echo_ = true;
    // The last line echoed and how many copies of it were held back since.
    bool echoedAny_ = false;
    LogLevel lastLevel_ = LogLevel::info;
    std::string lastText_;
    std::int64_t repeats_ = 0;
};

}  // namespace sw
