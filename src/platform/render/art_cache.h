#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sw {

// Rasterised pictures kept on disk between runs as raw pixels, so that a size made once is
// read back rather than rasterised again; and per scene, which pictures at which size steps
// its first frames drew, so that a later run can make them before the scene is entered.
// A file is named by what it holds: the SVG's contents (a changed picture is another file),
// the size asked for. Every file carries its key and a checksum of its pixels: one that does
// not match (damaged, cut short, another program's) is removed, reported and made again.
// Any thread may read and write; the folder is kept under a size budget, least recently
// used files going first.
class ArtDiskCache {
public:
    struct Key {
        std::uint64_t svg = 0;       // hashOf the SVG file's bytes
        int width = 0, height = 0;   // the size asked of the rasteriser (one side may be 0)
    };
    ArtDiskCache(std::filesystem::path dir, std::uintmax_t budgetBytes);

    static std::uint64_t hashOf(const void* data, std::size_t size);
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path fileOf(const Key& key) const;

    // Pixels are 4 bytes each, in an SDL pixel format named by its number.
    // The picture as it was written, into the rows `place` gives for its size and format
    // (width × 4 bytes each, one after another; nullptr: no room); false if there is none.
    // A file that cannot be trusted is removed and `problem` says which it was.
    using Place = std::function<unsigned char*(int width, int height, std::uint32_t format)>;
    bool read(const Key& key, const Place& place, std::string& problem) const;
    // Through a temporary file renamed into place, so a reader never sees half a file; then
    // files least recently used go until the folder is within its budget.
    bool write(const Key& key, const unsigned char* pixels, int width, int height, int pitch, std::uint32_t format,
               std::string& error);

    // Scene plans: the pictures (file, size steps across and down, tile or -1 for a whole
    // picture) a scene drew first, for one screen size and texture quality (both in
    // `setting`). Read once, written whole.
    struct Planned {
        std::string file;
        int stepX = 0, stepY = 0;
        int tile = -1;
        friend bool operator==(const Planned&, const Planned&) = default;
    };
    using Plan = std::vector<Planned>;
    using Plans = std::map<std::string, std::map<std::string, Plan>>;  // setting → scene → plan
    // A file that does not read whole is dropped, `problem` names it, and it is begun again.
    std::map<std::string, Plan> readPlans(const std::string& setting, std::string& problem) const;
    bool writePlan(const std::string& setting, const std::string& scene, const Plan& plan, std::string& error);
    // The plan file's text, every setting's plans; false with what is wrong, and `out` empty.
    // Never throws: the file is the player's, and the cache's writer thread reads it too.
    static bool parsePlans(const std::string& text, Plans& out, std::string& problem);
    static std::string plansToText(const Plans& plans);

private:
    void trim(std::uintmax_t written);

    std::filesystem::path dir_;
    std::uintmax_t budget_;
    std::mutex trimMutex_, planMutex_;
    static constexpr int kWritesBetweenCounts = 64;
    bool counted_ = false;            // the folder listed once
    std::uintmax_t countedBytes_ = 0;  // its bytes then, and those written since
    int writesSinceCount_ = 0;
};

}  // namespace sw
