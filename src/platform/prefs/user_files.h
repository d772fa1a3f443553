#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "prefs/atomic_file.h"

namespace sw {

// Files the game keeps of its own beside the preferences store, in the per-user data folder.
// Names are plain file names (letters, digits, '-', '_', '.'; no folders), so a name taken
// from data can never point elsewhere.
// What is handed over is kept in memory until it is known to be on the disk: a file that
// cannot be written (a full disk, a read-only folder, a folder another copy of the game has)
// reads back as handed over, is tried again, and saveProblem() tells the player.
class BackgroundWriter;
class Log;

class UserFiles {
public:
    UserFiles(std::filesystem::path dir, Log& log);
    ~UserFiles();  // a write still under way is finished first

    const std::filesystem::path& dir() const { return dir_; }
    static bool validName(const std::string& name);

    // One running game per folder, as for the preferences store, whose lock is the folder's.
    // Held: this copy writes, and first removes what writes cut short by a kill left behind.
    // Not held: it reads but never writes or renames, and `whyNot` is what the player is told
    // ("another copy of the game is running").
    void useFolder(bool held, const std::string& whyNot);
    bool readOnly() const { return !readOnlyReason_.empty(); }
    const std::string& readOnlyReason() const { return readOnlyReason_; }

    // On the disk or kept in memory.
    bool exists(const std::string& name) const;
    // The newest contents handed over, also those not on the disk yet; false with a reason
    // when there are none or the file cannot be read.
    bool read(const std::string& name, std::string& out, std::string& error) const;
    // Replaces the file atomically, now: a crash leaves the old contents or the new, never a
    // mix. False with the reason if it could not be written; it is then kept and tried again.
    // (In a browser it stays kept in memory until IndexedDB has it.)
    // `shownAs` names the file to the player ("The course").
    bool write(const std::string& name, const std::string& text, std::string& error,
               const std::string& shownAs = "A file");
    // The same write on a thread of its own, returning at once: for a write nobody waits on
    // (a scene's first frame must not wait for the disk). Every other call here waits for it
    // first, so what is read is what was written last.
    void writeInBackground(const std::string& name, const std::string& text, const std::string& shownAs = "A file");
    // The frame's part: takes in how a background write ended and, once the wait after a
    // failure is over (1 s, then twice as long each time, up to a minute), hands the oldest
    // file not on the disk to the writer. It never waits for the disk.
    void retryWhenDue(double now);
    // Blocks until a write under way has ended and takes in how it ended.
    void waitForWrites() const { settle(); }
    // Quit and suspend: writes every file kept in memory, waiting; false if one still is not
    // on the disk.
    bool flush();
    // What the player is told while a file is not on the disk; "" when every one is.
    std::string saveProblem() const;
    // The plain names of the files here (on the disk or kept in memory), sorted.
    std::vector<std::string> names() const;
    // Removes the file, also a copy kept in memory; false with the reason.
    bool remove(const std::string& name, std::string& error);
    // The same in parts: the file shown (the oldest not on the disk) and why; both "" when none.
    struct NotSaved {
        std::string shownAs, why;
    };
    NotSaved notSaved() const;
    // Renames the file to a free "<name>.broken-N"; returns that name, or "" with the reason.
    std::string moveAside(const std::string& name, std::string& error);

    // How a file is written (tests put a failing one in).
    using Writer = std::function<bool(const std::filesystem::path&, const std::string&, std::string& error)>;
    void setWriter(Writer writer) { writer_ = std::move(writer); }
    // How a write made is known to be kept (whenKept: at once on a desktop, a browser's storage
    // later; tests hold the answer back). Until then the file stays in memory as not yet on the
    // disk; a loss is shown and tried again like a failed write.
    void setKeptCheck(KeptCheck check) { keptCheck_ = std::move(check); }

private:
    struct Unsaved {
        std::string text, shownAs;
        std::uint64_t version = 0;
        bool failed = false;  // its last write failed
        bool keeping = false;  // written, the answer whether it is kept not in yet
    };
    struct Answer {
        std::string name;
        std::uint64_t version = 0;
        bool ok = false;
        std::string error;
    };
    void takeAnswers() const;
    void settle() const;
    void takeResults() const;
    bool writeNow(const std::string& name, std::string& error);
    void noteSaved(const std::string& name, std::uint64_t version) const;
    void noteFailure(const std::string& name, const std::string& error, double triedAt) const;
    void keep(const std::string& name, const std::string& text, const std::string& shownAs);
    void submit(const std::string& name, double now);

    std::filesystem::path dir_;
    Log& log_;
    Writer writer_;
    std::string readOnlyReason_;
    // Newest contents not known to be on the disk; a write carries the version it saves, so a
    // late result of an older one never passes for the newest.
    mutable std::map<std::string, Unsaved> unsaved_;
    std::uint64_t version_ = 0;
    mutable std::string inFlight_;  // the file the writer has, "" if none
    mutable bool failing_ = false;
    mutable double backoff_ = 0, nextTry_ = 0;
    double now_ = 0, submittedAt_ = 0;
    std::unique_ptr<BackgroundWriter> background_;
    KeptCheck keptCheck_;
    // The kept check's answers, taken in with the background's results; it may answer after
    // these files are gone.
    std::shared_ptr<std::vector<Answer>> answers_ = std::make_shared<std::vector<Answer>>();
};

}  // namespace sw
