/*
 * Swaps whole files on disk in one step, reads them back and keeps a second process out. A write
 * fills a uniquely named sibling, syncs it, renames it over the target and then syncs the
 * directory. The cleanup finds leftovers by the same ".tmp" stem the write uses, without checking
 * which process made them, so take the lock before calling it. In a browser build the lock and the
 * confirmation of a write come from the page's storage instead.
 */
#include "prefs/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include "web/web_storage.h"
#endif

namespace sw {

namespace fs = std::filesystem;

namespace {
constexpr const char* kTemporary = ".tmp";  // "<file>.tmp-<pid>-<n>", and the old fixed "<file>.tmp"

// Makes the rename itself durable; without it a power cut may bring back the old file.
void syncDirectory(const fs::path& dir) {
    // A bare file name has an empty parent, which means the current directory.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take only part: of 10000 bytes, 4096 may go first, and the next call offers
        // the remaining 5904.
        done += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

bool replaceFile(const fs::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) return error = "cannot create " + file.parent_path().string() + ": " + ec.message(), false;
    }
    std::random_device random;
    fs::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        tmp = file;
        tmp += std::string(kTemporary) + "-" + std::to_string(::getpid()) + "-" + std::to_string(random());
        // The rename carries this 0600 mode over to the final file, whatever mode the replaced one
        // had.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already in use is worth another random number; other errors would just
        // repeat.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return error = "cannot create " + tmp.string() + ": " + std::strerror(errno), false;
    // Synced before the rename, or a crash could leave the real name on a file whose data never
    // reached the disk.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = "cannot write " + tmp.string() + ": " + std::strerror(written ? errno : writeErrno);
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        error = "cannot rename " + tmp.string() + " to " + file.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    syncDirectory(file.parent_path());
#ifdef __EMSCRIPTEN__
    webFilesChanged();  // in memory so far; the page stores it in IndexedDB at the frame's end
#endif
    return true;
}

void whenKept(Kept kept) {
#ifdef __EMSCRIPTEN__
    // In the page's memory so far: kept once IndexedDB has it.
    webAfterStored([kept = std::move(kept)](bool ok, const std::string& error) {
        kept(ok, ok ? "" : "the browser did not store it: " + error);
    });
#else
    // Runs before whenKept returns, so whatever the callback uses must be ready by then.
    kept(true, "");
#endif
}

void removeTemporaries(const fs::path& file) {
    std::error_code ec;
    const std::string prefix = file.filename().string() + kTemporary;
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // A removal that fails does not end the walk: increment overwrites ec before the condition
    // reads it.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The dash keeps other files out: for "a.txt", "a.txt.tmp-12-7" goes but "a.txt.tmpl"
        // stays.
        if (name == prefix || name.rfind(prefix + "-", 0) == 0) fs::remove(it->path(), ec);
    }
}

FileLock::FileLock(const fs::path& file) {
#ifdef __EMSCRIPTEN__
    // flock means nothing in a page, and the game's tabs share one folder (IndexedDB): the tab
    // that got the browser's lock on it before main is the one that writes.
    held_ = webFolderHeld();
    takenByAnother_ = !held_;
    if (takenByAnother_) problem_ = "another copy of the game (a tab) is using " + file.parent_path().string();
    return;
#endif
    // A separate file, because replaceFile puts a new inode under the real name and a lock on the
    // old one would guard nothing.
    fs::path lock = file;
    lock += ".lock";
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        folderReadOnly_ = errno == EROFS || errno == EACCES || errno == EPERM;
        problem_ = "cannot open " + lock.string() + ": " + std::strerror(errno);
        return;
    }
    // flock: released by the system when the process ends, even by kill -9.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return;
    }
    takenByAnother_ = errno == EWOULDBLOCK;
    problem_ = takenByAnother_ ? "another copy of the game is using " + file.parent_path().string()
                                     : std::string("cannot lock ") + lock.string() + ": " + std::strerror(errno);
    ::close(fd_);
    // Keeps the destructor from closing a descriptor number that may by then belong to another
    // file.
    fd_ = -1;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool readWholeFile(const std::filesystem::path& file, std::string& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return error = ec ? ec.message() : "not a regular file", false;
    std::FILE* f = std::fopen(file.string().c_str(), "rb");
    if (!f) return error = std::strerror(errno), false;
    // Cleared only once the file is open, so earlier failures leave the caller's text alone; a
    // read error leaves the part read so far.
    out.clear();
    char buf[8192];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) error = "read error";
    return !failed;
}

}  // namespace sw
