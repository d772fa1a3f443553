// SDL_image's functions the game calls, by their own names, from the library opened the first
// time one of them is called: the pictures come from the art cache, so a run may never need
// it, and its PNG, JPEG, TIFF and WebP libraries no longer load before the first frame. A
// function the game starts to call must be added here (the link says which).
#include <SDL.h>
#include <SDL_image.h>

#include <optional>

#include "core/shared_library.h"

namespace sw {
namespace {

#ifdef __ANDROID__
const char* const kImageLibrary = "libSDL2_image.so";
#else
const char* const kImageLibrary = "libSDL2_image-2.0.so.0";
#endif

struct ImageCalls {
    decltype(&IMG_Load) Load;
    decltype(&IMG_LoadSizedSVG_RW) LoadSizedSVG_RW;
    decltype(&IMG_SavePNG) SavePNG;
};

// Opened once per process, by whichever thread asks first; null (and SDL's error set on this
// thread, naming the library) if it cannot be.
const ImageCalls* imageCalls() {
    static std::string error;
    static const std::optional<ImageCalls> calls = []() -> std::optional<ImageCalls> {
        SharedLibrary lib;
        ImageCalls c{};
        if (lib.open({kImageLibrary}) && lib.find(c.Load, "IMG_Load") &&
            lib.find(c.LoadSizedSVG_RW, "IMG_LoadSizedSVG_RW") && lib.find(c.SavePNG, "IMG_SavePNG"))
            return c;
        error = lib.error();
        return std::nullopt;
    }();
    if (!calls) SDL_SetError("%s", error.c_str());
    return calls ? &*calls : nullptr;
}

}  // namespace
}  // namespace sw

SDL_Surface* IMG_Load(const char* file) {
    const sw::ImageCalls* img = sw::imageCalls();
    return img ? img->Load(file) : nullptr;
}

SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height) {
    const sw::ImageCalls* img = sw::imageCalls();
    return img ? img->LoadSizedSVG_RW(src, width, height) : nullptr;
}

int IMG_SavePNG(SDL_Surface* surface, const char* file) {
    const sw::ImageCalls* img = sw::imageCalls();
    return img ? img->SavePNG(surface, file) : -1;
}
