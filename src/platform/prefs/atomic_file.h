#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace sw {

// Replaces `file` with `text` through a temporary file of this write alone: created
// exclusively beside it (a link or another copy's file at that name is never opened),
// flushed to the disk, then renamed into place, so a crash leaves the old file or the new.
bool replaceFile(const std::filesystem::path& file, const std::string& text, std::string& error);

// Whether a write made is kept for good: `kept(true, "")` at once on a desktop (the replace has
// synced it); in a browser once IndexedDB has it, a frame or more later, or false with why not.
using Kept = std::function<void(bool ok, const std::string& error)>;
using KeptCheck = std::function<void(Kept kept)>;
void whenKept(Kept kept);

// Reads a whole regular file into `out`; false with the reason when it is missing, not a
// regular file, or unreadable.
bool readWholeFile(const std::filesystem::path& file, std::string& out, std::string& error);

// Removes the temporary files of `file` that writes cut short by a crash left behind.
void removeTemporaries(const std::filesystem::path& file);

// Holds `file`'s lock (a ".lock" file beside it) while it lives: one running game per
// preferences folder. held() is false when another copy holds it.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return held_; }
    // Not held because another copy of the game holds it, rather than for a fault of the folder.
    bool takenByAnother() const { return takenByAnother_; }
    // Not held because the folder cannot be written (read-only, no permission).
    bool folderReadOnly() const { return folderReadOnly_; }
    const std::string& problem() const { return problem_; }  // why it is not held

private:
    int fd_ = -1;
    bool held_ = false, takenByAnother_ = false, folderReadOnly_ = false;
    std::string problem_;
};

}  // namespace sw
