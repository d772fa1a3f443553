#pragma once
#include <filesystem>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "prefs/atomic_file.h"

namespace sw {

// Typed key/value store the game keeps its progress and settings in, saved as one JSON file.
// A key holds exactly one type; reading it as another type yields the default.
class FileLock;
class BackgroundWriter;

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

    // Changed since the last load or the last write known to be on the disk: a write still
    // under way leaves the store dirty until it has ended well.
    bool dirty() const { return version_ != savedVersion_; }
    // Writes if dirty, on this thread and after any background write has ended, replacing the
    // file atomically so a crash leaves the old or the new contents. Returns false (and stays
    // dirty) on failure; the first failure is logged. For quit, suspend and a choice that must
    // be on the device at once.
    bool flush();
    // The same for a screen that tells the player it saved: `done` hears true once the contents
    // are where the next run reads them (on a desktop as flush returns; in a browser when its
    // storage has them, a frame or more later), false if they are not. Kept contents that the
    // storage then loses count as a failed write: shown, and written again.
    void flush(std::function<void(bool saved)> done);
    // How a write made is known to be kept (whenKept; tests hold the answer back).
    using KeptCheck = sw::KeptCheck;
    void setKeptCheck(KeptCheck check) { keptCheck_ = std::move(check); }
    // The frame's save: hands the newest contents to a background writer if dirty and due, and
    // takes in how earlier writes ended; it never waits for the disk. After a failure the next
    // try waits 1 s, then twice as long each time, up to a minute, so a store that cannot be
    // written does not fill the log.
    void flushWhenDue(double now);
    // Blocks until the background writes have ended and takes in how they ended.
    void waitForWrites();
    // Ends this run's use of the folder: writes what changed and waits for it, then lets the
    // next copy of the game have the folder. Nothing is written after it.
    void close();
    // What the player is told while changes are not being saved; empty while saving works.
    std::string saveProblem() const;
    std::string whyNotSaved() const;  // the same without its start: "the save file cannot be written"
    bool readOnly() const { return readOnly_; }
    // Why this copy does not write the folder, as the player is told it; "" while it does.
    std::string readOnlyReason() const;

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
    std::string serialize();
    void takeWriteResults();
    void noteSaved();
    void noteFailure(const std::string& error);

    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, Entry> entries_;
    // Every change counts up; a write carries the version it saves, so a late result of an
    // older write never passes for the newest contents.
    std::uint64_t version_ = 0, savedVersion_ = 0, submittedVersion_ = 0;
    double submittedAt_ = 0;
    std::unique_ptr<FileLock> lock_;
    // After the lock, so it finishes its writes before the lock is let go.
    std::unique_ptr<BackgroundWriter> background_;
    bool readOnly_ = false;
    std::string readOnlyReason_;
    bool closed_ = false;
    bool failing_ = false;
    double nextTry_ = 0, backoff_ = 0;
    Writer writer_;
    KeptCheck keptCheck_;
    // Writes the kept check said were lost, taken in with the background writes' results; the
    // check may answer after this store is gone.
    struct Lost {
        std::uint64_t version = 0;
        std::string error;
    };
    std::shared_ptr<std::vector<Lost>> lost_ = std::make_shared<std::vector<Lost>>();
};

}  // namespace sw
