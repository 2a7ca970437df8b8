// One Back closes one thing in the workshop: a key Back that closes a box,
// a card, the tune dialog or the part panel is used up in that frame and
// never reaches what lies below it (the panel, or the screen's own Back
// that leaves for the garage).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/MenuNavigation.h"
#include "foundation/MessageBox.h"
#include "foundation/StartupTables.h"
#include "garage/GarageCardInfo.h"
#include "workshop_support.h"

using namespace cocos2d;

namespace {

class WorkshopBackTest : public garage_test::WorkshopTest {
 protected:
  void SetUp() override {
    WorkshopTest::SetUp();
    if (IsSkipped()) return;
    savedKeyboard = keyboardPresent;
    keyboardPresent = true;
    for (auto& key : pendingNavKeys) key = 0;
    screen = openWorkshop();
    ASSERT_NE(screen, nullptr);
    engine = screen->benchCar ? screen->benchCar->getEngine() : nullptr;
    ASSERT_NE(engine, nullptr);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      for (auto& key : pendingNavKeys) key = 0;
      keyboardPresent = savedKeyboard;
    }
    WorkshopTest::TearDown();
  }
  // A Back key as the window delivers it: read by the screen's next frame.
  void pressBack() {
    pendingNavKeys[kInputBack] = 1;
    frame();
  }
  bool stillInTheWorkshop() { return shownScene() == harness->scene() && screen->mRequestedMenu == kMenuRequestNone; }

  MenuGarageWorkshop* screen = nullptr;
  GaragePart* engine = nullptr;
  bool savedKeyboard = false;
};

// What is open when the Back comes, what must be gone after it and what
// must still be there.
struct BackCase {
  const char* name;
  std::function<void(MenuGarageWorkshop*, GaragePart*)> open;
  std::function<bool(MenuGarageWorkshop*)> isOpen;
  bool panelStaysOpen;
};

bool boxOpen(MenuGarageWorkshop* s) { return dynamic_cast<UIMessageBox*>(s->mModal) != nullptr; }

const BackCase kCases[] = {
    {"the need-more-parts box over the panel",
     [](MenuGarageWorkshop* s, GaragePart* e) {
       s->onPartSelected(e);
       s->showNeedMoreParts();
     },
     boxOpen, true},
    {"the missing-coins box over the panel",
     [](MenuGarageWorkshop* s, GaragePart* e) {
       s->onPartSelected(e);
       s->onNotEnoughCoins(totalCoins + 1000, e);
     },
     boxOpen, true},
    {"the card over the panel",
     [](MenuGarageWorkshop* s, GaragePart* e) {
       s->onPartSelected(e);
       s->onShowCardInfo(e);
     },
     [](MenuGarageWorkshop* s) { return s->cardPopup != nullptr; }, true},
    {"the tune dialog over the panel",
     [](MenuGarageWorkshop* s, GaragePart* e) {
       s->onPartSelected(e);
       s->onTunePart(e);
     },
     [](MenuGarageWorkshop* s) { return s->tuneDialog != nullptr; }, true},
    {"the engine's panel",
     [](MenuGarageWorkshop* s, GaragePart* e) { s->onPartSelected(e); },
     [](MenuGarageWorkshop* s) { return s->partPanel->isVisible(); }, false},
};

TEST_F(WorkshopBackTest, ABackThatClosesSomethingGoesNoFurther) {
  for (const BackCase& c : kCases) {
    SCOPED_TRACE(c.name);
    c.open(screen, engine);
    frame();
    ASSERT_TRUE(c.isOpen(screen));
    pressBack();
    EXPECT_FALSE(c.isOpen(screen)) << "the Back closes it";
    EXPECT_EQ(pendingNavKeys[kInputBack], 0) << "and is used up in that frame";
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(stillInTheWorkshop()) << "it never leaves the workshop";
    EXPECT_EQ(screen->partPanel->isVisible(), c.panelStaysOpen) << "nor closes the panel below";
    EXPECT_EQ(screen->mModal, nullptr);
    EXPECT_EQ(screen->cardPopup, nullptr);
    EXPECT_EQ(screen->tuneDialog, nullptr);
    screen->closePartPanel();
    frame();
  }
}

// With nothing open, the same key Back is the screen's own: to the garage.
TEST_F(WorkshopBackTest, ABackOnTheBareScreenLeavesForTheGarage) {
  ASSERT_FALSE(screen->partPanel->isVisible());
  pressBack();
  EXPECT_NE(shownScene(), harness->scene());
}

}  // namespace
