#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/log.h"

namespace sw {

// Typed key/value store the game keeps its progress and settings in, saved as one JSON file.
// A key holds exactly one type; reading it as another type yields the default.
class FileLock;

class PrefsStore {
public:
    PrefsStore(std::filesystem::path file, Log& log);
    ~PrefsStore();
    PrefsStore(PrefsStore&&) noexcept;

    // Replaces the contents with the file's. A missing file means an empty store; an unreadable
    // one is moved aside so it can be inspected and is never overwritten by the next save.
    // The first load takes the folder's lock: while another copy of the game holds it, this
    // store reads but never writes.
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
    // contents. Returns false (and stays dirty) on failure; the first failure is logged.
    bool flush();
    // Flushes if dirty and due: after a failure the next try waits 1 s, then twice as long each
    // time, up to a minute, so a store that cannot be written does not fill the log or the frame.
    void flushWhenDue(double now);
    // Ends this run's use of the folder: writes what changed, then lets the next copy of the
    // game have the folder. Nothing is written after it.
    void close();
    // What the player is told while changes are not being saved; empty while saving works.
    std::string saveProblem() const;
    bool readOnly() const { return readOnly_; }

    // How the file is written (tests put a failing one in).
    using Writer = std::function<bool(const std::filesystem::path&, const std::string&, std::string& error)>;
    void setWriter(Writer writer) { writer_ = std::move(writer); }

    struct Entry {
        enum class Type { Int, Float, String } type = Type::Int;
        int i = 0;
        float f = 0.0f;
        std::string s;
    };
    const std::map<std::string, Entry>& entries() const { return entries_; }
    // The entries of a store file's text; false with what is wrong with it.
    static bool parse(const std::string& text, std::map<std::string, Entry>& out, std::string& error);

private:
    const Entry* find(const std::string& key, Entry::Type type) const;
    void moveAside(const std::string& reason);

    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, Entry> entries_;
    bool dirty_ = false;
    std::unique_ptr<FileLock> lock_;
    bool readOnly_ = false;
    bool closed_ = false;
    bool failing_ = false;
    double nextTry_ = 0, backoff_ = 0;
    Writer writer_;
};

}  // namespace sw
