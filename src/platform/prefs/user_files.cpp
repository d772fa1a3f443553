#include "prefs/user_files.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "prefs/atomic_file.h"


namespace sw {

namespace fs = std::filesystem;

namespace {
constexpr std::uintmax_t kMaxRead = 4u << 20;  // a course is a few kilobytes; refuse anything huge

}  // namespace

bool UserFiles::validName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}

bool UserFiles::exists(const std::string& name) const {
    std::error_code ec;
    return validName(name) && fs::symlink_status(dir_ / name, ec).type() != fs::file_type::not_found;
}

bool UserFiles::read(const std::string& name, std::string& out, std::string& error) const {
    if (!validName(name)) return error = "not a plain file name", false;
    const fs::path path = dir_ / name;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return error = ec ? ec.message() : "not a regular file", false;
    if (fs::file_size(path, ec) > kMaxRead) return error = "the file is too large", false;
    return readWholeFile(path, out, error);
}

bool UserFiles::write(const std::string& name, const std::string& text, std::string& error) const {
    if (!validName(name)) return error = "not a plain file name", false;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) return error = "cannot create " + dir_.string() + ": " + ec.message(), false;
    // A temporary file of this write alone: two copies of the game never swap half-written files.
    return replaceFile(dir_ / name, text, error);
}

std::string UserFiles::moveAside(const std::string& name, std::string& error) const {
    if (!validName(name)) return error = "not a plain file name", "";
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = name + ".broken-" + std::to_string(n);
        const auto type = fs::symlink_status(dir_ / aside, ec).type();
        if (type != fs::file_type::not_found && type != fs::file_type::none) continue;
        fs::rename(dir_ / name, dir_ / aside, ec);
        if (ec) return error = ec.message(), "";
        return aside;
    }
    return error = "no free name to keep it under", "";
}

}  // namespace sw
