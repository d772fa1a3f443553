/*
 * Reads single pixels from a captured frame and moves frames to and from PNG files through SDL
 * surfaces.
 */
#include "render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace sw {

Color Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Rows are stored from the top while y counts from the bottom: in a 4 by 3 image, (1, 0)
    // starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool savePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    // The surface borrows the image's pixels instead of copying them, so freeing it leaves the
    // image intact.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok) error = "cannot write " + file.string() + ": " + SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return ok;
}

bool loadPng(const std::filesystem::path& file, Image& out, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    // Whatever format the file decodes to becomes four bytes per pixel, the layout Image holds.
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!s) {
        error = "cannot read " + file.string() + ": " + SDL_GetError();
        return false;
    }
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(static_cast<std::size_t>(s->w) * s->h * 4);
    SDL_LockSurface(s);
    // Copied row by row because a surface's pitch may exceed the width in bytes.
    for (int row = 0; row < s->h; ++row)
        std::memcpy(&out.rgba[static_cast<std::size_t>(row) * s->w * 4], static_cast<const std::uint8_t*>(s->pixels) + row * s->pitch,
                    static_cast<std::size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace sw
