#include "data/parsed_files.h"

#include <nlohmann/json.hpp>

#include "data/json_limits.h"
#include "files/asset_files.h"

namespace sw {

namespace {
ParsedFiles::Parsed parse(const std::string& text) {
    auto json = std::make_shared<nlohmann::json>();
    std::string error;
    if (parseJsonText(text, *json, error)) return {std::move(json), ""};
    return {nullptr, std::move(error)};
}
}  // namespace

ParsedFiles::~ParsedFiles() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    // Joined outside the lock, because work() has to take mutex_ again to finish its current file
    // and see stopping_.
    if (thread_.joinable()) thread_.join();
}

void ParsedFiles::prefetch(const std::vector<std::string>& names) {
#ifdef __EMSCRIPTEN__
    // Without a thread to spare, parsing ahead would only move the work into another frame.
    (void)names;
    return;
#endif
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.insert(queue_.end(), names.begin(), names.end());
    if (running_) return;
    // A thread that ran out of work has left the lock for good: joining it here cannot wait long.
    if (thread_.joinable()) thread_.join();
    running_ = true;
    thread_ = std::thread([this] { work(); });
}

void ParsedFiles::work() {
    std::unique_lock lock(mutex_);
    while (!stopping_ && !queue_.empty()) {
        const std::string name = std::move(queue_.front());
        queue_.pop_front();
        if (entries_.count(name) || busy_.count(name)) continue;
        busy_.insert(name);
        lock.unlock();
        std::string text, error;
        const bool read = files_.read(name, text, error);
        Parsed parsed = read ? parse(text) : Parsed{};
        lock.lock();
        busy_.erase(name);
        // A file that cannot be read is left for the load to report.
        if (read) {
            ++parses_;
            entries_.emplace(name, Entry{std::move(text), std::move(parsed)});
        }
        // Sent after a failed read too: a get() waiting for this name would otherwise sleep on. It
        // then parses the text it was given.
        done_.notify_all();
    }
    running_ = false;
}

ParsedFiles::Parsed ParsedFiles::get(const std::string& name, const std::string& text) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return !busy_.count(name); });
    if (auto it = entries_.find(name); it != entries_.end() && it->second.text == text) return it->second.parsed;
    busy_.insert(name);
    lock.unlock();
    Parsed parsed = parse(text);
    lock.lock();
    busy_.erase(name);
    ++parses_;
    // A parse of older text may still be kept under this name, and emplace would leave it there.
    entries_.insert_or_assign(name, Entry{text, parsed});
    done_.notify_all();
    return parsed;
}

int ParsedFiles::parses() const {
    std::lock_guard lock(mutex_);
    return parses_;
}

}  // namespace sw
