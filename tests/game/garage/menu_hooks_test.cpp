// What the garage installs for the menus below it: the chest screen they
// open.
#include <gtest/gtest.h>

#include "garage/GarageMenuHooks.h"
#include "garage/MenuGarageGacha.h"
#include "menus/MenuScreenFactories.h"

namespace {

TEST(GarageMenuHooks, TheMenusGetTheGaragesChestScreen) {
  setChestScreenFactory(nullptr);
  EXPECT_EQ(makeChestScreen(nullptr, nullptr), nullptr) << "nothing installed, no screen";
  installGarageMenuHooks();
  ChestScreen* screen = makeChestScreen(nullptr, nullptr);
  ASSERT_NE(dynamic_cast<MenuGarageGacha*>(screen), nullptr);
  EXPECT_EQ(screen->retainCount(), 1u) << "not autoreleased";
  EXPECT_FALSE(screen->init(false)) << "its least form builds nothing";
  screen->release();
}

}  // namespace
