#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sw {

struct Project;

// What the running platform offers the game: its kind, quit, outside addresses and the
// graphics quality level.
class Application {
public:
    enum class Platform { android, desktop, editor };
    static bool parsePlatform(const std::string& name, Platform& out);
    static const char* toString(Platform p);

    explicit Application(Platform platform = Platform::desktop) : platform_(platform) {}

    Platform platform() const { return platform_; }
    bool isAndroid() const { return platform_ == Platform::android; }
    bool isEditor() const { return platform_ == Platform::editor; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Opens an http(s) or mailto address with the default handler; anything else is refused
    // (false). In the editor platform and headless runs nothing leaves the machine; the address
    // is recorded.
    bool openURL(const std::string& url);
    const std::vector<std::string>& opened() const { return opened_; }
    void setUrlHandler(std::function<bool(const std::string&)> handler) { urlHandler_ = std::move(handler); }

    // Graphics quality: an index into the project's named levels.
    int qualityLevel() const { return quality_; }
    void setQualityLevel(int level);
    void setQualityLevelCount(int count) { qualityCount_ = count; }
    int qualityLevelCount() const { return qualityCount_; }
    void onQualityChanged(std::function<void(int)> listener) { qualityListeners_.push_back(std::move(listener)); }

    static bool isWebAddress(const std::string& url);
    static bool isMailAddress(const std::string& url);

    // Whether the game has the focus, as the platform last reported it; a run starts with it.
    bool focused() const { return focused_; }
    void setFocused(bool on) { focused_ = on; }

private:
    Platform platform_;
    bool quitRequested_ = false;
    bool focused_ = true;
    std::vector<std::string> opened_;
    std::function<bool(const std::string&)> urlHandler_;
    int quality_ = 0;
    int qualityCount_ = 1;
    std::vector<std::function<void(int)>> qualityListeners_;
};

}  // namespace sw
