/*
 * Decides which addresses may be opened and keeps the quality level. openURL tests an address with
 * isWebAddress and isMailAddress, records it if one accepts it, and outside the editor passes it
 * to the handler, which must be set beforehand. A new quality level is clamped first and then told
 * to the listeners.
 */
#include "core/application.h"

#include <algorithm>
#include <cctype>

namespace sw {

// The match is exact and case-sensitive; an unknown name leaves `out` untouched.
bool Application::parsePlatform(const std::string& name, Platform& out) {
    for (Platform p : {Platform::android, Platform::desktop, Platform::editor})
        if (name == toString(p)) {
            out = p;
            return true;
        }
    return false;
}

const char* Application::toString(Platform p) {
    switch (p) {
        case Platform::android: return "android";
        case Platform::desktop: return "desktop";
        case Platform::editor: return "editor";
    }
    return "desktop";
}

bool Application::isWebAddress(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
    const std::size_t hostStart = lower.rfind("https://", 0) == 0 ? 8 : 7;
    // A host must follow, and no control characters or spaces may ride along to the handler.
    const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    return scheme && clean && url.size() > hostStart && url[hostStart] != '/';
}

bool Application::isMailAddress(const std::string& url) {
    std::string lower = url.substr(0, 7);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Subject and body come percent-encoded: nothing raw may reach the mail handler.
    const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c >= 0x7f; });
    return lower == "mailto:" && clean && url.size() > 7;
}

bool Application::openURL(const std::string& url) {
    if (!isWebAddress(url) && !isMailAddress(url)) return false;
    opened_.push_back(url);
    // Without a handler an accepted address still counts as opened.
    if (platform_ != Platform::editor && urlHandler_) return urlHandler_(url);
    return true;
}

void Application::setQualityLevel(int level) {
    // The inner max keeps the upper bound from falling below 0 when the count is 0, as std::clamp
    // needs ordered bounds.
    level = std::clamp(level, 0, std::max(0, qualityCount_ - 1));
    quality_ = level;
    for (auto& l : qualityListeners_) l(level);
}

}  // namespace sw
