// The garage loop in the whole game on the headless host, by the window's
// own mouse and keys: the VEHICLE tab's garage item, a new slot bought and
// given a chassis, a tyre dragged from the catalogue onto the car, the
// engine swapped by keys, a part tuned and upgraded, START driving the car,
// the run's end back in the workshop with the car as it was, and the shop
// reached by GET PARTS and left by its Back.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <json/json.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ChestScreenDriving.h"
#include "GameSession.h"
#include "GarageDriving.h"
#include "cocos2d.h"
#include "foundation/GameState.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "gameplay/GameLayer.h"
#include "garage/GarageCar.h"
#include "garage/GarageChassisDetails.h"
#include "garage/GarageChassisDialog.h"
#include "garage/GarageChassisItem.h"
#include "garage/GarageFiles.h"
#include "garage/GaragePartLibrary.h"
#include "garage/GaragePartMenu.h"
#include "garage/GaragePartTune.h"
#include "garage/GaragePartUpgrade.h"
#include "garage/GaragePartsBar.h"
#include "garage/GarageStockBar.h"
#include "garage/GarageStockCard.h"
#include "garage/GarageUpgradeNode.h"
#include "garage/GarageWorkshop.h"
#include "garage/MenuGarageMain.h"
#include "garage/PlayerCarCustom.h"
#include "menus/InAppPurchaseMenu.h"
#include "foundation/StageIds.h"

namespace {

namespace fs = std::filesystem;
using cocos2d::CCNode;
using cocos2d::CCPoint;
using veltrax_test::GameSession;
using veltrax_test::runningScreen;
using veltrax_test::tapKey;

MenuGarageWorkshop* runningWorkshop() { return runningScreen<MenuGarageWorkshop>(); }

CCPoint worldOf(CCNode* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// The car the workshop builds below, as the autoplay runs drive it.
fs::path builtCarFixture() {
  const char* tests = std::getenv("VELTRAX_TEST_SOURCE_DIR");
  const fs::path root = tests ? fs::path(tests) : fs::path(__FILE__).parent_path().parent_path().parent_path();
  return root / "autoplay" / "garage_cars" / "workshop_built.json";
}

Json::Value parsed(const std::string& text) {
  Json::Value root;
  std::istringstream in(text);
  Json::parseFromStream(Json::CharReaderBuilder(), in, &root, nullptr);
  return root;
}

// The parts of a car file, one line each: kind, slot, record, tune values
// and the mount point to a hundredth.
std::vector<std::string> partLines(const std::string& text) {
  const Json::Value root = parsed(text);
  std::vector<std::string> lines;
  std::string chassis = "chassis lib " + std::to_string(root["chassis"]["lib"].asInt());
  for (const std::string& name : root["chassis"].getMemberNames())
    if (name != "lib" && name != "type") chassis += " " + name + "=" + std::to_string(root["chassis"][name].asInt());
  lines.push_back(chassis);
  for (const Json::Value& part : root["parts"]) {
    std::string line = std::to_string(part["type"].asInt()) + " slot " + std::to_string(part["slot"].asInt()) +
                       " lib " + std::to_string(part["lib"].asInt());
    for (const std::string& name : part.getMemberNames())
      if (name != "type" && name != "slot" && name != "lib" && name != "px" && name != "py")
        line += " " + name + "=" + std::to_string(part[name].asInt());
    line += " at " + std::to_string(std::lround(part["px"].asDouble() * 100)) + "," +
            std::to_string(std::lround(part["py"].asDouble() * 100));
    lines.push_back(line);
  }
  return lines;
}

// The mounted parts' records, tyres by slot then the engine.
struct MountedParts {
  int rearTire = 0;
  int frontTire = 0;
  int engine = 0;
  bool operator==(const MountedParts&) const = default;
};

MountedParts mountedOn(GarageCar* car) {
  MountedParts parts;
  if (GarageTire* tire = car->getTireAtSlot(0)) parts.rearTire = tire->libPart->libid;
  if (GarageTire* tire = car->getTireAtSlot(1)) parts.frontTire = tire->libPart->libid;
  if (GarageEngine* engine = car->getEngine()) parts.engine = engine->libPart->libid;
  return parts;
}

// The first catalogue card of the bar whose record is not `other`'s, given
// to the player as a chest would (one card, level 1) when not owned yet.
GaragePart* otherCatalogueItem(GarageStockBar* bar, int other) {
  for (GarageStockCard* card : bar->getCards()) {
    GaragePart* part = card->getPart();
    if (!part || !part->libPart || part->libPart->libid == other) continue;
    if (!part->libPart->isOwned()) {
      part->libPart->cards = 1;
      part->libPart->level = 1;
    }
    return part;
  }
  return nullptr;
}

std::string carFileText(const std::string& key) {
  std::string text;
  readCarFile(key, text);
  return text;
}

TEST(WorkshopWindow, AGarageCarIsBuiltDrivenAndKeptThroughTheWindow) {
  GameSession game(1280, 720);
  MainMenuSelectCarLayer* tab = veltrax_test::tabOnTheGarageItem(game);
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(game.clickNode([&] { return tab->items[static_cast<std::size_t>(tab->selectedIndex)].image; }));
  ASSERT_TRUE(game.framesUntil([] { return runningScreen<MenuGarageMain>() != nullptr; }, 300));
  MenuGarageMain* garage = runningScreen<MenuGarageMain>();
  // NEXT on the slot still to buy: UNLOCK, then the chooser; a chassis and SELECT.
  ASSERT_TRUE(veltrax_test::buySlotUpToTheChooser(game, garage));
  game.frames(30);
  GarageChassisDialog* chooser = garage->chassisDialog;
  ASSERT_TRUE(game.clickNode([&]() -> CCNode* {
    for (GarageChassisItem* item : chooser->items)
      if (!item->locked) return item;
    return nullptr;
  })) << "an owned chassis in sight";
  ASSERT_TRUE(game.framesUntil([&] { return chooser->details != nullptr; }, 60));
  game.frames(30);
  ASSERT_TRUE(game.clickNode([&] { return chooser->details->selectButton; }));
  ASSERT_TRUE(game.framesUntil([] { return runningWorkshop() != nullptr; }, 300));
  MenuGarageWorkshop* workshop = runningWorkshop();
  game.frames(30);
  std::string key;
  MountedParts first;
  game.onGame([&] {
    key = workshop->benchCar->getName();
    first = mountedOn(workshop->benchCar);
  });
  ASSERT_TRUE(isCarKey(key)) << key;
  ASSERT_NE(first.rearTire, 0);
  ASSERT_NE(first.engine, 0);

  // The tyre tab by a click, then a tyre pulled sideways out of the
  // catalogue and let go over the rear tyre (the copy rides 80 points above
  // the pointer).
  ASSERT_TRUE(game.clickNode([&] { return workshop->partsBar->buttonAtPosition(0); }));
  game.frames(10);
  GaragePart* tire = nullptr;
  CCPoint grab, aside, drop;
  game.onGame([&] {
    ASSERT_EQ(workshop->benchCar->getSelected(), workshop->benchCar->getTireAtSlot(0));
    tire = otherCatalogueItem(workshop->partMenu->tirePanel.stockBar, first.rearTire);
  });
  ASSERT_NE(tire, nullptr) << "a second tyre in the catalogue";
  grab = game.windowPoint([&] { return worldOf(tire); });
  aside = grab + CCPoint(-60, 0);
  drop = game.windowPoint([&] {
    GarageCar* car = workshop->benchCar;
    const CCPoint rear = car->convertToNodeSpace(worldOf(car->getTireAtSlot(0)));
    return car->convertToWorldSpace(rear - CCPoint(0, 80));
  });
  ASSERT_TRUE(game.mouseDrag({grab, aside, drop}));
  game.frames(10);
  MountedParts afterTire;
  game.onGame([&] { afterTire = mountedOn(workshop->benchCar); });
  EXPECT_EQ(afterTire.rearTire, tire->libPart->libid) << "the dragged tyre sits in the rear slot";
  EXPECT_EQ(afterTire.frontTire, first.frontTire);
  EXPECT_NE(carFileText(key).find("\"lib\":" + std::to_string(tire->libPart->libid)), std::string::npos)
      << "the car file holds it at once";

  // The engine by keys, from START: up into the catalogue, left to the
  // car's part, up to the tyre tab, right to ENGINES and Return; right past
  // the last tab into the catalogue, down to another engine, Return opens
  // its panel and Return on EQUIP swaps it in.
  ASSERT_EQ(workshop->navRow, 0);
  ASSERT_EQ(workshop->navColumn, 2);
  for (SDL_Keycode key : {SDLK_UP, SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_RETURN}) tapKey(game, key);
  game.frames(5);
  GaragePart* engine = nullptr;
  game.onGame([&] {
    ASSERT_EQ(workshop->benchCar->getSelected(), workshop->benchCar->getEngine());
    engine = otherCatalogueItem(workshop->partMenu->enginePanel.stockBar, first.engine);
  });
  ASSERT_NE(engine, nullptr) << "a second engine in the catalogue";
  tapKey(game, SDLK_RIGHT);
  tapKey(game, SDLK_RIGHT);
  ASSERT_TRUE(workshop->partMenu->isNavigationActive()) << "the catalogue has the keys";
  const int target = workshop->partMenu->enginePanel.stockBar->indexOfPart(engine);
  for (int guard = 0; guard < 40 && workshop->partMenu->getFocusIndex() != target; ++guard)
    tapKey(game, workshop->partMenu->getFocusIndex() < target ? SDLK_DOWN : SDLK_UP);
  ASSERT_EQ(workshop->partMenu->getFocusIndex(), target);
  tapKey(game, SDLK_RETURN);
  game.frames(5);
  ASSERT_TRUE(workshop->partPanel->isVisible());
  EXPECT_EQ(workshop->partPanel->shownPart, engine);
  tapKey(game, SDLK_RETURN);
  game.frames(10);
  MountedParts built;
  game.onGame([&] { built = mountedOn(workshop->benchCar); });
  EXPECT_EQ(built.engine, engine->libPart->libid) << "EQUIP by Return swapped the engine";
  EXPECT_EQ(built.rearTire, afterTire.rearTire);

  // The new engine upgraded in the tune dialog and tuned a step down, by clicks.
  LibPart* engineRecord = engine->libPart;
  int levelBefore = 0;
  game.onGame([&] {
    engineRecord->cards = std::max(engineRecord->cards, engineRecord->getCardsForNextLevel());
    totalCoins = 2000000;
    levelBefore = engineRecord->level;
  });
  // A click on the car's engine closes the panel EQUIP left open, the next
  // opens the engine's own (TUNE for a mounted part).
  ASSERT_TRUE(workshop->partPanel->isVisible());
  ASSERT_TRUE(game.clickNode([&] { return workshop->benchCar->getEngine(); }));
  game.frames(5);
  ASSERT_FALSE(workshop->partPanel->isVisible());
  ASSERT_TRUE(game.clickNode([&] { return workshop->benchCar->getEngine(); }));
  game.frames(5);
  ASSERT_TRUE(workshop->partPanel->isVisible());
  EXPECT_EQ(workshop->partPanel->shownPart, workshop->benchCar->getEngine());
  ASSERT_TRUE(game.clickNode([&] { return workshop->partPanel->tuneButton; }));
  ASSERT_TRUE(game.framesUntil([&] { return workshop->tuneDialog != nullptr; }, 30));
  game.frames(20);
  GaragePartTune* tune = workshop->tuneDialog;
  ASSERT_FALSE(tune->tuneRows.empty());
  ASSERT_TRUE(game.clickNode([&] { return tune->upgradeButton; }));
  game.frames(30);
  EXPECT_EQ(engineRecord->level, levelBefore + 1);
  int tunedBefore = 0, tunedAfter = 0;
  game.onGame([&] { tunedBefore = tune->tuneRows[0]->currentValue(); });
  ASSERT_TRUE(game.clickNode([&] { return tune->tuneRows[0]->minusButton; }));
  game.frames(5);
  game.onGame([&] { tunedAfter = tune->tuneRows[0]->currentValue(); });
  EXPECT_EQ(tunedAfter, tunedBefore - 1);
  ASSERT_TRUE(game.clickNode([&] { return tune->closeButton; }));
  ASSERT_TRUE(game.framesUntil([&] { return workshop->tuneDialog == nullptr; }, 30));

  // The car as built, in its file and as the autoplay runs drive it.
  const std::string builtText = carFileText(key);
  game.onGame([&] { built = mountedOn(workshop->benchCar); });
  std::string fixture;
  {
    std::ifstream in(builtCarFixture(), std::ios::binary);
    fixture.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (std::getenv("VELTRAX_REBASELINE")) {
    std::ofstream(builtCarFixture(), std::ios::binary) << builtText << "\n";
    fixture = builtText;
  }
  EXPECT_EQ(partLines(builtText), partLines(fixture)) << builtText;

  // START drives this car: vehicle 0 assembled from the file, not the Jeep.
  game.onGame([&] { selectedStageIndex = stage_id::kCountrySide; });
  ASSERT_TRUE(game.clickNode([&] { return workshop->startButton; }));
  ASSERT_TRUE(game.framesUntil(veltrax_test::runOnScreen, 600));
  std::string drivenText;
  bool custom = false;
  game.onGame([&] {
    auto* car = dynamic_cast<PlayerCarCustom*>(currentGameLayer->car);
    custom = car && car->isBuilt();
    if (car) drivenText = car->definition.toJson();
  });
  EXPECT_EQ(selectedCarIndex, 0);
  ASSERT_TRUE(custom) << "the run drives the garage car";
  EXPECT_EQ(partLines(drivenText), partLines(builtText));

  // A few seconds of gas, then Escape, EXIT and OK: back in the workshop.
  game.host().key(SDLK_RIGHT, true);
  game.frames(180);
  game.host().key(SDLK_RIGHT, false);
  tapKey(game, SDLK_ESCAPE);
  game.frames(30);
  ASSERT_TRUE(game.clickNode([] { return currentGameLayer->exitButton; }));
  ASSERT_TRUE(game.framesUntil([] { return currentGameLayer->exitDialog != nullptr; }, 30));
  game.frames(20);
  ASSERT_TRUE(game.clickNode([] { return currentGameLayer->exitDialog->okButton; }));
  ASSERT_TRUE(game.framesUntil([] { return runningWorkshop() != nullptr; }, 300)) << "the run ends in the workshop";
  workshop = runningWorkshop();
  game.frames(20);
  std::string benchKey;
  MountedParts back;
  game.onGame([&] {
    benchKey = workshop->benchCar->getName();
    back = mountedOn(workshop->benchCar);
  });
  EXPECT_EQ(benchKey, key);
  EXPECT_EQ(back, built) << "the same parts on the bench";
  EXPECT_EQ(carFileText(key), builtText);

  // GET PARTS opens the shop; its Back (Escape) returns to the workshop.
  ASSERT_TRUE(game.clickNode([&] { return workshop->getPartsButton; }));
  ASSERT_TRUE(game.framesUntil([] { return runningScreen<InAppPurchaseMenu>() != nullptr; }, 300));
  EXPECT_EQ(runningScreen<InAppPurchaseMenu>()->returnTarget, kShopReturnWorkshop);
  game.frames(20);
  tapKey(game, SDLK_ESCAPE);
  ASSERT_TRUE(game.framesUntil([] { return runningWorkshop() != nullptr; }, 300)) << "the shop's Back";
  game.frames(10);
  game.onGame([&] { back = mountedOn(runningWorkshop()->benchCar); });
  EXPECT_EQ(back, built);
  EXPECT_EQ(carFileText(key), builtText);
}

}  // namespace
