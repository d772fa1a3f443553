#include "prefs/user_files.h"

#ifdef __EMSCRIPTEN__
#include "web/web_storage.h"
#endif

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "prefs/atomic_file.h"
#include "prefs/background_writer.h"


namespace sw {

namespace fs = std::filesystem;

namespace {
constexpr std::uintmax_t kMaxRead = 4u << 20;  // a course is a few kilobytes; refuse anything huge

}  // namespace

UserFiles::UserFiles(fs::path dir) : dir_(std::move(dir)), writer_(std::make_unique<BackgroundWriter>()) {}

UserFiles::~UserFiles() = default;

void UserFiles::settle() const {
    writer_->wait();
    for (const BackgroundWriter::Result& r : writer_->takeResults())
        if (!r.ok) failure_ = r.error;
}

std::string UserFiles::takeBackgroundFailure() const {
    settle();
    return std::exchange(failure_, std::string());
}

bool UserFiles::validName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}

bool UserFiles::exists(const std::string& name) const {
    settle();
    std::error_code ec;
    return validName(name) && fs::symlink_status(dir_ / name, ec).type() != fs::file_type::not_found;
}

bool UserFiles::read(const std::string& name, std::string& out, std::string& error) const {
    if (!validName(name)) return error = "not a plain file name", false;
    settle();
    const fs::path path = dir_ / name;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return error = ec ? ec.message() : "not a regular file", false;
    if (fs::file_size(path, ec) > kMaxRead) return error = "the file is too large", false;
    return readWholeFile(path, out, error);
}

namespace {
bool writeIn(const fs::path& dir, const fs::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return error = "cannot create " + dir.string() + ": " + ec.message(), false;
    // A temporary file of this write alone: two copies of the game never swap half-written files.
    return replaceFile(file, text, error);
}
}  // namespace

bool UserFiles::write(const std::string& name, const std::string& text, std::string& error) const {
    if (!validName(name)) return error = "not a plain file name", false;
    settle();
    return writeIn(dir_, dir_ / name, text, error);
}

void UserFiles::writeInBackground(const std::string& name, const std::string& text) const {
    if (!validName(name)) {
        failure_ = "not a plain file name";
        return;
    }
    // One at a time: the writer keeps only the newest of the writes waiting, whatever their files.
    settle();
    writer_->submit({[dir = dir_](const fs::path& file, const std::string& t, std::string& error) {
                         return writeIn(dir, file, t, error);
                     },
                     dir_ / name, text, 0});
}

std::string UserFiles::moveAside(const std::string& name, std::string& error) const {
    if (!validName(name)) return error = "not a plain file name", "";
    settle();
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = name + ".broken-" + std::to_string(n);
        const auto type = fs::symlink_status(dir_ / aside, ec).type();
        if (type != fs::file_type::not_found && type != fs::file_type::none) continue;
        fs::rename(dir_ / name, dir_ / aside, ec);
        if (ec) return error = ec.message(), "";
#ifdef __EMSCRIPTEN__
        webFilesChanged();
#endif
        return aside;
    }
    return error = "no free name to keep it under", "";
}

}  // namespace sw
