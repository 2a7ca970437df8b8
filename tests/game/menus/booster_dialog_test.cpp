// The booster purchase dialog driven through its buttons and keys: the
// rising price, the switch to GET GEMS, the limit of ten, paying and
// storing, the video offer's conditions, and one report per outcome.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "booster_dialog_support.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/SaveData.h"
#include "menus/ShopButtons.h"
#include "support/CCUserDefault.h"

namespace {

using namespace cocos2d;
using menu_test::BoosterTest;
using menu_test::RecordingDelegate;
using menu_test::textOf;

class BoosterDialogTest : public BoosterTest {
 protected:
  // Stores the new screen and dialog in the fixture, where the helpers below read them. A second
  // call overwrites both pointers without removing the earlier dialog, so a test that reopens
  // removes the old one first. Without an owner the dialog has no screen to work for, and without
  // a delegate it has nobody to report to.
  NitroConfirmDialog* open(bool withDelegate = true, bool withOwner = true) {
    owner = withOwner ? screen() : nullptr;
    dialog = NitroConfirmDialog::create(withDelegate ? &reports : nullptr, owner);
    if (dialog) harness->scene()->addChild(dialog, 5);
    return dialog;
  }
  std::string description() const { return textOf(dialog->description); }
  std::string buyCaption() const { return textOf(dialog->buyCaption); }
  std::string priceShown() const { return textOf(dialog->priceLabel); }
  std::string amountShown() const { return textOf(dialog->amountLabel); }
  // Asks for the handler the buy button would run now, so it tells the two modes apart without
  // relying on the caption.
  bool offersGems() const { return dialog->buyAction() == menu_selector(NitroConfirmDialog::onGetGems); }
  // One frame of key navigation with these flags set.
  void keys(std::initializer_list<int> pressed) {
    // All flags are set before the single update, so keys({a, b}) is two keys in one frame. A
    // sequence of presses needs one call for each key.
    for (int key : pressed) pendingNavKeys[key] = 1;
    dialog->updateNavigation();
  }

  // The dialog is handed this object's address, so a test starts a new tally by assigning to it
  // while the address stays the same.
  RecordingDelegate reports;
  menu_test::BareScreen* owner = nullptr;
  NitroConfirmDialog* dialog = nullptr;
};

// Each booster costs the unit price times its place in the stock. With none held and a unit price
// of 30, the first costs 30 and the second 60, so an amount of two shows 90.
TEST_F(BoosterDialogTest, ThePriceRisesWithTheAmountUntilTheGemsRunShort) {
  hold(0);
  totalGems = 100;
  ASSERT_NE(open(), nullptr);
  EXPECT_EQ(dialog->amount, 1);
  EXPECT_EQ(priceShown(), "30");
  EXPECT_EQ(buyCaption(), "30");
  dialog->onPlus(nullptr);
  EXPECT_EQ(dialog->amount, 2);
  EXPECT_EQ(priceShown(), "90");
  EXPECT_FALSE(offersGems());
  dialog->onPlus(nullptr);  // 30 + 60 + 90 = 180 is more than the 100 gems
  EXPECT_EQ(dialog->amount, 3);
  EXPECT_EQ(priceShown(), "180");
  EXPECT_EQ(buyCaption(), "GET GEMS");
  EXPECT_TRUE(offersGems());
  EXPECT_EQ(description(), "NOT ENOUGH GEMS. BUY MISSING 80 GEMS?");
  dialog->onPlus(nullptr);  // the current amount is not affordable: refused
  EXPECT_EQ(dialog->amount, 3);
  EXPECT_TRUE(offersGems());
  dialog->onMinus(nullptr);
  EXPECT_EQ(dialog->amount, 2);
  EXPECT_FALSE(offersGems());
  EXPECT_EQ(buyCaption(), "90");
  EXPECT_EQ(description(), "BOOSTER WILL POWER YOUR CAR TO DRIVE SOME EXTRA METERS");
  EXPECT_EQ(reports.total(), 0);
  // Three presses of plus and one of minus: the refused plus clicks as well.
  EXPECT_EQ(clicks(), 4);
}

// The caption's left edge, on the button, is right of its gem's right edge.
::testing::AssertionResult captionClearOfGem(NitroConfirmDialog* dialog) {
  CCNode* caption = dialog->buyCaption;
  CCSprite* gem = dialog->buyButton->iconSprite;
  if (!caption || !gem) return ::testing::AssertionFailure() << "no caption or gem";
  // boundingBox is measured in the parent's space, so comparing the two edges is meaningful only
  // while caption and gem share a parent. Edges that just touch still pass.
  const float captionLeft = caption->boundingBox().getMinX();
  const float gemRight = gem->boundingBox().getMaxX();
  if (captionLeft >= gemRight) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "caption starts at " << captionLeft << ", the gem ends at " << gemRight;
}

TEST_F(BoosterDialogTest, TheBuyCaptionStaysClearOfItsGem) {
  hold(0);
  totalGems = 1000;
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(captionClearOfGem(dialog));
  const float priceScale = dialog->buyCaption->getScaleX();
  // The balance changes behind the open dialog, and the press makes it weigh the price again. No
  // gems cannot pay for even one booster, so the longer GET GEMS text replaces the number and has
  // to fit beside the gem.
  totalGems = 0;
  dialog->onPlus(nullptr);
  ASSERT_EQ(buyCaption(), "GET GEMS");
  EXPECT_TRUE(captionClearOfGem(dialog));
  // Back to a price: the caption grows to its first size again.
  totalGems = 1000;
  dialog->onMinus(nullptr);
  EXPECT_FLOAT_EQ(dialog->buyCaption->getScaleX(), priceScale);
}

// The first booster costs 30, so 10 gems leave 20 missing. The button's offer is settled on
// opening, while the description changes only once the player tries to buy.
TEST_F(BoosterDialogTest, OpeningShortOfGemsOffersGemsButKeepsTheDescription) {
  hold(0);
  totalGems = 10;
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(offersGems());
  EXPECT_EQ(buyCaption(), "GET GEMS");
  EXPECT_EQ(priceShown(), "30");
  EXPECT_EQ(description(), "BOOSTER WILL POWER YOUR CAR TO DRIVE SOME EXTRA METERS");
  dialog->onBuy(nullptr);  // buying anyway names the gap and buys nothing
  EXPECT_EQ(description(), "NOT ENOUGH GEMS. BUY MISSING 20 GEMS?");
  EXPECT_EQ(held(), 0);
  EXPECT_EQ(totalGems, 10);
  dialog->onGetGems(nullptr);
  EXPECT_EQ(reports.needGems, 1);
  // A total of one also shows that the failed purchase above reported nothing.
  EXPECT_EQ(reports.total(), 1);
}

TEST_F(BoosterDialogTest, PlusStopsAtTheLimitOfTen) {
  // Eight held leave room for two, so a single plus reaches the limit. The large gem balance keeps
  // the price from stopping it first.
  hold(8);
  totalGems = 100000;
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(dialog->plusButton->isEnabled());
  dialog->onPlus(nullptr);
  EXPECT_EQ(dialog->amount, 2);
  EXPECT_EQ(description(), "MAXIMUM ALLOWED AMOUNT OF BOOSTER IS 10");
  EXPECT_FALSE(dialog->plusButton->isEnabled());
  EXPECT_TRUE(dialog->buyButton->isEnabled());
  // The ninth and tenth boosters, 270 + 300 = 570: the price counts from the stock already held,
  // not from one.
  EXPECT_EQ(priceShown(), std::to_string(9 * 30 + 10 * 30));
  dialog->onPlus(nullptr);  // a key still reaches the disabled button
  EXPECT_EQ(dialog->amount, 2);
  dialog->onMinus(nullptr);
  EXPECT_EQ(dialog->amount, 1);
  EXPECT_TRUE(dialog->plusButton->isEnabled());
  dialog->onMinus(nullptr);  // never below one
  EXPECT_EQ(dialog->amount, 1);
  EXPECT_EQ(amountShown(), "1");
}

TEST_F(BoosterDialogTest, HoldingTenOrMoreShowsTheLimitAndSellsNothing) {
  // Exactly at the limit and one past it: the room left must come out as zero in both cases, not
  // as -1 for a stock of 11.
  for (int count : {10, 11}) {
    SCOPED_TRACE(count);
    hold(count);
    totalGems = 5000;
    reports = {};
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(dialog->amount, 0);
    EXPECT_EQ(amountShown(), "0");
    EXPECT_EQ(priceShown(), "-");
    EXPECT_EQ(buyCaption(), "-");
    EXPECT_EQ(description(), "MAXIMUM ALLOWED AMOUNT OF BOOSTER IS 10");
    EXPECT_FALSE(dialog->buyButton->isEnabled());
    EXPECT_FALSE(dialog->minusButton->isEnabled());
    EXPECT_FALSE(dialog->plusButton->isEnabled());
    auto* icon = dynamic_cast<CCRGBAProtocol*>(dialog->buyButton->iconSprite);
    ASSERT_NE(icon, nullptr);
    // The icon and the caption's label are nodes of their own, so each is checked for the dimming
    // of the disabled button.
    EXPECT_EQ(icon->getOpacity(), 125);
    EXPECT_EQ(dynamic_cast<CCRGBAProtocol*>(dialog->buyCaption->label())->getOpacity(), 125);
    // Every way in: the buy handler, plus, minus, the confirm key.
    dialog->onBuy(nullptr);
    dialog->onPlus(nullptr);
    dialog->onMinus(nullptr);
    keys({kInputSelect});
    EXPECT_EQ(held(), count);
    EXPECT_EQ(totalGems, 5000);
    EXPECT_EQ(dialog->amount, 0);
    EXPECT_EQ(reports.total(), 0);
    // The next count needs a dialog built from its own stock, and open() would leave this one in
    // the scene.
    dialog->removeFromParentAndCleanup(true);
  }
}

// Two are held, so the third and fourth are bought: 90 + 120 = 210, which takes 500 gems down to
// 290.
TEST_F(BoosterDialogTest, BuyingStoresTheBoostersTakesTheGemsAndSaves) {
  hold(2);
  totalGems = 500;
  ASSERT_NE(open(), nullptr);
  dialog->onPlus(nullptr);  // two more: 90 + 120
  dialog->onBuy(nullptr);
  EXPECT_EQ(held(), 4);
  EXPECT_EQ(totalGems, 290);
  EXPECT_EQ(reports.purchased, 1);
  EXPECT_EQ(reports.total(), 1);
  // The count is on disk, not only in memory.
  CCUserDefault::purgeSharedUserDefault();
  // Purging dropped the instance in memory, so this read has to load the stored file again. A
  // result of -1 would mean the key was not written.
  EXPECT_EQ(SaveStore::getInt("vtx1-nitro", -1), 4);
}

// Closing after a purchase is the delegate's job, so with none the dialog stays in the scene and
// prices the next booster: 5 * 30 = 150 against the 80 gems left.
TEST_F(BoosterDialogTest, WithoutADelegateAPurchaseStillPaysAndStores) {
  hold(3);
  totalGems = 200;
  ASSERT_NE(open(false), nullptr);
  dialog->onBuy(nullptr);  // the fourth booster: 120
  EXPECT_EQ(held(), 4);
  EXPECT_EQ(totalGems, 80);
  EXPECT_NE(dialog->getParent(), nullptr);
  // It stays open and shows the next booster's price, which is now too dear.
  EXPECT_EQ(priceShown(), "150");
  // Both handlers would normally report; with a null delegate they must return without a crash and
  // leave the stock alone.
  dialog->onClose(nullptr);
  dialog->onGetGems(nullptr);
  EXPECT_EQ(held(), 4);
}

// Each condition of the video offer, one at a time.
struct VideoCase {
  const char* name;
  // A plain function pointer, so the lambdas cannot capture; the fixture and the remote values
  // they may change are passed in instead.
  void (*arrange)(BoosterDialogTest&, std::map<std::string, int>& remote);
  bool withOwner;
  bool offered;
};

class VideoOfferTest : public BoosterDialogTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoOfferTest, TheVideoButtonIsOfferedOnlyWhenEverythingAllows) {
  hold(0);
  totalGems = 0;
  // Must run before open(), because the dialog decides on the offer while it is being created.
  GetParam().arrange(*this, remote);
  ASSERT_NE(open(true, GetParam().withOwner), nullptr);
  // An offer that is turned down leaves the pointer null rather than a hidden button, so the
  // checks after the return apply to the offered cases only.
  EXPECT_EQ(dialog->videoButton != nullptr, GetParam().offered);
  if (!dialog->videoButton) return;
  EXPECT_TRUE(dialog->videoButton->isVisible());
  auto* special = dynamic_cast<InAppSpecialMenuButton*>(dialog->videoButton);
  ASSERT_NE(special, nullptr);
  EXPECT_TRUE(special->forGems);
  // The label follows the remote reward when one is set, so own_reward expects "+7"; without the
  // key the reward falls back to 15.
  EXPECT_EQ(textOf(special->textLabel), "+" + std::to_string(remote.count("reward.videoplay_gems")
                                                                   ? remote["reward.videoplay_gems"]
                                                                   : 15));
}

// Each case after the first departs in one respect from a setup in which everything allows the
// offer. The two allowances count as used up at equality: 20 of 20 for the day, 8 of 8 for the
// session. The last two fields are withOwner and offered. The names become part of the test names,
// so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Conditions, VideoOfferTest,
    ::testing::Values(
        VideoCase{"all_allow", [](BoosterDialogTest&, std::map<std::string, int>&) {}, true, true},
        VideoCase{"own_reward", [](BoosterDialogTest&, std::map<std::string, int>& r) { r["reward.videoplay_gems"] = 7; },
                  true, true},
        VideoCase{"reward_zero", [](BoosterDialogTest&, std::map<std::string, int>& r) { r["reward.videoplay_gems"] = 0; },
                  true, false},
        VideoCase{"no_video", [](BoosterDialogTest& t, std::map<std::string, int>&) { t.videoReady = false; }, true,
                  false},
        VideoCase{"ads_off", [](BoosterDialogTest&, std::map<std::string, int>&) { adsAllowed = 0; }, true, false},
        VideoCase{"day_used", [](BoosterDialogTest&, std::map<std::string, int>&) { adsWatchedToday = adsPerDay; },
                  true, false},
        VideoCase{"session_used",
                  [](BoosterDialogTest&, std::map<std::string, int>&) { videosWatchedSinceStart = adsPerSession; }, true,
                  false},
        VideoCase{"used_since_the_run", [](BoosterDialogTest&, std::map<std::string, int>&) { boosterVideoUsed = true; },
                  true, false},
        VideoCase{"no_owner", [](BoosterDialogTest&, std::map<std::string, int>&) {}, false, false}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

TEST_F(BoosterDialogTest, TheVideoPaysGemsOnceAndHidesItsButton) {
  hold(0);
  totalGems = 0;
  ASSERT_NE(open(), nullptr);
  ASSERT_NE(dialog->videoButton, nullptr);
  dialog->focus = NitroConfirmDialog::kFocusVideo;
  keys({kInputSelect});
  // The fake source only records the request, so what is checked here is what the dialog asks for.
  ASSERT_EQ(videos.size(), 1u);
  EXPECT_EQ(videos[0].first, 0);
  EXPECT_TRUE(videos[0].second);  // gems, whatever the title bar's button pays
  EXPECT_TRUE(boosterVideoUsed);
  EXPECT_FALSE(dialog->videoButton->isVisible());
  // The focused button has just been hidden, so the focus must move to a control that can still be
  // seen.
  EXPECT_EQ(dialog->focus, NitroConfirmDialog::kFocusPlus);
  EXPECT_EQ(adsWatchedToday, 1);
  EXPECT_EQ(videosWatchedSinceStart, 1);
  // The next dialog before a run offers none.
  dialog->removeFromParentAndCleanup(true);
  // The used flag is global and outlives the first dialog, which is why a new one is built without
  // the button.
  ASSERT_NE(open(), nullptr);
  EXPECT_EQ(dialog->videoButton, nullptr);
  EXPECT_EQ(reports.total(), 0);
}

// From a focus, keys pressed one frame at a time, the focus reached.
struct KeyCase {
  int from;
  std::vector<int> presses;
  int to;
};

TEST_F(BoosterDialogTest, KeysMoveTheFocusBetweenTheControls) {
  hold(0);
  totalGems = 0;
  ASSERT_NE(open(), nullptr);
  ASSERT_NE(dialog->videoButton, nullptr);
  using D = NitroConfirmDialog;
  // Brake moves left and gas right. Video and close form the top row, minus and plus the middle
  // one, and buy stands alone below. Up from either middle button leads to close, but down from
  // the top row always lands on plus, so a trip up and back does not return to minus. The last
  // case walks from buy to plus, then close, then video.
  const KeyCase cases[] = {
      {D::kFocusBuy, {kInputUp}, D::kFocusPlus},
      {D::kFocusPlus, {kInputBrake}, D::kFocusMinus},
      {D::kFocusMinus, {kInputGas}, D::kFocusPlus},
      {D::kFocusMinus, {kInputUp}, D::kFocusClose},
      {D::kFocusPlus, {kInputUp}, D::kFocusClose},
      {D::kFocusClose, {kInputBrake}, D::kFocusVideo},
      {D::kFocusVideo, {kInputGas}, D::kFocusClose},
      {D::kFocusVideo, {kInputDown}, D::kFocusPlus},
      {D::kFocusClose, {kInputDown}, D::kFocusPlus},
      {D::kFocusMinus, {kInputDown}, D::kFocusBuy},
      {D::kFocusPlus, {kInputDown}, D::kFocusBuy},
      {D::kFocusBuy, {kInputBrake}, D::kFocusBuy},
      {D::kFocusBuy, {kInputGas}, D::kFocusBuy},
      {D::kFocusBuy, {kInputDown}, D::kFocusBuy},
      {D::kFocusMinus, {kInputBrake}, D::kFocusMinus},
      {D::kFocusClose, {kInputUp, kInputGas}, D::kFocusClose},
      {D::kFocusBuy, {kInputUp, kInputUp, kInputBrake}, D::kFocusVideo},
  };
  for (const KeyCase& c : cases) {
    dialog->focus = c.from;
    // One call for each key, so every press gets its own frame and starts from the focus the
    // previous one reached.
    for (int key : c.presses) keys({key});
    EXPECT_EQ(dialog->focus, c.to) << "from " << c.from << " after " << c.presses.size() << " keys";
  }
  // The frame shows on the focused control only.
  dialog->focus = D::kFocusMinus;
  // An empty frame: the focus was set directly, and the update is what moves the visible frame to
  // it.
  keys({});
  EXPECT_TRUE(dialog->minusButton->focusIcon->isVisible());
  for (MenuItemButton* other : {dialog->buyButton, dialog->plusButton, dialog->closeButton, dialog->videoButton})
    EXPECT_FALSE(other->focusIcon->isVisible());
  // Without the video button, left from close stays.
  dialog->videoButton->setVisible(false);
  dialog->focus = D::kFocusClose;
  keys({kInputBrake});
  EXPECT_EQ(dialog->focus, D::kFocusClose);
  // Moving the focus alone must not set off an outcome.
  EXPECT_EQ(reports.total(), 0);
}

// Two presses of plus make three boosters for 180, more than the 100 gems; minus returns to two
// for 90, and buying them leaves 10.
TEST_F(BoosterDialogTest, ConfirmRunsWhatTheFocusedButtonDoesNow) {
  hold(0);
  totalGems = 100;
  ASSERT_NE(open(), nullptr);
  dialog->focus = NitroConfirmDialog::kFocusPlus;
  keys({kInputSelect});
  keys({kInputSelect});
  EXPECT_EQ(dialog->amount, 3);
  dialog->focus = NitroConfirmDialog::kFocusMinus;
  keys({kInputSelect});
  EXPECT_EQ(dialog->amount, 2);
  // Affordable: confirm on buy buys.
  dialog->focus = NitroConfirmDialog::kFocusBuy;
  keys({kInputSelect});
  EXPECT_EQ(held(), 2);
  EXPECT_EQ(totalGems, 10);
  EXPECT_EQ(reports.purchased, 1);
  // Now short: the same key asks for gems.
  dialog->refresh();
  dialog->onPlus(nullptr);
  ASSERT_TRUE(offersGems());
  // The focus is still on buy from the purchase above; only the button's action has changed.
  keys({kInputSelect});
  EXPECT_EQ(reports.needGems, 1);
  EXPECT_EQ(held(), 2);
  dialog->focus = NitroConfirmDialog::kFocusClose;
  keys({kInputSelect});
  EXPECT_EQ(reports.cancelled, 1);
  EXPECT_EQ(reports.total(), 3);
}

// One booster is affordable here, so a confirm handled first, or as well, would show up as a
// purchase.
TEST_F(BoosterDialogTest, BackWinsOverConfirmAndCancelsOnce) {
  hold(0);
  totalGems = 100;
  ASSERT_NE(open(), nullptr);
  dialog->focus = NitroConfirmDialog::kFocusBuy;
  const int before = clicks();
  keys({kInputBack, kInputSelect});
  EXPECT_EQ(reports.cancelled, 1);
  EXPECT_EQ(reports.total(), 1);
  EXPECT_EQ(held(), 0);
  EXPECT_EQ(totalGems, 100);
  // Two keys were down but only one was acted on, so there is a single click.
  EXPECT_EQ(clicks(), before + 1);
  // Neither key is left for the screen underneath.
  EXPECT_EQ(pendingNavKeys[kInputBack], 0);
  // Confirm was not acted on, yet its flag has to be cleared too, or the screen below would take
  // it as a press of its own.
  EXPECT_EQ(pendingNavKeys[kInputSelect], 0);
}

TEST_F(BoosterDialogTest, OpensWithAnElasticPopIn) {
  hold(0);
  totalGems = 100;
  ASSERT_NE(open(), nullptr);
  EXPECT_FLOAT_EQ(dialog->getScale(), 0.9f);
  // An elastic ease can swing past its target on the way, so only the starting scale and the
  // settled one are checked.
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_NEAR(dialog->getScale(), 1.0f, 1e-3);
}

}  // namespace
