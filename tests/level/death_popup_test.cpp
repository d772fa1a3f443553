#include <gtest/gtest.h>

#include "level/health.h"
#include "menus/menu_game.h"

using menus_test::MenuGame;

namespace {

class LevelPopUps : public ::testing::TestWithParam<std::string> {};

// The pop-ups' close buttons must not depend on the walker, which a fatal hazard removes;
// what is left of the level still leads on through the pause menu.
TEST_P(LevelPopUps, ThePopUpsCloseAfterTheWalkerIsGoneAndTheLevelCanBeRestarted) {
    MenuGame g;
    g.open(GetParam());
    stepwise::Health& health = g.first<stepwise::Health>();
    health.TakeDamage(health.health);
    // However the level's walker dies, it is removed with its Health.
    g.host.engine.scene().destroy(*g.find("Walker"));
    health.health = 0;
    health.ShowDeathPopUp();
    g.frames(1);
    ASSERT_EQ(g.find("Walker"), nullptr);
    ASSERT_TRUE(g.shown("Canvas/DeathPopUp"));
    ASSERT_TRUE(g.shown("Canvas/LifePopUp"));

    g.click("Canvas/DeathPopUp/Panel/CloseButton");
    EXPECT_FALSE(g.shown("Canvas/DeathPopUp"));
    g.click("Canvas/LifePopUp/Panel/CloseButton");
    EXPECT_FALSE(g.shown("Canvas/LifePopUp"));
    EXPECT_FALSE(g.button("Canvas/Hud/GoButton").interactable) << "go has nothing left to start";
    EXPECT_TRUE(g.button("Canvas/Hud/PauseButton").interactable);

    g.click("Canvas/Hud/PauseButton");
    g.frames(1);
    ASSERT_TRUE(g.shown("Canvas/PauseMenu"));
    g.click("Canvas/PauseMenu/Panel/RestartButton");
    g.frames(2);
    EXPECT_NE(g.find("Walker"), nullptr);
    EXPECT_TRUE(g.button("Canvas/Hud/GoButton").interactable);
    EXPECT_EQ(g.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelPopUps, ::testing::ValuesIn(test::shippedLevels()),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::erase(n, ' ');
                             return n;
                         });

}  // namespace
