// What the garage installs for the menus below it: the chest screen they
// open and its answer on whether the part collection is complete.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "garage/GarageMenuHooks.h"
#include "garage/GaragePartLibrary.h"
#include "garage/MenuGarageGacha.h"
#include "garage_fixture.h"
#include "menus/GarageQueries.h"
#include "menus/MenuScreenFactories.h"

namespace {

using garage_test::GarageResourceRoot;
using garage_test::kSmallLibrary;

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

TEST(GarageMenuHooks, TheCollectionIsCompleteOnlyWithEveryPartFull) {
  setGarageQueries({});
  EXPECT_FALSE(allGaragePartsOwned()) << "nothing installed";
  GarageResourceRoot root(kSmallLibrary, std::nullopt);
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  ASSERT_FALSE(library->parts().empty());
  installGarageMenuHooks();
  std::vector<LibPart*> parts;
  for (const auto& entry : library->parts()) parts.push_back(library->findPart(entry.first));
  for (LibPart* part : parts) {
    part->level = 99;  // past the top level: one card more is a full part
    part->cards = 1;
  }
  EXPECT_TRUE(allGaragePartsOwned());
  parts.back()->cards = 0;
  EXPECT_FALSE(allGaragePartsOwned()) << "one part short";
}

}  // namespace
