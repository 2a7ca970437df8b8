/*
 * Small helpers that act through shared state: they read a car file, leave a shop request on the
 * screen, or zero pending key flags.
 */
#include "garage/GarageScreenActions.h"

#include <json/json.h>

#include <memory>

#include "foundation/MenuNavigation.h"
#include "garage/GarageFiles.h"
#include "menus/InAppPurchaseMenu.h"
#include "menus/MainMenuLayer.h"

bool carFileParses(const std::string& key) {
  std::string text;
  // Unreadable or empty text fails before the parser runs; afterwards only its success counts, and
  // the parsed tree is dropped.
  if (!readCarFile(key, text) || text.empty()) return false;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
}

void requestPartsShop(MainMenuLayer* screen) {
  playMenuClick();
  screen->mShopTarget = kShopSectionParts;
  screen->mRequestedMenu = kMenuRequestShop;
}

void dropUnreadNavKeys() {
  for (int action : {kInputDown, kInputUp, kInputBrake, kInputGas, kInputSelect, kInputBack})
    pendingNavKeys[action] = 0;
}
