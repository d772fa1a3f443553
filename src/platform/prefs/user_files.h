#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace sw {

// Files the game keeps of its own beside the preferences store, in the per-user data folder.
// Names are plain file names (letters, digits, '-', '_', '.'; no folders), so a name taken
// from data can never point elsewhere.
class BackgroundWriter;

class UserFiles {
public:
    explicit UserFiles(std::filesystem::path dir);
    ~UserFiles();  // a write still under way is finished first

    const std::filesystem::path& dir() const { return dir_; }
    static bool validName(const std::string& name);

    bool exists(const std::string& name) const;
    // False with a reason when the file is missing or cannot be read.
    bool read(const std::string& name, std::string& out, std::string& error) const;
    // Replaces the file atomically: a crash leaves the old contents or the new, never a mix.
    bool write(const std::string& name, const std::string& text, std::string& error) const;
    // The same write on a thread of its own, returning at once: for a write nobody waits on
    // (a scene's first frame must not wait for the disk). Every other call here waits for it
    // first, so what is read is what was written last.
    void writeInBackground(const std::string& name, const std::string& text) const;
    // Why the last background write failed, once; "" if none did.
    std::string takeBackgroundFailure() const;
    // Renames the file to a free "<name>.broken-N"; returns that name, or "" with the reason.
    std::string moveAside(const std::string& name, std::string& error) const;

private:
    void settle() const;

    std::filesystem::path dir_;
    std::unique_ptr<BackgroundWriter> writer_;
    mutable std::string failure_;
};

}  // namespace sw
