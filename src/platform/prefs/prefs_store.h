#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "app/log.h"

namespace sw {

// Typed key/value store the game keeps its progress and settings in, saved as one JSON file.
// A key holds exactly one type; reading it as another type yields the default.
class PrefsStore {
public:
    PrefsStore(std::filesystem::path file, Log& log);

    // Replaces the contents with the file's. A missing file means an empty store; an unreadable
    // one is moved aside so it can be inspected and is never overwritten by the next save.
    void load();

    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Changed since the last successful load or write.
    bool dirty() const { return dirty_; }
    // Writes if dirty, replacing the file atomically so a crash leaves the old or the new
    // contents. Returns false (and stays dirty) on failure.
    bool flush();

    struct Entry {
        enum class Type { Int, Float, String } type = Type::Int;
        int i = 0;
        float f = 0.0f;
        std::string s;
    };
    const std::map<std::string, Entry>& entries() const { return entries_; }

private:
    const Entry* find(const std::string& key, Entry::Type type) const;
    void moveAside(const std::string& reason);

    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, Entry> entries_;
    bool dirty_ = false;
};

}  // namespace sw
