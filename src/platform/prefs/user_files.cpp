#include "prefs/user_files.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace sw {

namespace fs = std::filesystem;

namespace {
constexpr std::uintmax_t kMaxRead = 4u << 20;  // a course is a few kilobytes; refuse anything huge

bool syncAndClose(std::FILE* f) {
    bool ok = std::fflush(f) == 0;
#ifndef _WIN32
    ok = ok && ::fsync(fileno(f)) == 0;
#endif
    return std::fclose(f) == 0 && ok;
}

void syncDirectory(const fs::path& dir) {
#ifndef _WIN32
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)dir;
#endif
}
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
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) return error = std::strerror(errno), false;
    out.clear();
    char buf[8192];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) error = "read error";
    return !failed;
}

bool UserFiles::write(const std::string& name, const std::string& text, std::string& error) const {
    if (!validName(name)) return error = "not a plain file name", false;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) return error = "cannot create " + dir_.string() + ": " + ec.message(), false;
    const fs::path file = dir_ / name;
    fs::path tmp = file;
    tmp += ".tmp";
    std::FILE* f = std::fopen(tmp.string().c_str(), "wb");
    if (!f) return error = "cannot open " + tmp.string() + ": " + std::strerror(errno), false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (!syncAndClose(f) || !written) {
        error = "cannot write " + tmp.string() + ": " + std::strerror(errno);
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        error = "cannot rename " + tmp.string() + " to " + file.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    syncDirectory(dir_);
    return true;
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
