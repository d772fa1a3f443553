#pragma once
#include "scene/system.h"
#include "ui/rect.h"

namespace sw {

class DesktopAds;
class Input;
struct DrawList;
struct Screen;

// The desktop stand-in's video on screen: while a video plays it covers the whole game,
// counts down, and takes every press and key, so only its close button (or Escape) acts.
class VideoPanel : public System {
public:
    // Draw it by adding draw() as an overlay above the canvases (layer kOverlayLayer).
    VideoPanel(DesktopAds& ads, Input& input, const Screen& screen);
    static constexpr int kOverlayLayer = 100;

    void pointerCalls() override;
    void draw(DrawList& out) const;
    // The close button, in screen pixels from the bottom-left.
    Rect closeButton() const;

private:
    DesktopAds& ads_;
    Input& input_;
    const Screen& screen_;
    bool pressedClose_ = false;
};

}  // namespace sw
