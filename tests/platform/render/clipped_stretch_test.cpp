#include <gtest/gtest.h>

#include <fstream>

#include "core/log.h"
#include "render/draw_list.h"
#include "render/image.h"
#include "render/sdl_backend.h"
#include "support/headless.h"

namespace {

// Pictures stretched past the screen's edges, drawn part by part, give SDL's own pixels to the
// bit: smoothed and not, magnified and shrunk, tinted and faded, at every edge and corner.
TEST(ClippedStretch, PicturesPastTheEdgesMatchSdlsOwnStretchExactly) {
    test::TempDir dir;
    std::ofstream(dir.path / "detail.svg") << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="90">
  <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f04010"/>
  <stop offset="1" stop-color="#1040f0" stop-opacity="0.3"/></linearGradient></defs>
  <rect width="60" height="90" fill="url(#g)"/><circle cx="20" cy="30" r="13" fill="#20c040"/>
  <path d="M0 70 Q30 50 60 75" stroke="#fff" stroke-width="3" fill="none"/></svg>)svg";
    struct Place {
        float x, y, w, h;
        sw::Color color;
    };
    const sw::Color white{1, 1, 1, 1}, tint{0.8f, 0.5f, 1, 0.6f};
    const std::vector<Place> places = {
        {10.3f, 90, 331.7f, 977.2f, white},    // far taller than the screen, past top and bottom
        {-40.6f, 60.2f, 95.5f, 143, white},    // past the left edge
        {300.25f, 170.5f, 71, 41.3f, tint},    // past the right and top corner
        {160, 2, 210, 35, tint},               // past the bottom, shrunk in height
        {160, 90, 700.9f, 400.1f, white},      // past every edge
        {-20, -10, 59, 89, white},             // one pixel smaller than the picture, off a corner
    };
    for (const bool smooth : {true, false}) {
        sw::Log log;
        log.setEcho(false);
        const sw::QualityLevel level{"", 1, 1, smooth};
        std::string error;
        auto ours = sw::SdlBackend::offscreen(320, 180, dir.path, log, error);
        auto sdls = sw::SdlBackend::offscreen(320, 180, dir.path, log, error);
        ASSERT_TRUE(ours && sdls) << error;
        sdls->stretchBySdl();
        ours->setQuality(level);
        sdls->setQuality(level);
        for (const Place& p : places) {
            sw::DrawList list;
            list.clearColor = {0.1f, 0.2f, 0.3f, 1};
            static const std::string kPicture = "detail.svg";
            sw::DrawCommand c;
            c.center = {p.x, p.y};
            c.size = {p.w, p.h};
            c.color = p.color;
            c.sprite = kPicture;
            list.add(c);
            sw::Image a, b;
            ASSERT_TRUE(ours->capture(list, a, error)) << error;
            ASSERT_TRUE(sdls->capture(list, b, error)) << error;
            std::size_t differ = 0;
            for (std::size_t i = 0; i < a.rgba.size(); ++i) differ += a.rgba[i] != b.rgba[i];
            EXPECT_EQ(differ, 0u) << (smooth ? "smooth" : "sharp") << " at " << p.x << "," << p.y << " size " << p.w
                                  << "×" << p.h;
        }
    }
}

}  // namespace
