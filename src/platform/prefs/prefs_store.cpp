/*
 * Holds typed values in a map and turns them into JSON text and back. Changes go through the
 * setters and deletes, which raise version_; comparing it with savedVersion_ and submittedVersion_
 * tells what the disk has and what a writer already carries. Text leaves either through flush() on
 * the calling thread or through flushWhenDue() and a BackgroundWriter, whose outcomes come back in
 * takeWriteResults(). load() belongs before other use, since it takes the folder's lock and
 * settles whether this store may write; close() ends the writing.
 */
#include "prefs/prefs_store.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/json_limits.h"
#include "prefs/atomic_file.h"
#include "prefs/background_writer.h"


namespace sw {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Type = PrefsStore::Entry::Type;

namespace {

// JSON has no NaN or infinities; these spellings keep such a float from turning the file
// unreadable.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

// Other fields keep their defaults, so entries() never shows a stale value from a former type.
PrefsStore::Entry makeEntry(Type type, int i, float f, std::string s) {
    PrefsStore::Entry e;
    e.type = type;
    e.i = i;
    e.f = f;
    e.s = std::move(s);
    return e;
}

// These words are part of the file format: parseEntries compares against the same three, so a
// change here has to be made there too or saved files stop loading.
const char* typeName(Type t) {
    switch (t) {
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::String: return "string";
    }
    return "int";
}

// The double written for a float: its shortest decimal form when that reads back as the same
// float (so the file says 0.1, not 0.10000000149011612), else the float's exact value.
json floatToJson(float f) {
    if (std::isnan(f)) return kNaN;
    if (std::isinf(f)) return f < 0 ? kMinusInfinity : kInfinity;
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, f);
    // Read back as a double and then narrowed, since that is the way a later load goes. For 0.1f
    // the text is "0.1", the double 0.1 narrows to the same bits, and 0.1 is written. The bits are
    // compared, not the values, so -0 keeps its sign.
    double shortest = 0;
    std::from_chars(buf, written.ptr, shortest);
    // The shortest form of FLT_MAX reads back as a double just above it.
    if (std::fabs(shortest) <= std::numeric_limits<float>::max() &&
        std::bit_cast<std::uint32_t>(static_cast<float>(shortest)) ==
            std::bit_cast<std::uint32_t>(f))
        return shortest;
    return static_cast<double>(f);
}

// Takes any JSON number, so a hand-written 3 is a float as well, and of the strings only the three
// spellings floatToJson writes. Empty means the value has no float to stand for it.
std::optional<float> floatFromJson(const json& v) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == kNaN) return std::numeric_limits<float>::quiet_NaN();
        if (s == kInfinity) return std::numeric_limits<float>::infinity();
        if (s == kMinusInfinity) return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // Neighbouring floats just below FLT_MAX lie 2^104 apart, hence 2^103 for half a step. The
    // second test below is strict because exactly half a step above would round to infinity.
    // copysign lets -3.4028235e38 become -FLT_MAX.
    constexpr double kMax = std::numeric_limits<float>::max();
    // Decimals a little above FLT_MAX (such as "3.4028235e38") still mean FLT_MAX; beyond
    // half an ulp they would be infinity, and converting them is undefined.
    constexpr double kHalfUlpAboveMax = 0x1p103;
    if (std::fabs(d) <= kMax) return static_cast<float>(d);
    if (std::fabs(d) < kMax + kHalfUlpAboveMax) return static_cast<float>(std::copysign(kMax, d));
    return std::nullopt;
}

std::optional<int> intFromJson(const json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

// Fills `out` from the parsed document, or says what is wrong with it.
bool parseEntries(const std::string& text, std::map<std::string, PrefsStore::Entry>& out,
                  std::string& error) {
    json doc;
    if (!parseJsonText(text, doc, error)) return false;
    if (!doc.is_object()) {
        error = "top level is not an object";
        return false;
    }
    // One bad entry refuses the whole document. Entries reach `out` one by one, so after a failure
    // it may hold those before the bad one; a caller must not use it then.
    for (const auto& [key, item] : doc.items()) {
        const std::string where = "key \"" + key + "\": ";
        // The order matters: the [] look-ups do not report a missing key, so contains() has to be
        // asked first.
        if (!item.is_object() || !item.contains("type") || !item.contains("value") ||
            !item["type"].is_string()) {
            error = where + "expected {\"type\": ..., \"value\": ...}";
            return false;
        }
        const auto& type = item["type"].get_ref<const std::string&>();
        const json& value = item["value"];
        PrefsStore::Entry e;
        if (type == "int") {
            const auto i = intFromJson(value);
            if (!i) {
                error = where + "value is not an int";
                return false;
            }
            e = makeEntry(Type::Int, *i, 0, {});
        } else if (type == "float") {
            const auto f = floatFromJson(value);
            if (!f) {
                error = where + "value is not a float";
                return false;
            }
            e = makeEntry(Type::Float, 0, *f, {});
        } else if (type == "string") {
            if (!value.is_string()) {
                error = where + "value is not a string";
                return false;
            }
            e = makeEntry(Type::String, 0, 0, value.get<std::string>());
        } else {
            error = where + "unknown type \"" + type + "\"";
            return false;
        }
        out[key] = std::move(e);
    }
    return true;
}

}  // namespace

PrefsStore::PrefsStore(fs::path file, Log& log)
    : file_(std::move(file)), log_(log), writer_(replaceFile), keptCheck_(whenKept) {}
// Defaulted here because destroying or moving the unique_ptr members needs the whole types, which
// the header only declares.
PrefsStore::~PrefsStore() = default;
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;

void PrefsStore::load() {
    // A write still under way has to end first, or the read below could see the file from before
    // it and its result would arrive after the versions were reset.
    waitForWrites();
    entries_.clear();
    // Unsaved changes are dropped with the entries, so the store counts as clean. version_ itself
    // is not set back, so version numbers are not handed out twice.
    savedVersion_ = submittedVersion_ = version_;
    // Taken once and held until close(); a second load() keeps the first one's verdict on
    // readOnly_.
    if (!lock_) {
        lock_ = std::make_unique<FileLock>(file_);
        readOnly_ = !lock_->held();
        readOnlyReason_ = !readOnly_                 ? ""
                          : lock_->takenByAnother()  ? "another copy of the game is running"
                          : lock_->folderReadOnly() ? "the save folder is read-only"
                                                     : "the save folder cannot be used";
        if (readOnly_) log_.warning("prefs: " + lock_->problem() + "; this copy saves nothing");
        else removeTemporaries(file_);  // ours alone now: what is left is from a crash
    }

    // Only a file that is truly absent means a quiet empty start. symlink_status does not follow
    // links, so a dangling link goes on to the read below.
    std::error_code ec;
    if (fs::symlink_status(file_, ec).type() == fs::file_type::not_found) return;

    // Parsed into a map of its own, so entries_ stays empty rather than half filled when the text
    // is bad.
    std::string text, error;
    std::map<std::string, Entry> parsed;
    if (!readWholeFile(file_, text, error) || !parseEntries(text, parsed, error)) {
        moveAside(error);
        return;
    }
    entries_ = std::move(parsed);
}

void PrefsStore::moveAside(const std::string& reason) {
    fs::path aside;
    std::error_code ec;
    // A free number is looked for because a rename can replace an existing file, and with it an
    // earlier kept copy. With ".corrupt-1" taken, the file becomes ".corrupt-2".
    for (int n = 1;; ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        // symlink_status, so even a dangling link counts as taken. An unexpected error ends the
        // search too; the rename below then reports it.
        const auto type = fs::symlink_status(aside, ec).type();
        if (type == fs::file_type::not_found || type == fs::file_type::none) break;
    }
    fs::rename(file_, aside, ec);
    if (ec) {
        log_.error("prefs: cannot read " + file_.string() + " (" + reason +
                   "), and moving it to " + aside.string() + " failed: " + ec.message() +
                   "; starting empty");
        return;
    }
    log_.error("prefs: cannot read " + file_.string() + " (" + reason + "); kept it as " +
               aside.string() + " and starting empty");
}

bool PrefsStore::parse(const std::string& text, std::map<std::string, Entry>& out, std::string& error) {
    return parseEntries(text, out, error);
}

// A key held as another type gives null just like a missing one. That makes the getters fall back
// to their default and the setters treat a change of type as a change. The pointer is into
// entries_, so it is good only until that entry is erased.
const PrefsStore::Entry* PrefsStore::find(const std::string& key, Entry::Type type) const {
    const auto it = entries_.find(key);
    return it != entries_.end() && it->second.type == type ? &it->second : nullptr;
}

int PrefsStore::getInt(const std::string& key, int defaultValue) const {
    const Entry* e = find(key, Type::Int);
    return e ? e->i : defaultValue;
}

float PrefsStore::getFloat(const std::string& key, float defaultValue) const {
    const Entry* e = find(key, Type::Float);
    return e ? e->f : defaultValue;
}

std::string PrefsStore::getString(const std::string& key, const std::string& defaultValue) const {
    const Entry* e = find(key, Type::String);
    return e ? e->s : defaultValue;
}

// Setting the value already held leaves version_ alone, so a caller may repeat it every frame
// without causing a save. The whole entry is replaced, which also drops a former type's value.
void PrefsStore::setInt(const std::string& key, int value) {
    if (const Entry* e = find(key, Type::Int); e && e->i == value) return;
    entries_[key] = makeEntry(Type::Int, value, 0, {});
    ++version_;
}

void PrefsStore::setFloat(const std::string& key, float value) {
    // Bitwise, so rewriting NaN is a no-op and 0 → -0 is still a change.
    if (const Entry* e = find(key, Type::Float);
        e && std::bit_cast<std::uint32_t>(e->f) == std::bit_cast<std::uint32_t>(value))
        return;
    entries_[key] = makeEntry(Type::Float, 0, value, {});
    ++version_;
}

void PrefsStore::setString(const std::string& key, const std::string& value) {
    if (const Entry* e = find(key, Type::String); e && e->s == value) return;
    entries_[key] = makeEntry(Type::String, 0, 0, value);
    ++version_;
}

// True for a key of any type, so getInt can still return its default for a key this reports.
bool PrefsStore::hasKey(const std::string& key) const { return entries_.count(key) != 0; }

void PrefsStore::deleteKey(const std::string& key) {
    if (entries_.erase(key) != 0) ++version_;
}

void PrefsStore::deleteAll() {
    if (entries_.empty()) return;
    entries_.clear();
    ++version_;
}

std::string PrefsStore::serialize() {
    json doc = json::object();
    for (const auto& [key, e] : entries_) {
        json value;
        switch (e.type) {
            case Type::Int: value = e.i; break;
            case Type::Float: value = floatToJson(e.f); break;
            case Type::String: value = e.s; break;
        }
        // An int 5 under "gold" becomes "gold": {"type": "int", "value": 5}, the shape
        // parseEntries demands.
        doc[key] = {{"type", typeName(e.type)}, {"value", std::move(value)}};
    }
    std::string text;
    try {
        text = doc.dump(2);
    } catch (const json::type_error&) {
        // Invalid UTF-8 in a key or string; saving it mangled beats not saving at all.
        log_.warning("prefs: invalid UTF-8 in " + file_.string() + " replaced with U+FFFD");
        // Only the written text is altered: entries_ keeps the original bytes for this run, and
        // the next load reads the replacement characters.
        text = doc.dump(2, ' ', false, json::error_handler_t::replace);
    }
    text += '\n';
    return text;
}

void PrefsStore::noteSaved() {
    if (failing_) log_.info("prefs: " + file_.string() + " is saved again");
    failing_ = false;
    backoff_ = 0;
}

// Only the first failure in a row is logged; failing_ stays set until noteSaved(), and
// whyNotSaved() reads it for the player's message.
void PrefsStore::noteFailure(const std::string& error) {
    if (!failing_) log_.error("prefs: saving " + file_.string() + " failed: " + error + "; trying again later");
    failing_ = true;
}

bool PrefsStore::flush() {
    if (!dirty()) return true;
    if (readOnly_ || closed_) return false;
    // A background write still under way would otherwise land after this one, older over newer.
    waitForWrites();
    // Asked again because the write just waited for may have carried the newest contents, which
    // leaves nothing to do.
    if (!dirty()) return true;

    std::string error;
    if (!writer_(file_, serialize(), error)) {
        noteFailure(error);
        return false;
    }
    noteSaved();
    // Both move together, so flushWhenDue() sees neither a change to save nor a write under way.
    savedVersion_ = submittedVersion_ = version_;
    return true;
}

void PrefsStore::flush(std::function<void(bool)> done) {
    if (!flush()) return done(false);
    // The callback holds the shared list and not `this`, as the answer may come after the store is
    // destroyed. It carries the version the answer is about, since the store may have changed by
    // then. `done` may run before this call returns or later, as the check decides.
    keptCheck_([lost = lost_, version = savedVersion_, done = std::move(done)](bool ok, const std::string& error) {
        if (!ok) lost->push_back({version, error});
        done(ok);
    });
}

void PrefsStore::close() {
    flush();
    waitForWrites();
    closed_ = true;
    // The writer goes before the lock: its destructor finishes its work, so no write of this copy
    // is under way once another can take the folder.
    background_.reset();
    lock_.reset();
}

void PrefsStore::flushWhenDue(double now) {
    // Results first, as they decide the test below: a success can clear dirty(), a failure sets
    // nextTry_. With version 7 handed over and not yet ended, the store is dirty but
    // submittedVersion_ equals version_, so nothing is sent; a change to 8 is sent at once, unless
    // a retry delay is running.
    takeWriteResults();
    if (!dirty() || readOnly_ || closed_ || submittedVersion_ == version_ || now < nextTry_) return;
    if (!background_) background_ = std::make_unique<BackgroundWriter>();
    // The text is made here, on the calling thread, and the job gets its own copies, so the
    // background thread never touches entries_.
    background_->submit({writer_, file_, serialize(), version_});
    submittedVersion_ = version_;
    submittedAt_ = now;
}

void PrefsStore::waitForWrites() {
    if (background_) background_->wait();
    // Without this the versions would not yet show how the writes just waited for had ended.
    takeWriteResults();
}

void PrefsStore::takeWriteResults() {
    // If version 5 was lost and is still the saved one, both versions drop to 4: the store is
    // dirty again and 5 no longer counts as handed over. If 6 was saved since, the loss is only
    // noted. The test for above 0 keeps the subtraction from wrapping round.
    for (const Lost& l : std::exchange(*lost_, {})) {
        noteFailure(l.error);
        // Unless newer contents were kept since, these go out again with the next frame's save.
        if (l.version > 0 && savedVersion_ == l.version) savedVersion_ = submittedVersion_ = l.version - 1;
    }
    if (!background_) return;
    for (const auto& r : background_->takeResults()) {
        if (r.ok) {
            // Never lowered by the result of an older write. If 7 ended well while version_ is 8,
            // the store stays dirty.
            savedVersion_ = std::max(savedVersion_, r.version);
            noteSaved();
            continue;
        }
        noteFailure(r.error);
        // Only the newest write's failure calls for another try; a newer one already replaces an older.
        if (r.version != submittedVersion_) continue;
        // Without this flushWhenDue() would go on taking the failed version for one under way and
        // never send it again.
        submittedVersion_ = savedVersion_;
        // Gives 1, 2, 4, 8, 16, 32 and then 60 seconds. The delay counts from when the write was
        // handed over: a second failure in a row of a write submitted at 100 is tried again from
        // 102.
        backoff_ = std::min(backoff_ > 0 ? backoff_ * 2 : 1.0, 60.0);
        nextTry_ = submittedAt_ + backoff_;
    }
}

std::string PrefsStore::readOnlyReason() const { return readOnlyReason_; }

// Being read-only is asked first: such a store makes no write, so failing_ would not tell of it.
std::string PrefsStore::whyNotSaved() const {
    if (readOnly_) return readOnlyReason_;
    if (failing_) return "the save file cannot be written";
    return "";
}

std::string PrefsStore::saveProblem() const {
    const std::string why = whyNotSaved();
    return why.empty() ? "" : "Progress is not saved: " + why;
}


}  // namespace sw
