/*
 * Reads and writes either the private string or SDL's clipboard, as system_ selects; SDL's text is
 * copied before its buffer is freed.
 */
#include "app/clipboard.h"

#include <SDL.h>

namespace sw {

std::string Clipboard::text() const {
    if (!system_) return local_;
    char* t = SDL_GetClipboardText();
    if (!t) return {};
    std::string out = t;
    SDL_free(t);
    return out.size() > kMaxText ? std::string() : out;
}

bool Clipboard::setText(const std::string& text) {
    if (!system_) {
        local_ = text;
        return true;
    }
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace sw
