#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sw {

// Writes files on a thread of its own, one at a time and in the order they were handed over.
// A write handed over while another waits replaces it: only the newest contents matter.
class BackgroundWriter {
public:
    using Writer = std::function<bool(const std::filesystem::path&, const std::string&, std::string& error)>;
    struct Job {
        Writer write;
        std::filesystem::path file;
        std::string text;
        std::uint64_t version = 0;
    };
    struct Result {
        std::uint64_t version = 0;
        bool ok = false;
        std::string error;
    };

    BackgroundWriter() = default;
    // Finishes what was handed over before the thread ends.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void submit(Job job);
    // Blocks until every write handed over has ended.
    void wait();
    // The ends of writes since the last call, oldest first.
    std::vector<Result> takeResults();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Job> pending_;
    bool busy_ = false, stopping_ = false;
    std::vector<Result> results_;
#ifdef __EMSCRIPTEN__
    // Filled by the browser's storage, which may answer after this writer is gone.
    std::shared_ptr<std::vector<Result>> webResults_ = std::make_shared<std::vector<Result>>();
#endif
    std::thread thread_;  // last, so it starts after the rest exists
};

}  // namespace sw
