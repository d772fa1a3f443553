#pragma once
#include <filesystem>
#include <string>

#include "data/project.h"
#include "render/draw_list.h"
#include "render/image.h"

namespace sw {

// Executes a frame's draw list. The draw pass is the same for every backend; only this
// last step differs.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // The frame is complete: show it (or not, offscreen). False if it was held back because
    // pictures it shows are still being made; waitingForArt then says when to present it again.
    virtual bool present(const DrawList& frame) = 0;
    // After a held frame: takes in the pictures made meanwhile; true while the frame must still
    // wait for some.
    virtual bool waitingForArt() { return false; }
    // The frame last shown lacks pictures still being made: the next is drawn even if the same.
    virtual bool incomplete() const { return false; }
    // A window's backend, whose frames may be held unshown (the window keeps the last picture).
    virtual bool holdsFrames() const { return false; }
    // Draws the frame and reads its pixels back; false with the reason.
    virtual bool capture(const DrawList& frame, Image& out, std::string& error) = 0;
    // Art is rasterised anew at the level's texture share and smoothing.
    virtual void setQuality(const QualityLevel&) {}
    // Made art may be kept in this folder between runs.
    virtual void keepArtIn(const std::filesystem::path&) {}
    // The scene on the screen changed (by name): its first frames are the art it needs.
    virtual void sceneStarted(const std::string&) {}
    // For the frame log: each frame is drawn to the end before it is presented, so that the
    // present's own time is the copy to the screen and the wait for its refresh (vsync), not
    // the drawing. Off by default: a GPU would stand idle while the CPU waits for it.
    virtual void finishBeforePresent(bool) {}
    // Seconds the last present took (from the end of the drawing if finishBeforePresent is on).
    virtual double lastPresentSeconds() const { return 0; }
};

// Headless: draws nothing. Sizes still come from the screen and the pictures' files, so a
// headless frame lays out exactly as a drawn one.
class NullBackend : public RenderBackend {
public:
    bool present(const DrawList&) override { return true; }
    bool capture(const DrawList&, Image&, std::string& error) override {
        error = "this run draws nothing (a headless run draws offscreen only when a screenshot is asked for)";
        return false;
    }
};

}  // namespace sw
