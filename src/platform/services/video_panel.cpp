/*
 * Draws a pretend video advert over the whole game and closes it when its button or Escape is
 * used. The playback state lives in ads_: pointerCalls() and draw() each take a fresh view of it
 * and leave the game alone while nothing plays. Both get the button's area from closeButton(), so
 * the spot that reacts is the spot that is drawn.
 */
#include "services/video_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "input/input.h"
#include "render/draw_list.h"
#include "services/desktop_ads.h"

namespace sw {

namespace {
// The panel's pictures: a draw command refers to its picture's name, which must outlive it.
const std::string kRound = "button_round.svg";  // the sun, and the close button's back
const std::string kLogo = "logo.svg";
const std::string kClose = "icon_close.svg";
const std::string kNoPicture;

DrawCommand rect(Vec2 center, Vec2 size, Color color, const std::string& sprite = kNoPicture) {
    DrawCommand c;
    c.kind = sprite.empty() ? DrawCommand::Kind::rect : DrawCommand::Kind::sprite;
    c.sprite = sprite;
    c.center = center;
    c.size = size;
    c.color = color;
    return c;
}

DrawCommand text(Vec2 center, Vec2 size, const std::string& line, float px, Color color, bool bold = true) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::text;
    c.center = center;
    c.size = size;
    c.runs = {TextRun{line, bold, false, color, px}};
    c.wrap = false;
    return c;
}
}  // namespace

VideoPanel::VideoPanel(DesktopAds& ads, Input& input, const Screen& screen) : ads_(ads), input_(input), screen_(screen) {}

// The smaller of the two ratios keeps the button in proportion on narrow and flat screens alike.
// At 1920 by 1080 its lower left corner is at (1770, 930) with a side of 110; at 960 by 1080 unit
// is 0.5, which gives (885, 1005) and 55.
Rect VideoPanel::closeButton() const {
    const float unit = std::min(screen_.width / 1920.0f, screen_.height / 1080.0f);
    const float side = 110 * unit, margin = 40 * unit;
    return {screen_.width - margin - side, screen_.height - margin - side, side, side};
}

void VideoPanel::pointerCalls() {
    if (!ads_.view().playing) {
        // Forgets a press whose video ended before the release, so it cannot count towards closing
        // the next one.
        pressedClose_ = false;
        return;
    }
    // A button: the press and the release must both land on it.
    const bool over = closeButton().contains(input_.pointerPosition());
    if (input_.pointerWentDown()) pressedClose_ = over;
    if ((input_.pointerWentUp() && pressedClose_ && over) || input_.keyWentDown("Escape")) {
        pressedClose_ = false;
        ads_.close();
    }
    // Must follow the reads above, which need the input. It also runs in the frame that closes the
    // video, so the closing release or key is not used by the game as well.
    input_.suppress();
}

void VideoPanel::draw(DrawList& out) const {
    const DesktopAds::View v = ads_.view();
    if (!v.playing) return;
    const float w = static_cast<float>(screen_.width), h = static_cast<float>(screen_.height);
    const float unit = std::min(w / 1920.0f, h / 1080.0f);
    const Vec2 mid{w / 2, h / 2};
    out.add(rect(mid, {w, h}, {0.06f, 0.07f, 0.13f, 1}));

    // The "video": a sun that rises over hills while it plays.
    const float played = v.length > 0 ? static_cast<float>(1 - v.remaining / v.length) : 1;
    const Vec2 screenSize{1280 * unit, 720 * unit};
    out.add(rect(mid, screenSize, {0.42f, 0.71f, 0.93f, 1}));
    // Starts level with the hills' upper edge, 200 units below the middle, and ends 180 above it.
    // The hills are added after the sun, so they hide its lower half at first.
    const float sunY = mid.y - 200 * unit + 380 * unit * played;
    out.add(rect({mid.x + 260 * unit, sunY}, {150 * unit, 150 * unit}, {1, 0.84f, 0.3f, 1}, kRound));
    out.add(rect({mid.x, mid.y - 280 * unit}, {screenSize.x, 160 * unit}, {0.3f, 0.62f, 0.33f, 1}));
    out.add(rect({mid.x - 120 * unit, mid.y - 60 * unit}, {520 * unit, 520 * unit}, {1, 1, 1, 1}, kLogo));
    out.add(text({mid.x, mid.y + 300 * unit}, {1200 * unit, 80 * unit}, "Stepwise: new levels every week", 52 * unit,
                 {1, 1, 1, 1}));

    // Progress along the bottom of the picture.
    const float barW = 1280 * unit * played;
    // The centre shifts by half the width, so the left end stays put: half played at unit 1, the
    // bar is 640 wide and centred at mid.x - 320.
    out.add(rect({mid.x - 640 * unit + barW / 2, mid.y - 370 * unit}, {barW, 12 * unit}, {1, 0.62f, 0.26f, 1}));

    // Rounded up, so 4.2 seconds left reads as 5, and 0 does not show while time remains.
    const int seconds = static_cast<int>(std::ceil(v.remaining));
    const std::string line = v.rewarded ? "Reward earned. Close the video to go back to the game."
                                        : "Reward in " + std::to_string(seconds) + " s";
    out.add(text({mid.x, 70 * unit}, {1600 * unit, 70 * unit}, line, 44 * unit, {1, 1, 1, 1}, false));
    out.add(text({110 * unit, h - 95 * unit}, {160 * unit, 70 * unit}, "Ad", 44 * unit, {1, 0.84f, 0.3f, 1}));

    const Rect c = closeButton();
    // Faint until the reward is earned, though pointerCalls() lets it close the video before that
    // too.
    out.add(rect(c.center(), c.size(), {1, 1, 1, v.rewarded ? 1.0f : 0.55f}, kRound));
    out.add(rect(c.center(), {c.width * 0.55f, c.height * 0.55f}, {0.1f, 0.1f, 0.15f, 1}, kClose));
}

}  // namespace sw
