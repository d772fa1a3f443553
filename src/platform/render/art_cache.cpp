#include "render/art_cache.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "data/json_limits.h"
#include "prefs/atomic_file.h"

namespace sw {

namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'S', 'W', 'P', 'I', 'X', '0', '1', '\n'};
constexpr const char* kPlans = "plans.json";
constexpr const char* kSuffix = ".px";
constexpr std::uintmax_t kKeepFree = 32u << 20;

// What precedes the pixels, all in this machine's byte order (the cache never leaves it).
struct Header {
    char magic[8];
    std::uint64_t svg;
    std::int32_t askedWidth, askedHeight;
    std::int32_t width, height;
    std::uint32_t format;
    // Fills the gap before the 8-byte checksum, which starts at byte 40; the header is 48 bytes
    // with no hidden padding.
    std::uint32_t reserved;
    std::uint64_t checksum;
};

// Hashes only width * 4 bytes of each row, leaving out what pitch adds. Rows with padding in
// write() and packed rows in read() therefore give the same sum. Multiplying the running value
// before each row makes the order of rows count.
std::uint64_t checksumOf(const unsigned char* pixels, int width, int height, int pitch) {
    std::uint64_t h = 0;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        h = ArtDiskCache::hashOf(row, static_cast<std::size_t>(width) * 4) ^ (h * 0x100000001b3ULL);
    }
    return h;
}

struct File {
    explicit File(FILE* f) : f(f) {}
    ~File() {
        if (f) std::fclose(f);
    }
    FILE* f;
};
}  // namespace

ArtDiskCache::ArtDiskCache(fs::path dir, std::uintmax_t budgetBytes) : dir_(std::move(dir)), budget_(budgetBytes) {
    // A folder that cannot be made is not reported here: the loop finds nothing, and a later
    // write() fails with its own error.
    std::error_code ec;
    fs::create_directories(dir_, ec);
    // Temporaries of writes a crash cut short.
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().find(".tmp-") != std::string::npos) fs::remove(it->path(), ec);
}

std::uint64_t ArtDiskCache::hashOf(const void* data, std::size_t size) {
    // FNV-1a over eight bytes at a time: quick on 32 MB pictures, and a cache needs no more.
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = 0xcbf29ce484222325ULL ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        // memcpy because the data need not be aligned for 8-byte reads. The word follows the
        // machine's byte order, and so does the hash.
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ULL;
        // Multiplying carries differences only towards the high bits; this brings them back down.
        h ^= h >> 29;
    }
    // The last 0 to 7 bytes go in singly: 20 bytes are two words and four single bytes.
    for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
    return h;
}

fs::path ArtDiskCache::fileOf(const Key& key) const {
    char name[64];
    // For svg 0xab at 640 by 0 the name is "00000000000000ab-640x0.px". The longest possible name
    // fits the buffer.
    std::snprintf(name, sizeof name, "%016llx-%dx%d%s", static_cast<unsigned long long>(key.svg), key.width,
                  key.height, kSuffix);
    return dir_ / name;
}

bool ArtDiskCache::read(const Key& key, const Place& place, std::string& problem) const {
    const fs::path path = fileOf(key);
    File file(std::fopen(path.c_str(), "rb"));
    // A plain miss leaves `problem` untouched, which tells it apart from a file that was rejected.
    if (!file.f) return false;
    const auto reject = [&](const char* why) {
        problem = "The art cache file '" + path.string() + "' " + why + "; it is made again";
        std::error_code ec;
        fs::remove(path, ec);
        return false;
    };
    Header h{};
    if (std::fread(&h, sizeof h, 1, file.f) != 1 || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0)
        return reject("is not one of the game's");
    // The limits come before the length is worked out from these numbers: at most 16384 * 16384 *
    // 4 bytes, or 1 GiB, is ever asked of `place`.
    if (h.svg != key.svg || h.askedWidth != key.width || h.askedHeight != key.height || h.width <= 0 ||
        h.height <= 0 || h.width > 16384 || h.height > 16384)
        return reject("does not hold the picture its name says");
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    const std::size_t bytes = static_cast<std::size_t>(h.width) * h.height * 4;
    // The length must match exactly, so a longer file is refused as well: 100 by 50 pixels need 48
    // + 20000 bytes.
    if (ec || size != sizeof h + bytes) return reject("is cut short");
    unsigned char* pixels = place(h.width, h.height, h.format);
    // The file is sound as far as checked and stays; only this caller had no room.
    if (!pixels) return false;
    // The rows are already filled when the checksum is compared, so after false the caller must
    // not use them.
    if (std::fread(pixels, bytes, 1, file.f) != 1 || checksumOf(pixels, h.width, h.height, h.width * 4) != h.checksum)
        return reject("is damaged");
    // Used now: the budget lets the least recently used go first.
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    return true;
}

bool ArtDiskCache::write(const Key& key, const unsigned char* pixels, int width, int height, int pitch,
                         std::uint32_t format, std::string& error) {
    // The cache can always be made again; the player's own files beside it cannot. It takes no
    // room a course or the progress may need.
    struct statvfs disk {};
    const std::uintmax_t bytes = sizeof(Header) + static_cast<std::uintmax_t>(width) * height * 4;
    if (::statvfs(dir_.c_str(), &disk) == 0 &&
        static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize < bytes + kKeepFree) {
        error = "the disk is nearly full (" + dir_.string() + ")";
        return false;
    }
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.svg = key.svg;
    h.askedWidth = key.width;
    h.askedHeight = key.height;
    h.width = width;
    h.height = height;
    h.format = format;
    h.checksum = checksumOf(pixels, width, height, pitch);
    static std::atomic<unsigned> counter{0};
    const fs::path path = fileOf(key);
    fs::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    bool ok = false;
    if (FILE* f = std::fopen(temporary.c_str(), "wbx")) {
        ok = std::fwrite(&h, sizeof h, 1, f) == 1;
        for (int y = 0; y < height && ok; ++y)
            ok = std::fwrite(pixels + static_cast<std::ptrdiff_t>(y) * pitch, static_cast<std::size_t>(width) * 4, 1, f) == 1;
        ok = std::fclose(f) == 0 && ok;
    }
    std::error_code ec;
    if (ok) fs::rename(temporary, path, ec);
    if (!ok || ec) {
        error = "cannot write '" + path.string() + "'";
        fs::remove(temporary, ec);
        return false;
    }
    trim(bytes);
    return true;
}

void ArtDiskCache::trim(std::uintmax_t written) {
    std::lock_guard lock(trimMutex_);
    // The folder is listed (a look at every file in it) only when what it held at the last
    // count and what was written since could pass the budget, and every so many pictures for
    // what another run of the game may have written meanwhile; not at every picture written.
    if (counted_ && countedBytes_ + written <= budget_ && ++writesSinceCount_ < kWritesBetweenCounts) {
        countedBytes_ += written;
        return;
    }
    writesSinceCount_ = 0;
    struct Item {
        fs::file_time_type used;
        std::uintmax_t size;
        fs::path path;
    };
    std::vector<Item> items;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != kSuffix) continue;
        std::error_code e;
        Item item{it->last_write_time(e), it->file_size(e), it->path()};
        if (e) continue;
        total += item.size;
        items.push_back(std::move(item));
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.used < b.used; });
    for (const Item& item : items) {
        if (total <= budget_) break;
        if (fs::remove(item.path, ec)) total -= item.size;
    }
    counted_ = true;
    countedBytes_ = total;
}

namespace {
// A size step is a power of 1.125 of a picture's own size: far more than any screen asks.
constexpr int kMaxPlanStep = 100;
// Tiles are numbered row by row; a picture as a whole is at most 32,768 px a side.
constexpr int kMaxPlanTile = 64 * 64 - 1;
}  // namespace

bool ArtDiskCache::parsePlans(const std::string& text, Plans& out, std::string& problem) {
    out.clear();
    nlohmann::json all;
    if (!parseJsonText(text, all, problem)) return false;
    const auto wrong = [&](const std::string& why) {
        problem = why;
        out.clear();
        return false;
    };
    if (!all.is_object() || all.size() != 1 || !all.contains("plans") || !all["plans"].is_object())
        return wrong("it must be an object holding only 'plans'");
    for (const auto& [setting, scenes] : all["plans"].items()) {
        if (!scenes.is_object()) return wrong("plans['" + setting + "'] must be an object of scenes");
        auto& ofSetting = out[setting];
        for (const auto& [scene, list] : scenes.items()) {
            const std::string where = "plans['" + setting + "']['" + scene + "']";
            if (!list.is_array()) return wrong(where + " must be a list");
            Plan& plan = ofSetting[scene];
            // [picture, size step] for a whole picture; [picture, step across, step down, tile]
            // for one tile of a picture made in tiles.
            for (const auto& entry : list) {
                if (!entry.is_array() || (entry.size() != 2 && entry.size() != 4) || !entry[0].is_string())
                    return wrong(where + " must hold [picture, size step] or [picture, step, step, tile] lists");
                std::optional<long long> steps[2];
                for (std::size_t i = 1; i < entry.size() && i < 3; ++i)
                    if (!(steps[i - 1] = wholeNumber(entry[i], -kMaxPlanStep, kMaxPlanStep)))
                        return wrong(where + ": a size step must be a whole number " +
                                     rangeText(-kMaxPlanStep, kMaxPlanStep));
                Planned p{entry[0].get<std::string>(), static_cast<int>(*steps[0]), static_cast<int>(*steps[0]), -1};
                if (entry.size() == 4) {
                    const auto tile = wholeNumber(entry[3], 0, kMaxPlanTile);
                    if (!tile) return wrong(where + ": a tile must be a whole number " + rangeText(0, kMaxPlanTile));
                    p.stepY = static_cast<int>(*steps[1]);
                    p.tile = static_cast<int>(*tile);
                }
                plan.push_back(std::move(p));
            }
        }
    }
    return true;
}

std::string ArtDiskCache::plansToText(const Plans& plans) {
    nlohmann::json all = {{"plans", nlohmann::json::object()}};
    for (const auto& [setting, scenes] : plans)
        for (const auto& [scene, plan] : scenes) {
            nlohmann::json list = nlohmann::json::array();
            for (const Planned& p : plan) {
                if (p.tile < 0) list.push_back({p.file, p.stepX});
                else list.push_back({p.file, p.stepX, p.stepY, p.tile});
            }
            all["plans"][setting][scene] = std::move(list);
        }
    // Names come from scenes and art files; one that is not UTF-8 must not stop the writer.
    return all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::map<std::string, ArtDiskCache::Plan> ArtDiskCache::readPlans(const std::string& setting,
                                                                  std::string& problem) const {
    std::string text, error;
    const fs::path path = dir_ / kPlans;
    std::error_code ec;
    if (!fs::exists(path, ec) || !readWholeFile(path, text, error)) return {};
    Plans all;
    if (!parsePlans(text, all, error)) {
        problem = "The art cache's list of scenes '" + path.string() + "' is damaged (" + error + "); it is made again";
        return {};
    }
    const auto found = all.find(setting);
    return found == all.end() ? std::map<std::string, Plan>() : std::move(found->second);
}

bool ArtDiskCache::writePlan(const std::string& setting, const std::string& scene, const Plan& plan,
                             std::string& error) {
    std::lock_guard lock(planMutex_);
    const fs::path path = dir_ / kPlans;
    Plans all;
    std::string text, problem;
    std::error_code ec;
    // A damaged list (its damage named when it was read) is begun again.
    if (fs::exists(path, ec) && readWholeFile(path, text, problem)) parsePlans(text, all, problem);
    all[setting][scene] = plan;
    return replaceFile(path, plansToText(all), error);
}

}  // namespace sw
