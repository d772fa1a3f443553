#pragma once
// Private to the SDL backend.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace sw {

// SDL's software renderer stretches a picture that reaches past an edge of the screen into a
// temporary of its whole drawn size, then copies the part on the screen: a ground column drawn
// 10,000 pixels tall costs tens of megabytes of work a frame for the thousand rows that show.
// This draws the same pixels (SDL's own nearest and bilinear sampling, to the bit, the bilinear
// as its SSE2 and NEON code weighs) computing only the rows and columns on the screen. Other renderers, and pictures SDL draws directly,
// are left to SDL.
class ClippedStretch {
public:
    explicit ClippedStretch(SDL_Renderer* renderer);
    ~ClippedStretch();
    ClippedStretch(const ClippedStretch&) = delete;
    ClippedStretch& operator=(const ClippedStretch&) = delete;

    // Whether textures must be made streaming (readable) for draw to take them.
    bool active() const { return active_; }
    // The format pictures are made in, as SDL_CreateTextureFromSurface would pick it.
    Uint32 textureFormat() const { return format_; }
    // Draws the whole texture unturned and unmirrored over `dst` on a screen of this size (the
    // texture's colour, alpha and blend mode as set) if SDL would stretch it through a
    // temporary; false if SDL should draw it itself.
    bool draw(SDL_Texture* texture, const SDL_FRect& dst, int screenWidth, int screenHeight);

private:
    SDL_Renderer* renderer_;
    bool active_ = false;
    Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;
    SDL_Texture* scratch_ = nullptr;  // the part on the screen, grown as needed
    int scratchW_ = 0, scratchH_ = 0;
    struct Column {
        int index;
        int weight;
    };
    std::vector<Column> columns_;  // each column's source pixel and its neighbour's weight
};

}  // namespace sw
