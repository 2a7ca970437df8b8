#pragma once
// A chest screen for the menu tests, installed with setChestScreenFactory.
#include <algorithm>
#include <vector>

#include "cocos2d.h"
#include "foundation/MenuNavigation.h"
#include "foundation/SaveData.h"
#include "foundation/SaveStore.h"
#include "foundation/StartupTables.h"
#include "menus/MenuScreenFactories.h"
#include "menus/ShopItems.h"

namespace menu_test {

// The chest screen as the menus see it: it records how it was opened, and
// the test plays the player's part (open, then close).
class FakeChestScreen : public ChestScreen {
 public:
  static inline std::vector<FakeChestScreen*> made;
  static inline std::vector<int> tiers;
  static inline std::vector<bool> moreFlags;
  static inline bool failInit = false;
  static inline int builds = 0;

  static ChestScreen* make(ChestItem* chest, Delegate* delegate) {
    ++builds;
    auto* screen = new FakeChestScreen(chest, delegate);
    return screen;
  }
  FakeChestScreen(ChestItem* chest, Delegate* delegate) : ChestScreen(chest, delegate) {}
  ~FakeChestScreen() override { std::erase(made, this); }

  bool init(bool moreChestsFollow) override {
    if (failInit || !cocos2d::CCLayer::init()) return false;
    setTouchEnabled(true);
    made.push_back(this);
    tiers.push_back(chest->tier);
    moreFlags.push_back(moreChestsFollow);
    return true;
  }
  // The player opens the chest: the cost is committed, then the cards are
  // drawn and saved with it.
  void openChest() {
    delegate->onChestCommitted(chest);
    SaveStore::setInt("fake_cards", SaveStore::getInt("fake_cards") + 5);
    SaveData::save(false);
  }
  void close() { delegate->onChestOpened(); }
  // The opener's key navigation hands the keys over: note what was pending
  // and take the confirm key, as the real screen does.
  void onConfirmKey() override {
    ++confirmCalls;
    confirmSeen = pendingNavKeys[kInputSelect] != 0;
    backSeen = pendingNavKeys[kInputBack] != 0;
    pendingNavKeys[kInputSelect] = 0;
  }
  int confirmCalls = 0;
  bool confirmSeen = false;
  bool backSeen = false;
};

}  // namespace menu_test
