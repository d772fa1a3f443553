#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace sw {

inline constexpr std::size_t kMaxAssetBytes = 64u << 20;  // the largest file the game reads
inline constexpr std::size_t kMaxAssetName = 1024;       // a whole name; each part at most 255

// The one way the game reads its assets: through SDL's RWops, so that the same code reads a
// folder on desktop and the package on Android. Names are relative to the folder and resolve
// inside it only: no absolute paths, no "..", regular files only, of a bounded size.
class AssetFiles {
public:
    explicit AssetFiles(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }

    // What is wrong with a name from a data file ("" if it may be read).
    static std::string nameProblem(const std::string& name);

    // The whole file; false with the reason in error.
    bool read(const std::string& name, std::string& bytes, std::string& error) const;
    // A regular file within the size limit, under a good name.
    bool exists(const std::string& name) const;
    // The same rule for a folder below this one ("art", "sound").
    AssetFiles folder(const std::string& name) const { return AssetFiles(root_ / name); }

    // The assets folder of a run: `override` if given, else the one beside the executable,
    // else the source tree's of a development build. Empty, with error, if none is there.
    static std::filesystem::path locate(const std::string& override, std::string& error);

private:
    std::string checkFile(const std::string& name, std::uintmax_t* size) const;
    std::filesystem::path root_;
};

}  // namespace sw
