/*
 * Follows particle bursts from creation to the removal of their object, through the draw commands
 * of the last frame. Each test needs a main camera, since the world isn't drawn without one, and
 * has to run a frame before it counts particles. The quality level set before the burst's first
 * frame decides how many of them appear.
 */
#include <gtest/gtest.h>

#include "render/particle_burst.h"
#include "render_fixture.h"

namespace {

// The first number in each level is the share of particles kept; "None" is there to bring a burst
// down to nothing.
std::vector<sw::QualityLevel> levels() {
    return {{"Low", 0.35f, 0.5f, false}, {"Medium", 0.7f, 0.75f, true}, {"High", 1.0f, 1.0f, true},
            {"None", 0.0f, 1.0f, true}};
}

sw::ParticleBurst& burst(test::RenderFixture& f, int count = 20, float life = 0.5f) {
    sw::SceneObject& o = f.scene().createObject("Dust");
    o.transform().setLocalPosition({1, 2, 0});
    auto& b = o.addComponent<sw::ParticleBurst>();
    b.count = count;
    b.life = life;
    return b;
}

// Reads the frame already built and doesn't build another, so the count is as old as the last
// frame run.
int particlesDrawn(test::RenderFixture& f) {
    int n = 0;
    for (const auto& c : f.render.lastFrame().commands()) n += c.sprite == "particle.svg";
    return n;
}

TEST(RenderParticles, BurstDrawsUntilTheLastParticleIsGoneThenRemovesItsObject) {
    test::RenderFixture f(levels());
    f.app.setQualityLevel(2);
    f.camera();
    burst(f, 20, 0.5f);
    f.frames(1);
    EXPECT_EQ(particlesDrawn(f), 20);
    f.frames(20);  // a third of a second: some live on
    EXPECT_GT(particlesDrawn(f), 0);
    ASSERT_NE(f.scene().findByName("Dust"), nullptr);
    // By now 33 frames have run, about 0.55 seconds at 60 a second, which is more than the 0.5
    // given as life.
    f.frames(12);  // past the longest life
    EXPECT_EQ(particlesDrawn(f), 0);
    EXPECT_EQ(f.scene().findByName("Dust"), nullptr);
}

TEST(RenderParticles, TimeScaleZeroHoldsTheBurst) {
    test::RenderFixture f;
    f.camera();
    burst(f);
    f.engine.time().timeScale = 0;
    f.frames(120);
    EXPECT_EQ(particlesDrawn(f), 20);
}

struct Share {
    int level;
    int count;
    int expected;
};

class RenderParticleShare : public ::testing::TestWithParam<Share> {};

TEST_P(RenderParticleShare, QualityLevelScalesTheCount) {
    test::RenderFixture f(levels());
    f.app.setQualityLevel(GetParam().level);
    f.camera();
    sw::ParticleBurst& b = burst(f, GetParam().count);
    f.frames(1);
    if (GetParam().expected == 0) {
        // The component went with its object, so b must not be read in this branch.
        EXPECT_EQ(f.scene().findByName("Dust"), nullptr);  // nothing to show: gone at once
    } else {
        EXPECT_EQ(b.aliveCount(), GetParam().expected);
        EXPECT_EQ(particlesDrawn(f), GetParam().expected);
    }
}

// 20 × 0.7 gives 14 and 20 × 0.35 gives 7. A share above zero leaves at least one particle: 1 ×
// 0.35 still shows 1.
INSTANTIATE_TEST_SUITE_P(Render, RenderParticleShare,
                         ::testing::Values(Share{2, 20, 20}, Share{1, 20, 14}, Share{0, 20, 7}, Share{0, 1, 1}, Share{0, 2, 1},
                                           Share{3, 20, 0}));

TEST(RenderParticles, SameSeedSameBurst) {
    auto run = [] {
        test::RenderFixture f;
        f.random.seed(7);
        f.camera();
        burst(f).gravity = 9;
        f.frames(10);
        std::vector<float> out;
        for (const auto& c : f.render.lastFrame().commands()) out.insert(out.end(), {c.center.x, c.center.y, c.color.a});
        return out;
    };
    const auto a = run();
    // 20 particles with three numbers each: x, y and alpha.
    EXPECT_EQ(a.size(), 60u);
    EXPECT_EQ(a, run());
}

}  // namespace
