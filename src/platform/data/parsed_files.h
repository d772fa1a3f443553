#pragma once
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <thread>
#include <vector>

namespace sw {

class AssetFiles;

// Data files of one assets folder, parsed once and kept, so that loading a scene only builds
// its objects. A background thread may parse the files a run is going to need ahead of time;
// whoever asks first parses, the other waits for it. A kept parse is used only while the file
// still holds the very text it was made from, so an edited file is always parsed again.
class ParsedFiles {
public:
    struct Parsed {
        std::shared_ptr<const nlohmann::json> json;  // null if the text is not valid JSON
        std::string error;                           // then why, as parseJsonText says it
    };

    explicit ParsedFiles(const AssetFiles& files) : files_(files) {}
    ~ParsedFiles();  // waits for the file being parsed, drops the rest
    ParsedFiles(const ParsedFiles&) = delete;
    ParsedFiles& operator=(const ParsedFiles&) = delete;

    // Reads and parses these files on a background thread, in order, skipping any already kept.
    void prefetch(const std::vector<std::string>& names);
    // The parse of `text`, the file `name` as it was just read.
    Parsed get(const std::string& name, const std::string& text);
    // How many times text was parsed, here or in the background.
    int parses() const;

private:
    struct Entry {
        std::string text;
        Parsed parsed;
    };
    void work();

    const AssetFiles& files_;
    mutable std::mutex mutex_;
    std::condition_variable done_;  // a file was parsed
    std::map<std::string, Entry> entries_;
    std::deque<std::string> queue_;
    std::set<std::string> busy_;  // being parsed now, here or in the background
    bool stopping_ = false;
    bool running_ = false;  // the background thread has work or is at it
    int parses_ = 0;
    std::thread thread_;
};

}  // namespace sw
