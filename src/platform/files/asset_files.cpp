#include "files/asset_files.h"

#include <SDL.h>

#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <system_error>

namespace sw {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kMaxNamePart = 255;  // what Linux and Android file systems take

// The development build's assets, compiled in; an installed or moved build finds its own.
#ifdef STEPWISE_ASSETS_DIR
constexpr const char* kSourceAssets = STEPWISE_ASSETS_DIR;
#else
constexpr const char* kSourceAssets = "";
#endif

bool looksLikeAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "build.json", ec) && fs::is_regular_file(dir / "project.json", ec);
}
}  // namespace

std::string AssetFiles::nameProblem(const std::string& name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > kMaxAssetName) return "the name is longer than " + std::to_string(kMaxAssetName) + " characters";
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return "the name holds a control character";
    if (name[0] == '/' || name[0] == '\\' || name.find('\\') != std::string::npos)
        return "the name is a path of its own; it must be relative to the assets folder";
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = std::string_view(name).substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return "the name must stay inside its folder (no '..', '.' or '//')";
        if (part.size() > kMaxNamePart)
            return "a part of the name is longer than " + std::to_string(kMaxNamePart) + " characters";
        start = end + 1;
    }
    return "";
}

std::string AssetFiles::checkFile(const std::string& name, std::uintmax_t* size) const {
    if (std::string problem = nameProblem(name); !problem.empty()) return problem;
#ifndef __ANDROID__
    // In a folder a device or a pipe could stand at the name; in a package only files do.
    // One stat answers all of it: a scene load checks every picture and sound it names.
    std::string path = root_.native();
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "no such file";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    const auto bytes = static_cast<std::uintmax_t>(st.st_size);
    if (bytes > kMaxAssetBytes) return "larger than " + std::to_string(kMaxAssetBytes >> 20) + " MB";
    if (size) *size = bytes;
#else
    (void)size;
#endif
    return "";
}

bool AssetFiles::exists(const std::string& name) const { return checkFile(name, nullptr).empty(); }

bool AssetFiles::read(const std::string& name, std::string& bytes, std::string& error) const {
    bytes.clear();
    if (error = checkFile(name, nullptr); !error.empty()) return false;
    SDL_RWops* rw = SDL_RWFromFile((root_ / name).string().c_str(), "rb");
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    // Read in pieces up to the limit, whatever the size says: a file can grow while it is read.
    char buf[64 * 1024];
    std::size_t n;
    while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) {
        bytes.append(buf, n);
        if (bytes.size() > kMaxAssetBytes) {
            SDL_RWclose(rw);
            bytes.clear();
            error = "larger than " + std::to_string(kMaxAssetBytes >> 20) + " MB";
            return false;
        }
    }
    SDL_RWclose(rw);
    return true;
}

fs::path AssetFiles::locate(const std::string& override, std::string& error) {
    if (!override.empty()) {
        if (looksLikeAssets(override)) return override;
        error = "no assets in " + override + " (it needs build.json and project.json)";
        return {};
    }
    fs::path beside;
    if (char* base = SDL_GetBasePath()) {
        beside = fs::path(base) / "assets";
        SDL_free(base);
        if (looksLikeAssets(beside)) return beside;
    }
    if (*kSourceAssets && looksLikeAssets(kSourceAssets)) return kSourceAssets;
    error = "no assets folder beside the program (" + beside.string() + "); give one with --assets DIR";
    return {};
}

}  // namespace sw
