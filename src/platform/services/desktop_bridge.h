#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "services/android_bridge.h"

namespace sw {

class Application;

// On a desktop there is no Java: this bridge knows just enough of Android's intents to turn a
// shared text into the desktop's own way of sharing — a mail with the subject and the text,
// handed to the desktop's handler, and the text on the clipboard. Every share is recorded.
class DesktopAndroidBridge : public AndroidBridge {
public:
    // The error of a share that reached no mail program (the text was still copied).
    static constexpr const char* kNoMailProgram = "no mail program is set up on this desktop";
    struct Share {
        std::string subject, text, title;
    };
    explicit DesktopAndroidBridge(Application& app) : app_(app) {}

    JavaRef findClass(const std::string& name) override;
    JavaRef newObject(const std::string& className, const std::string& signature,
                      const std::vector<JavaArg>& args) override;
    std::string getStaticString(const JavaRef& cls, const std::string& field) override;
    JavaRef callObject(const JavaRef& target, const std::string& method, const std::string& signature,
                       const std::vector<JavaArg>& args) override;
    JavaRef callStaticObject(const JavaRef& cls, const std::string& method, const std::string& signature,
                             const std::vector<JavaArg>& args) override;
    void callVoid(const JavaRef& target, const std::string& method, const std::string& signature,
                  const std::vector<JavaArg>& args) override;
    JavaRef currentActivity() override;

    void setClipboard(std::function<void(const std::string&)> clipboard) { clipboard_ = std::move(clipboard); }
    // A platform's own share sheet (a browser's Web Share); when it takes the share (true), no
    // mail is opened and nothing is put on the clipboard.
    void setSharer(std::function<bool(const Share&)> sharer) { sharer_ = std::move(sharer); }
    const std::vector<Share>& shared() const { return shared_; }
    nlohmann::json record() const;
    // The mail a share becomes: mailto: with the subject and the body percent-encoded.
    static std::string mailFor(const Share& share);

private:
    JavaRef fail(const std::string& why);
    Application& app_;
    std::function<void(const std::string&)> clipboard_;
    std::function<bool(const Share&)> sharer_;
    std::vector<Share> shared_;
};

}  // namespace sw
