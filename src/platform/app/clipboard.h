#pragma once
#include <string>

namespace sw {

// The text clipboard: the desktop's (or the phone's) once a window is open, a private one in
// headless runs and tests so nothing leaves the process.
class Clipboard {
public:
    // Longer clipboard contents are not game data; reading them yields "" .
    static constexpr std::size_t kMaxText = 64 * 1024;

    void useSystem(bool on) { system_ = on; }
    bool usesSystem() const { return system_; }

    std::string text() const;
    bool setText(const std::string& text);

private:
    bool system_ = false;
    std::string local_;
};

}  // namespace sw
