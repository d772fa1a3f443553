#pragma once
#include <filesystem>
#include <string>

namespace sw {

// Files the game keeps of its own beside the preferences store, in the per-user data folder.
// Names are plain file names (letters, digits, '-', '_', '.'; no folders), so a name taken
// from data can never point elsewhere.
class UserFiles {
public:
    explicit UserFiles(std::filesystem::path dir) : dir_(std::move(dir)) {}

    const std::filesystem::path& dir() const { return dir_; }
    static bool validName(const std::string& name);

    bool exists(const std::string& name) const;
    // False with a reason when the file is missing or cannot be read.
    bool read(const std::string& name, std::string& out, std::string& error) const;
    // Replaces the file atomically: a crash leaves the old contents or the new, never a mix.
    bool write(const std::string& name, const std::string& text, std::string& error) const;
    // Renames the file to a free "<name>.broken-N"; returns that name, or "" with the reason.
    std::string moveAside(const std::string& name, std::string& error) const;

private:
    std::filesystem::path dir_;
};

}  // namespace sw
