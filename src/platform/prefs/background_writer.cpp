#include "prefs/background_writer.h"

#ifdef __EMSCRIPTEN__
#include "web/web_storage.h"
#endif

namespace sw {

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined with the mutex released, since run needs it to finish.
    if (thread_.joinable()) thread_.join();
}

void BackgroundWriter::submit(Job job) {
#ifdef __EMSCRIPTEN__
    // A page has no thread to spare: the write is made now, into the folder in memory, and
    // reported once IndexedDB holds it.
    Result result;
    result.version = job.version;
    result.ok = job.write(job.file, job.text, result.error);
    if (!result.ok) return results_.push_back(std::move(result));
    webAfterStored([results = webResults_, result](bool ok, const std::string& error) mutable {
        result.ok = ok;
        if (!ok) result.error = "the browser did not store it: " + error;
        results->push_back(std::move(result));
    });
    return;
#endif
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(job);
        // Started on first use, so a store that is never saved in the background costs no thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
}

void BackgroundWriter::wait() {
#ifdef __EMSCRIPTEN__
    return;  // the browser's storage cannot be waited for; its results come in later frames
#endif
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

std::vector<BackgroundWriter::Result> BackgroundWriter::takeResults() {
    std::lock_guard lock(mutex_);
    std::vector<Result> out;
    out.swap(results_);
#ifdef __EMSCRIPTEN__
    for (Result& r : *webResults_) out.push_back(std::move(r));
    webResults_->clear();
#endif
    return out;
}

void BackgroundWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) return;  // stopping with nothing left to write
        Job job = std::move(*pending_);
        pending_.reset();
        // Set under the same lock that empties the slot, so wait never sees a job in neither
        // place.
        busy_ = true;
        lock.unlock();
        Result result;
        result.version = job.version;
        result.ok = job.write(job.file, job.text, result.error);
        lock.lock();
        busy_ = false;
        results_.push_back(std::move(result));
        idle_.notify_all();
    }
}

}  // namespace sw
