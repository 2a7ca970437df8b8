// The garage main screen's slot actions: buying a slot for coins (enough,
// exactly enough, one short, fallen below the price), the chooser after a
// purchase, emptying a slot on request and after a damaged car file,
// renaming, GET PARTS and the chassis choice, and where the car selection
// is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/DynamicFont.h"
#include "foundation/MessageBox.h"
#include "foundation/SaveFile.h"
#include "garage/GarageChassisDetails.h"
#include "garage_main_support.h"
#include "input/CCIMEDispatcher.h"
#include "menus/InAppPurchaseMenu.h"

using namespace cocos2d;
using garage_test::textOf;

namespace {

// A box's text as written: the box ends its texts with a space of its own.
std::string boxText(DynamicFont* label) {
  // back() on an empty string is undefined, hence the empty test first. Just one space goes: a box
  // that ends in "coins " by its own wording keeps that space, which is why the price prompt below
  // is expected with a trailing space and the one naming the missing coins without.
  std::string text = textOf(label);
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class GarageSlotActionsTest : public garage_test::GarageMainTest {
 protected:
  // Counts the default car as the first slot, so the loop starts at 1: n = 3 adds two empty slots.
  // It has to run before open() for the screen to build its views from them.
  void storeSlotsInAll(int n) {
    for (int i = 1; i < n; ++i) garageCarStore()->addEmptySlot();
  }
  // The buy view stands last, after the views of the stored slots, so its index is the view count
  // less one. With one stored slot that is index 1 of two views.
  MenuGarageMain* openOnBuyView() {
    MenuGarageMain* screen = open();
    if (!screen) return nullptr;
    screen->selectedSlot = static_cast<int>(screen->views.size()) - 1;
    return screen;
  }
  // Gives null both when no modal is up and when the modal is of another class, so an ASSERT_NE on
  // the result checks the two at once.
  static UIMessageBox* box(MenuGarageMain* screen) { return dynamic_cast<UIMessageBox*>(screen->mModal); }
};

// Follows one purchase from prompt to store. Three stored slots make the price 3 000 000, where
// the tests with a single slot see 1 000 000. Holding exactly the price must count as enough, so
// the balance ends at 0 and not in the shop.
TEST_F(GarageSlotActionsTest, ThreeSlotsCostThreeMillionAndExactlyThatLeavesNoCoins) {
  storeSlotsInAll(3);
  SaveStore::setString("garage_car_selection", "DEFAULTCAR");
  totalCoins = 3000000;
  MenuGarageMain* screen = openOnBuyView();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(MenuGarageMain::nextSlotPrice(), 3000000);
  screen->onNext(nullptr);
  UIMessageBox* prompt = box(screen);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(textOf(prompt->titleLabel), "UNLOCK GARAGE SLOT? ");
  EXPECT_EQ(boxText(prompt->textLabel), "GARAGE SLOT\n\nUnlock cost: 3 000 000 coins ");
  // Menus under the box take no touches while it is up; the tests that close a box or dialog
  // expect the flag to be true again.
  EXPECT_FALSE(menuTouchEnabled);
  prompt->onOk(prompt->okButton);
  EXPECT_EQ(totalCoins, 0);
  EXPECT_EQ(garage_test::effectsPlayed("audio/purchase.ogg"), 1);
  EXPECT_EQ(screen->mModal, nullptr);
  EXPECT_EQ(prompt->getParent(), nullptr) << "the box stays on screen";
  // Three slots, the bought one and the buy view make five. The new slot takes index 3, where the
  // buy view stood, and the buy view moves to 4, which is also the stepper's new maximum. The
  // store holds four entries, as the buy view is never stored.
  ASSERT_EQ(screen->views.size(), 5u);
  EXPECT_NE(screen->chassisDialog, nullptr) << "the new slot's chassis is chosen at once";
  EXPECT_EQ(screen->views[3].flag, kEmptySlotFlag);
  EXPECT_EQ(screen->views[4].key, kNewCarKey);
  EXPECT_EQ(screen->selectedSlot, 3);
  EXPECT_EQ(screen->mStepperMax, 4);
  EXPECT_EQ(garageCarStore()->loadCarList().size(), 4u);
}

// The price of 1 000 000 less 999 999 leaves 1 missing. The box then has the same OK button, but
// accepting it asks for the shop and must change neither the coins nor the two views.
TEST_F(GarageSlotActionsTest, OneCoinShortNamesTheMissingCoinAndLeadsToTheShop) {
  totalCoins = 999999;
  MenuGarageMain* screen = openOnBuyView();
  screen->onNext(nullptr);
  UIMessageBox* prompt = box(screen);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(boxText(prompt->textLabel), "GARAGE SLOT\n\nUnlock cost: 1 000 000 coins\nYou need 1 more coins");
  prompt->onOk(prompt->okButton);
  EXPECT_EQ(totalCoins, 999999);
  EXPECT_EQ(screen->mRequestedMenu, kMenuRequestShop);
  EXPECT_EQ(screen->mShopTarget, 0);
  EXPECT_EQ(screen->views.size(), 2u);
  EXPECT_EQ(screen->mModal, nullptr);
}

// The price is compared with the balance again on OK, not just when the box opens. The prompt was
// built with enough coins, yet at 10 coins OK must go to the shop; without the second comparison
// the balance would end at 10 - 1 000 000.
TEST_F(GarageSlotActionsTest, AcceptingAfterTheCoinsFellOpensTheShopInsteadOfBuying) {
  totalCoins = 1000000;
  MenuGarageMain* screen = openOnBuyView();
  screen->onNext(nullptr);
  UIMessageBox* prompt = box(screen);
  ASSERT_NE(prompt, nullptr);
  totalCoins = 10;  // spent elsewhere while the box was up
  prompt->onOk(prompt->okButton);
  EXPECT_EQ(totalCoins, 10);
  EXPECT_EQ(screen->mRequestedMenu, kMenuRequestShop);
  EXPECT_EQ(screen->mShopTarget, 0);
  EXPECT_EQ(screen->views.size(), 2u);
}

// The purchase is complete before the chooser opens, so closing the chooser does not undo it: the
// slot stays, empty and named. The selection is written when a car or a chassis is chosen, not by
// the purchase.
TEST_F(GarageSlotActionsTest, CancellingTheChooserAfterAPurchaseLeavesAnEmptyMyCarAndTheSelection) {
  SaveStore::setString("garage_car_selection", "DEFAULTCAR");
  totalCoins = 1000000;
  MenuGarageMain* screen = openOnBuyView();
  screen->onNext(nullptr);
  ASSERT_NE(box(screen), nullptr);
  box(screen)->onOk(box(screen)->okButton);
  ASSERT_NE(screen->chassisDialog, nullptr);
  screen->chassisDialog->onClose(nullptr);
  EXPECT_EQ(screen->chassisDialog, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  // Index 1 is the bought slot, behind the default car at 0. Its name is checked in the view's
  // data and in the label, which are separate copies and could drift apart.
  const GarageSlotView& slot = screen->views[1];
  EXPECT_EQ(slot.flag, kEmptySlotFlag);
  EXPECT_EQ(slot.name, "MY CAR");
  EXPECT_EQ(textOf(slot.nameLabel), "MY CAR");
  EXPECT_NE(slot.key, "TEMP");
  EXPECT_EQ(getGarageCarSelection(), "DEFAULTCAR") << "a slot without a car became the selection";
  // NEXT on it opens the chooser again and still selects nothing.
  screen->onNext(nullptr);
  EXPECT_NE(screen->chassisDialog, nullptr);
  EXPECT_EQ(getGarageCarSelection(), "DEFAULTCAR");
}

// The buy view is no car, so NEXT on it must not write the selection, neither when the prompt
// opens nor when it is cancelled.
TEST_F(GarageSlotActionsTest, CancellingTheBuyPromptSelectsNothing) {
  SaveStore::setString("garage_car_selection", "DEFAULTCAR");
  totalCoins = 1000000;
  MenuGarageMain* screen = openOnBuyView();
  screen->onNext(nullptr);
  ASSERT_NE(box(screen), nullptr);
  box(screen)->onCancel(box(screen)->cancelButton);
  EXPECT_EQ(screen->mModal, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_EQ(getGarageCarSelection(), "DEFAULTCAR");
  EXPECT_EQ(totalCoins, 1000000);
}

// Emptying replaces the entry's key, even for the default car, and takes away what belongs to a
// car: the delete and edit icons and the shadow. The image becomes a plain QZSprite.
TEST_F(GarageSlotActionsTest, EmptyingTheDefaultCarGivesItANewKey) {
  MenuGarageMain* screen = open();
  screen->selectedSlot = 0;
  screen->onDeleteSlot(nullptr);
  UIMessageBox* prompt = box(screen);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(textOf(prompt->titleLabel), "RESET");
  EXPECT_EQ(boxText(prompt->textLabel),
            "The car slot will be emptied. You can still build a new car on the slot. Proceed?");
  prompt->onOk(prompt->okButton);
  const GarageSlotView& slot = screen->views[0];
  EXPECT_NE(slot.key, kDefaultCarKey);
  EXPECT_EQ(slot.flag, kEmptySlotFlag);
  EXPECT_EQ(textOf(slot.nameLabel), "EMPTY SLOT");
  EXPECT_EQ(slot.deleteItem, nullptr);
  EXPECT_EQ(slot.editItem, nullptr);
  EXPECT_EQ(slot.shadow, nullptr);
  EXPECT_NE(dynamic_cast<QZSprite*>(slot.image), nullptr);
  EXPECT_EQ(screen->mModal, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  // Read back from the store, so that the test covers what was saved and not the view alone. The
  // slot is emptied in place: there is still one entry, under the same key as the view.
  const std::vector<GarageCarEntry> stored = garageCarStore()->loadCarList();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].key, slot.key);
  EXPECT_TRUE(stored[0].isEmpty());
}

struct DamagedCase {
  const char* what;
  const char* text;
};

// Each round damages the file after the screen has opened. The view still shows a car, so NEXT
// itself has to read the file, find it unusable and offer the reset instead of requesting the
// workshop.
TEST_F(GarageSlotActionsTest, ADamagedCarFileLeadsToTheResetPromptAndResetKeepsIt) {
  const DamagedCase cases[] = {{"empty", ""}, {"not JSON", "{\"chassis\": {\"lib\": 1,"}};
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    garage_test::clearGarageFiles();
    const GarageCarEntry slot = garageCarStore()->addEmptySlot();
    // A real car in the slot, then its file damaged behind the screen's back.
    SaveStore::setInt(kChassisChoiceKey, MenuGarageMain::defaultChassisId());
    saveGarageCarToSlot(garageCarStore(), GarageCar::create(slot.key, nullptr, true));
    garageCarStore()->renameCar(slot.key, "RUSTY");
    MenuGarageMain* screen = open();
    // The slot is looked up by key rather than by an assumed position. The -1 stays if no view has
    // the key, and the assertion after the loop stops the test before it is used as an index.
    int index = -1;
    for (std::size_t i = 0; i < screen->views.size(); ++i)
      if (screen->views[i].key == slot.key) index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    garage_test::putCarFile(slot.key, c.text);
    SaveStore::setString("garage_car_selection", "DEFAULTCAR");
    screen->selectedSlot = index;
    screen->onNext(nullptr);
    EXPECT_EQ(screen->mRequestedMenu, kMenuRequestNone);
    EXPECT_FALSE(screen->leaving);
    UIMessageBox* prompt = box(screen);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(boxText(prompt->textLabel), "The car slot will be emptied due to fatal error. You can still build a new car "
                                         "on the slot. Proceed?");
    EXPECT_EQ(getGarageCarSelection(), "DEFAULTCAR");
    prompt->onOk(prompt->okButton);
    // The reset moves the damaged file aside under the old key with ".bad" added. `slot` is the
    // entry returned by addEmptySlot, so its key is still the old one, whatever key the view has
    // after the reset.
    EXPECT_TRUE(std::filesystem::exists(makeWritablePath(slot.key + ".bad"))) << "the damaged car was destroyed";
    EXPECT_EQ(screen->views[static_cast<std::size_t>(index)].flag, kEmptySlotFlag);
    // Takes this round's screen out of the scene before the next round clears the files and opens
    // another.
    screen->removeFromParentAndCleanup(true);
  }
}

// GET PARTS asks for shop target 2, while a lack of coins asks for target 0. The return target is
// looked up from the screen's id, so the shop can lead back to the garage.
TEST_F(GarageSlotActionsTest, GetPartsRequestsThePartsShopThatLeadsBackHere) {
  MenuGarageMain* screen = open();
  screen->onGetParts(nullptr);
  EXPECT_EQ(screen->mRequestedMenu, kMenuRequestShop);
  EXPECT_EQ(screen->mShopTarget, 2);
  EXPECT_EQ(shopReturnTargetFor(screen->mScreenId), kShopReturnGarage);
  EXPECT_EQ(garage_test::effectsPlayed("audio/click.ogg"), 1);
}

// NEXT on an empty slot opens the chooser; only the chosen chassis completes the step. It saves
// the chassis id and the slot's key, then marks the screen as leaving and requests the workshop.
TEST_F(GarageSlotActionsTest, TheChassisChoiceWritesItAndTheSlotAndRequestsTheWorkshop) {
  storeSlotsInAll(2);
  SaveStore::setString("garage_car_selection", "DEFAULTCAR");
  MenuGarageMain* screen = open();
  screen->selectedSlot = 1;
  // A copy, so the later comparison uses the key the slot had before the choice.
  const std::string key = screen->views[1].key;
  screen->onNext(nullptr);
  ASSERT_NE(screen->chassisDialog, nullptr);
  GarageChassisDetails* details = GarageChassisDetails::create(3, "garage/car_jeep_chassis", "JEEP", "JEEP_DESC");
  ASSERT_NE(details, nullptr);
  screen->onChassisChosen(screen);  // not a chassis: nothing
  EXPECT_EQ(screen->mRequestedMenu, kMenuRequestNone);
  screen->onChassisChosen(details);
  EXPECT_EQ(SaveStore::getInt("garage_chassis_id", 0), 3);
  EXPECT_EQ(getGarageCarSelection(), key);
  EXPECT_TRUE(screen->leaving);
  EXPECT_EQ(screen->mRequestedMenu, kMenuRequestWorkbench);
}

// Slot 0 holds a car that loads, so NEXT skips the chooser, writes the key and requests the
// workshop at once.
TEST_F(GarageSlotActionsTest, NextOnACarThatLoadsSelectsItAndRequestsTheWorkshop) {
  storeSlotsInAll(2);
  SaveStore::setString("garage_car_selection", "");
  MenuGarageMain* screen = open();
  screen->selectedSlot = 0;
  screen->onNext(nullptr);
  EXPECT_EQ(getGarageCarSelection(), kDefaultCarKey);
  EXPECT_EQ(screen->mRequestedMenu, kMenuRequestWorkbench);
}

// `stored` tells whether accepting keeps the typed name or leaves the earlier one in place.
struct NameCase {
  const char* what;
  std::string typed;  // key by key
  bool stored;
};

TEST_F(GarageSlotActionsTest, ANameOfOneToFifteenCharactersIsStoredAndTheSaveFileWrittenAlways) {
  std::string accented;
  // Each letter is two bytes in UTF-8, so the 15 letters take 30 bytes. The name must still be
  // stored, which shows that the limit counts characters and not bytes.
  for (int i = 0; i < 15; ++i) accented += "\xC3\xA9";
  const NameCase cases[] = {
      {"15 accented letters", accented, true},
      {"16 letters", "ABCDEFGHIJKLMNOP", false},
      {"empty", "", false},
      {"15 letters", "ABCDEFGHIJKLMNO", true},
  };
  MenuGarageMain* screen = open();
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one screen, so the name to fall back on changes: the 16 letters are refused
    // and leave the 15 accented ones from the round before.
    const std::string before = screen->views[0].name;
    screen->selectedSlot = 0;
    screen->onEditName(nullptr);
    GarageCarNameDialog* dialog = screen->nameDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getText(), before);
    EXPECT_EQ(dialog->getCarKey(), kDefaultCarKey);
    dialog->textField->setString("");
    // The dispatcher hands text to the field attached to it, so the field must be attached before
    // the first key is sent.
    ASSERT_TRUE(dialog->textField->attachWithIME());
    // Key by key, as typed: every key is taken by the field.
    const char* p = c.typed.c_str();
    while (*p) {
      // A set high bit is taken as the start of a two-byte character, which is enough for the
      // names in this table: the accented name goes out in 15 calls of two bytes, plain letters in
      // one byte each. A longer UTF-8 sequence would be split here.
      const int bytes = (static_cast<unsigned char>(*p) & 0x80) ? 2 : 1;
      CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(p, bytes);
      p += bytes;
    }
    // The field accepts the sixteenth letter too; the length is judged on accept, not while
    // typing.
    EXPECT_EQ(dialog->getText(), c.typed);
    // The counter is shared and keeps growing, so the test compares the difference. It must rise
    // by one for refused names as well.
    const int saves = SaveFile::saveRequests;
    dialog->onAccept(nullptr);
    EXPECT_EQ(screen->nameDialog, nullptr);
    EXPECT_EQ(SaveFile::saveRequests, saves + 1);
    EXPECT_EQ(screen->mModal, nullptr) << "a refused name shows no message";
    const std::string expected = c.stored ? c.typed : before;
    EXPECT_EQ(screen->views[0].name, expected);
    EXPECT_EQ(textOf(screen->views[0].nameLabel), expected);
    EXPECT_EQ(garageCarStore()->loadCarList()[0].name, expected);
    // The icons follow the name's width.
    const float labelRight = screen->views[0].nameLabel->getContentSize().width *
                             screen->views[0].nameLabel->getScale() / 2;
    // Half the scaled width is the label's right edge, measured from its centre. The delete icon
    // must lie beyond it and the edit icon beyond that, for long and short names alike.
    EXPECT_GT(screen->views[0].deleteItem->getPositionX(), labelRight);
    EXPECT_GT(screen->views[0].editItem->getPositionX(), screen->views[0].deleteItem->getPositionX());
  }
}

// Typed text lives in the dialog's field until it is accepted; closing the dialog drops it and
// turns the menus' touches on again.
TEST_F(GarageSlotActionsTest, CancellingTheNameDialogKeepsTheName) {
  MenuGarageMain* screen = open();
  const std::string before = screen->views[0].name;
  screen->onEditName(nullptr);
  ASSERT_NE(screen->nameDialog, nullptr);
  EXPECT_FALSE(menuTouchEnabled);
  screen->nameDialog->textField->setString("OTHER");
  screen->nameDialog->onClose(nullptr);
  EXPECT_EQ(screen->nameDialog, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_EQ(screen->views[0].name, before);
}

}  // namespace

namespace {

// Through the engine's touch dispatch, as a click arrives: the name dialog's
// buttons over the garage take it, not what lies under the dialog.
TEST_F(GarageSlotActionsTest, TheNameDialogsButtonsTakeClicksOverTheGarage) {
  MenuGarageMain* screen = open();
  // A chooser opened and closed before leaves nothing that takes clicks.
  screen->openChassisDialog();
  frame();
  screen->onChassisDialogClosed();
  frame();
  screen->onEditName(nullptr);
  ASSERT_NE(screen->nameDialog, nullptr);
  frame();
  MenuItemButton* accept = screen->nameDialog->acceptButton;
  const CCRect box = accept->boundingBox();
  // boundingBox() is in the coordinates of the button's parent, so the parent converts the centre
  // to world space. Converting through the button itself would add its own position a second time.
  const CCPoint centre = accept->getParent()->convertToWorldSpace(CCPoint(box.getMidX(), box.getMidY()));
  CCTouch* touch = touchAt(centre, 5);
  CCSet touches;
  touches.addObject(touch);
  CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
  dispatcher->touchesBegan(&touches, nullptr);
  // Selected after the touch began means the button claimed the touch; its action runs when the
  // touch ends inside it, which closes the dialog.
  EXPECT_TRUE(accept->isSelected());
  dispatcher->touchesEnded(&touches, nullptr);
  frame();
  EXPECT_EQ(screen->nameDialog, nullptr);
}

}  // namespace
