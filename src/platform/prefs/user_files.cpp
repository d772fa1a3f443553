/*
 * Reads, writes, lists and removes plainly named files in one folder, keeping in memory each text
 * not yet known to be on the disk. New text goes into unsaved_ under a fresh version, then out
 * through writeNow() or a background writer; it leaves when that same version is reported kept, or
 * when the file is removed. Reads look in unsaved_ first. A failed write stays there and
 * retryWhenDue(), called each frame, sends it again after a growing delay. useFolder() tells
 * whether this copy may write.
 */
#include "prefs/user_files.h"

#ifdef __EMSCRIPTEN__
#include "web/web_storage.h"
#endif

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "core/log.h"
#include "prefs/atomic_file.h"
#include "prefs/background_writer.h"

namespace sw {

namespace fs = std::filesystem;

namespace {
constexpr std::uintmax_t kMaxRead = 4u << 20;  // a course is a few kilobytes; refuse anything huge
constexpr double kLongestWait = 60;

// The folder is made on every write, so it may be missing until the first one or vanish between
// two. Here and below, `return error = ..., false` fills in the reason and returns false.
bool writeIn(const fs::path& dir, const fs::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return error = "cannot create " + dir.string() + ": " + ec.message(), false;
    // A temporary file of this write alone: two copies of the game never swap half-written files.
    return replaceFile(file, text, error);
}
}  // namespace

// The writer refers to this object and also runs on the background thread, so the object must stay
// where it is and dir_ must not change while a write may be running.
UserFiles::UserFiles(fs::path dir, Log& log)
    : dir_(std::move(dir)), log_(log), writer_([this](const fs::path& file, const std::string& text, std::string& e) {
          return writeIn(dir_, file, text, e);
      }),
      background_(std::make_unique<BackgroundWriter>()), keptCheck_(whenKept) {}

UserFiles::~UserFiles() = default;

// Without separators or a leading dot a name cannot point outside the folder: "lap-1.json" passes,
// "../x" and ".." do not. The cast is needed because isalnum is undefined for negative char
// values.
bool UserFiles::validName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}

void UserFiles::useFolder(bool held, const std::string& whyNot) {
    // Our own write has to end first, or the sweep below could delete the temporary file it is
    // using.
    settle();
    readOnlyReason_ = held ? "" : whyNot.empty() ? std::string("the folder is another copy's") : whyNot;
    if (!held) return;
    // Ours alone now: a temporary left here is from a write a kill cut short, also one whose
    // file never came to be ("<name>.tmp-<pid>-<n>", or the older "<name>.tmp").
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // "track.json.tmp-812-3" splits at 10 into the valid name "track.json", whose temporaries
        // are then removed. "track.tmpl" is left alone: its ".tmp" is neither at the end nor
        // followed by a dash.
        const std::size_t at = name.rfind(".tmp");
        if (at == std::string::npos || at == 0 || !validName(name.substr(0, at))) continue;
        if (name.size() == at + 4 || name.compare(at, 5, ".tmp-") == 0) removeTemporaries(dir_ / name.substr(0, at));
    }
}

// Called before the folder or unsaved_ is relied on. On a desktop no background write is under way
// afterwards and its outcome has been taken in; in a browser the wait returns at once, so results
// may still be outstanding.
void UserFiles::settle() const {
    background_->wait();
    takeResults();
}

void UserFiles::takeAnswers() const {
    for (const Answer& a : std::exchange(*answers_, {})) {
        auto it = unsaved_.find(a.name);
        if (it == unsaved_.end() || it->second.version != a.version) continue;  // newer contents since
        // Cleared before the outcome is noted, so that after a failure retryWhenDue() may choose
        // the file again.
        it->second.keeping = false;
        if (a.ok) noteSaved(a.name, a.version);
        else noteFailure(a.name, a.error, now_);
    }
}

void UserFiles::takeResults() const {
    takeAnswers();
    for (const BackgroundWriter::Result& r : background_->takeResults()) {
        // A result carries only a version, so the file's name comes from inFlight_. One name is
        // enough because one background write is out at a time; clearing it lets the next one
        // start.
        const std::string name = std::exchange(inFlight_, std::string());
        if (r.ok) noteSaved(name, r.version);
        else noteFailure(name, r.error, submittedAt_);
    }
}

void UserFiles::noteSaved(const std::string& name, std::uint64_t version) const {
    // Only the version that was written is dropped; newer text for the same file stays until its
    // own write ends well.
    if (auto it = unsaved_.find(name); it != unsaved_.end() && it->second.version == version) unsaved_.erase(it);
    if (!failing_) return;
    // One file's success must not end the trouble while another still fails: the delay would start
    // over and the log would say all is well.
    const bool stillFailing =
        std::any_of(unsaved_.begin(), unsaved_.end(), [](const auto& u) { return u.second.failed; });
    if (stillFailing) return;
    log_.info((dir_ / name).string() + " is saved again");
    failing_ = false;
    backoff_ = 0;
}

// The delay is shared by all files, doubling from 1 to at most 60 seconds whichever of them
// failed, and counts from triedAt.
void UserFiles::noteFailure(const std::string& name, const std::string& error, double triedAt) const {
    if (!failing_) log_.error("saving " + (dir_ / name).string() + " failed: " + error + "; trying again later");
    failing_ = true;
    if (auto it = unsaved_.find(name); it != unsaved_.end()) it->second.failed = true;
    backoff_ = std::min(backoff_ > 0 ? backoff_ * 2 : 1.0, kLongestWait);
    nextTry_ = triedAt + backoff_;
}

bool UserFiles::exists(const std::string& name) const {
    if (!validName(name)) return false;
    settle();
    std::error_code ec;
    // Text waiting to be written counts as existing, and so does an entry whose status cannot be
    // read.
    return unsaved_.count(name) != 0 || fs::symlink_status(dir_ / name, ec).type() != fs::file_type::not_found;
}

bool UserFiles::read(const std::string& name, std::string& out, std::string& error) const {
    if (!validName(name)) return error = "not a plain file name", false;
    settle();
    // The text in memory is newer than the disk's, or the only copy there is.
    if (auto it = unsaved_.find(name); it != unsaved_.end()) return out = it->second.text, true;
    const fs::path path = dir_ / name;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return error = ec ? ec.message() : "not a regular file", false;
    // On an error file_size returns the largest possible value, so a file whose size cannot be
    // read is refused here too.
    if (fs::file_size(path, ec) > kMaxRead) return error = "the file is too large", false;
    return readWholeFile(path, out, error);
}

// The name must already be in unsaved_, put there by keep(). On failure the text stays there for a
// retry. True means written, not yet known to be kept.
bool UserFiles::writeNow(const std::string& name, std::string& error) {
    const Unsaved& u = unsaved_.at(name);
    const std::uint64_t version = u.version;
    if (readOnly()) return error = readOnlyReason_, false;
    if (!writer_(dir_ / name, u.text, error)) {
        noteFailure(name, error, now_);
        return false;
    }
    // Set before the check is asked, since its answer may arrive during that call. The callback
    // holds the shared list, not this object.
    unsaved_.at(name).keeping = true;
    keptCheck_([answers = answers_, name, version](bool ok, const std::string& why) {
        answers->push_back({name, version, ok, why});
    });
    takeAnswers();  // a desktop's answer is in already
    return true;
}

bool UserFiles::write(const std::string& name, const std::string& text, std::string& error,
                      const std::string& shownAs) {
    if (!validName(name)) return error = "not a plain file name", false;
    // An older background write of the same file would otherwise land after this one.
    settle();
    keep(name, text, shownAs);
    return writeNow(name, error);
}

void UserFiles::keep(const std::string& name, const std::string& text, const std::string& shownAs) {
    Unsaved& u = unsaved_[name];  // a file that failed is still shown as failing until it is written
    u.text = text;
    u.shownAs = shownAs;
    // Counted across all files, so versions also tell which file has waited longest, and a late
    // result for older text no longer matches.
    u.version = ++version_;
    u.keeping = false;
}

// Call only with no background write under way: inFlight_ holds a single name.
void UserFiles::submit(const std::string& name, double now) {
    const Unsaved& u = unsaved_.at(name);
    inFlight_ = name;
    submittedAt_ = now;
    background_->submit({writer_, dir_ / name, u.text, u.version});
}

void UserFiles::writeInBackground(const std::string& name, const std::string& text, const std::string& shownAs) {
    if (!validName(name)) {
        log_.error("not saved: '" + name + "' is not a plain file name");
        return;
    }
    // One at a time: the writer keeps only the newest of the writes waiting, whatever their files.
    settle();
    keep(name, text, shownAs);
    // In a read-only folder the text is only held in memory, where read() finds it and notSaved()
    // reports it.
    if (!readOnly()) submit(name, now_);
}

void UserFiles::retryWhenDue(double now) {
    // Remembered for writes made between frames, which are not given a time.
    now_ = now;
    takeResults();  // never waits: a write under way is taken in at a later frame
    if (!inFlight_.empty() || unsaved_.empty() || readOnly() || now < nextTry_) return;
    // A file written and waiting to hear that it is kept is not written again meanwhile.
    const auto oldest = std::min_element(unsaved_.begin(), unsaved_.end(), [](const auto& a, const auto& b) {
        return a.second.keeping != b.second.keeping ? !a.second.keeping : a.second.version < b.second.version;
    });
    // Files not waiting for an answer sort first, then the lowest version: with A at 3 waiting and
    // B at 5 not, B is sent. If the first one is waiting, so are all the others.
    if (!oldest->second.keeping) submit(oldest->first, now);
}

bool UserFiles::flush() {
    settle();
    if (readOnly()) return unsaved_.empty();
    // The names are copied because writeNow() can erase entries from unsaved_, which would break a
    // loop over it.
    std::vector<std::string> names;
    for (const auto& [name, u] : unsaved_) names.push_back(name);
    for (const std::string& name : names) {
        std::string error;
        writeNow(name, error);
    }
    // Still false while a written file waits to hear that it is kept.
    return unsaved_.empty();
}

// Picks the file whose unsaved text is oldest. A write merely under way is not reported; in a
// read-only folder everything waiting is.
UserFiles::NotSaved UserFiles::notSaved() const {
    const Unsaved* shown = nullptr;
    for (const auto& [name, u] : unsaved_)
        if ((u.failed || readOnly()) && (!shown || u.version < shown->version)) shown = &u;
    if (!shown) return {};
    return {shown->shownAs, readOnly() ? readOnlyReason_ : std::string("the save file cannot be written")};
}

std::string UserFiles::saveProblem() const {
    const NotSaved n = notSaved();
    return n.why.empty() ? "" : n.shownAs + " is not saved: " + n.why;
}

// Joins memory and disk, so a file not yet written is listed too; the set gives each name once, in
// sorted order.
std::vector<std::string> UserFiles::names() const {
    settle();
    std::set<std::string> found;
    for (const auto& [name, _] : unsaved_) found.insert(name);
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (validName(name) && it->is_regular_file(ec)) found.insert(name);
    }
    return {found.begin(), found.end()};
}

bool UserFiles::remove(const std::string& name, std::string& error) {
    if (!validName(name)) return error = "not a plain file name", false;
    settle();
    if (readOnly()) return error = readOnlyReason_, false;
    // Forgotten here as well, or the next retry would bring the file back.
    unsaved_.erase(name);
    std::error_code ec;
    const auto type = fs::symlink_status(dir_ / name, ec).type();
    if (type == fs::file_type::not_found || type == fs::file_type::none) return true;  // never on the disk
    // False without an error means the file was already gone, which counts as removed.
    if (!fs::remove(dir_ / name, ec) && ec) return error = ec.message(), false;
    return true;
}

std::string UserFiles::moveAside(const std::string& name, std::string& error) {
    if (!validName(name)) return error = "not a plain file name", "";
    settle();
    if (readOnly()) return error = readOnlyReason_, "";
    std::error_code ec;
    // Looks for a free name, as a rename can replace an existing file: "lap.json" becomes
    // "lap.json.broken-1", or "-2" if that is taken, up to 999. Returns the new name, or "" with
    // the reason in error.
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
