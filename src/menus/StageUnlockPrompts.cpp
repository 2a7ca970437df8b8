// The STAGE tab's middle entry put to use: an unlocked stage (or the
// challenge with a free try) goes on to the VEHICLE tab; a locked stage asks
// for its coin price, the challenge without tries for its gem fee, each with
// a way to the shop when the money is short.
#include <algorithm>
#include <string>

#include "SimpleAudioEngine.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberFormat.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveData.h"
#include "foundation/SaveFile.h"
#include "foundation/TranslatedFormat.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/AchievementChecks.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {

void playPurchaseSound() {
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("audio/purchase.ogg", false, 0.5f, 1.0f);
}

// Null for an index outside the list, including the -1 that promptIndex holds when no prompt is
// pending.
StageInfo* stageAt(int index) {
  if (index < 0 || index >= static_cast<int>(stageInfoList.size())) return nullptr;
  return stageInfoList[static_cast<std::size_t>(index)].get();
}


}  // namespace

std::string MainMenuSelectStageLayer::priceText(int price) {
  std::string text = formatThousands(price, 3);
  // Six characters is a price such as "75 000"; the blank in front widens the centred text.
  if (text.size() == 6) text.insert(text.begin(), ' ');
  return text;
}

// Expects coins below price, as the caller has checked. A price of 100 000 with 30 000 coins
// reports 70 000 more.
std::string MainMenuSelectStageLayer::coinShortfallText(int price, int coins) {
  std::string text = formatTranslated("%s\n\nUnlock cost: %s coins\nYou need %s more coins",
                                      {std::string(), formatGrouped(price), formatGrouped(price - coins)});
  // The empty first argument leaves the two line breaks in front; only
  // those go, so a translation that starts otherwise keeps its text.
  const std::size_t start = text.find_first_not_of('\n');
  // At most two characters go: a text with three leading breaks keeps one, and a text of nothing
  // but breaks becomes empty.
  text.erase(0, start == std::string::npos ? text.size() : std::min<std::size_t>(start, 2));
  return text;
}

// Runs in two situations: a tap on the middle entry, and a confirm in the UNLOCK box without
// enough coins, when onPromptConfirmed calls it again. An open mModal tells the second from the
// first. Touches are switched off before a box is built, so each path on which the box fails to
// appear has to switch them on again.
void MainMenuSelectStageLayer::activateStage() {
  if (selectedStageIndex < 0 || selectedStageIndex >= entryCount()) return;
  StageInfo* stage = stageAt(selectedStageIndex);
  if (!stage) return;
  playMenuClick();
  // Both are kept for onPromptConfirmed, which spends only if the list still holds this same stage
  // at this index.
  promptStage = stage;
  promptIndex = selectedStageIndex;

  // Entry 0 is the challenge. With a free try left it skips the fee and goes through the ordinary
  // unlocked check further down.
  if (promptIndex == 0 && challengeFreeAttempts <= 0) {
    setTouchEnabled(false);
    const int fee = ChallengeEngine::getInstance()->getEntryFee();
    const std::string title = formatTranslated("ENTRY FEE FOR %s? ", {stage->getTitle()});
    UIMessageBox* box = nullptr;
    // A fee equal to the balance can be paid and gets the PLAY box. With a fee of 50 and 20 gems
    // the text asks for 30 more. Both boxes confirm into the same method, which compares the
    // balance again, so neither needs a tag.
    if (fee > totalGems) {
      const std::string text = formatTranslated("%s\n\nEntry fee cost: %s gems\nYou need %s more gems",
                                                {stage->description, formatGrouped(fee), formatGrouped(fee - totalGems)});
      box = showNotEnoughGems(title.c_str(), text.c_str(), this,
                              callfuncO_selector(MainMenuSelectStageLayer::onPromptConfirmed),
                              callfuncO_selector(MainMenuLayer::onPopupCancelled));
    } else {
      const std::string text = formatTranslated("%s\n\nEntry fee cost: %s gems ", {stage->description, formatGrouped(fee)});
      box = UIMessageBox::create(title.c_str(), text.c_str(), nullptr, "icon-accept", Localization::translate("PLAY"),
                                 this, callfuncO_selector(MainMenuSelectStageLayer::onPromptConfirmed), "icon-discard",
                                 Localization::translate("CANCEL"), this,
                                 callfuncO_selector(MainMenuLayer::onPopupCancelled), 1.0f, false);
    }
    if (!box) {
      setTouchEnabled(true);
      return;
    }
    if (box->okButton && box->okButton->iconSprite) box->okButton->iconSprite->setScale(0.5f);
    addChild(box, 10);
    mModal = box;
    return;
  }

  if (!stage->isUnlocked()) {
    setTouchEnabled(false);
    flingVelocity = 0;
    const std::string title = formatTranslated("UNLOCK %s? ", {stage->getTitle()});
    const int price = stage->price;
    // On a first tap no box is open, so even a player short of coins sees the price prompt before
    // the shortfall.
    if (mModal && totalCoins < price) {
      // The UNLOCK box's confirm without the coins: the same prompt says
      // what is missing and leads to the shop.
      const std::string text = coinShortfallText(price, totalCoins);
      // The old box goes before the new one is made; clearing mModal at once leaves no stale
      // pointer if that creation fails.
      mModal->removeFromParentAndCleanup(true);
      mModal = nullptr;
      UIMessageBox* box = showNotEnoughCoins(title.c_str(), text.c_str(), this,
                                             callfuncO_selector(MainMenuSelectStageLayer::onPromptConfirmed),
                                             callfuncO_selector(MainMenuLayer::onPopupCancelled));
      if (!box) {
        setTouchEnabled(true);
        return;
      }
      presentStageBox(box, kNotEnoughPromptTag, stage);
      // One press pulse draws the eye to the way out.
      if (MenuItemButton* get = box->okButton) {
        get->selected();
        get->setScale(get->getScale() * 1.05f);
        get->unselected();
      }
      return;
    }
    // The confirm button carries the price itself as its caption, beside the coin icon.
    UIMessageBox* box = UIMessageBox::create(
        title.c_str(), stage->description.c_str(), nullptr, "coin-icon", formatThousands(price, 3).c_str(), this,
        callfuncO_selector(MainMenuSelectStageLayer::onPromptConfirmed), "icon-discard",
        Localization::translate("CANCEL"), this, callfuncO_selector(MainMenuLayer::onPopupCancelled), 1.0f, false);
    if (!box) {
      setTouchEnabled(true);
      return;
    }
    presentStageBox(box, kUnlockPromptTag, stage);
    return;
  }

  // Reached only by an unlocked entry. Freezing the selection keeps the chosen stage in place
  // while the tab change is pending.
  selectionFrozen = true;
  mRequestedMenu = kMenuRequestVehicleTab;
}

// Shared by the UNLOCK box and its not-enough follow-up. The tag is what onPromptConfirmed reads
// to tell which of the two was answered, so it must match the box.
void MainMenuSelectStageLayer::presentStageBox(UIMessageBox* box, int tag, StageInfo* stage) {
  box->setTag(tag);
  addChild(box, 10);
  mModal = box;
  QZSprite* panel = box->background;
  if (!panel) return;
  // Multiplying the panel's content size by this factor gives the box's units. The fallback of 1
  // keeps the divisions below from dividing by zero.
  const float factor = panel->resolutionFactor > 0 ? panel->resolutionFactor : 1.0f;
  const CCSize panelSize = panel->getContentSize();
  if (CCSprite* icon = createStageIcon(stage)) {
    // The icon becomes a child of the panel, so the factor is divided out: an icon of scale 1 on a
    // factor 2 panel gets 0.35.
    const float scale = 0.7f * icon->getScale() / factor;
    icon->setScale(scale);
    icon->setPosition(CCPoint(panelSize.width * 0.5f, panelSize.height * 0.375f));
    const CCSize size = icon->getContentSize();
    // In the icon's own units, hence divided by both scales. With scale 0.35 and factor 2 it is
    // about 7.1, which multiplied back is 5, or 2.5 on each side.
    const float border = 2 * 2.5f / scale / factor;
    UIRect* frame = UIRect::create(CCRect(0, 0, size.width + border, size.height + border), ccc4f(0, 0, 0, 1));
    frame->setPosition(CCPoint(size.width / 2, size.height / 2));
    // A negative z-order draws the black rectangle behind the icon, so only its rim shows.
    icon->addChild(frame, -1);
    panel->addChild(icon);
  }
  if (MenuItemButton* confirm = box->okButton) {
    confirm->setScale(0.75f);
    // The button is placed in the box's units, not the panel's, so here the factor is multiplied
    // in.
    confirm->setPosition(CCPoint(panelSize.width * 0.5f * factor, panelSize.height * 0.115f * factor));
    // At this size "GET COINS" would spill over the button's ends.
    confirm->fitCaption(confirm->getContentSize().width * 0.7f);
  }
}

// Answers the confirm button of every box made by activateStage. The balance is compared anew at
// the press, whichever box was showing. Every path ends in the shared cleanup at the bottom except
// the swap from the UNLOCK box to its follow-up.
void MainMenuSelectStageLayer::onPromptConfirmed(CCObject*) {
  StageInfo* stage = stageAt(promptIndex);
  if (!stage || stage != promptStage) {
    // The list changed under the box: nothing is spent.
    if (mModal) mModal->removeFromParentAndCleanup(true);
  } else if (promptIndex == 0) {
    ChallengeEngine* challenge = ChallengeEngine::getInstance();
    const int fee = challenge->getEntryFee();
    if (totalGems < fee) {
      playMenuClick();
      if (mModal) mModal->removeFromParentAndCleanup(true);
      // Target 1 goes with missing gems, 0 with missing coins.
      mShopTarget = 1;
      mRequestedMenu = kMenuRequestShop;
    } else {
      playPurchaseSound();
      // Both changes go to the store together: an interruption between two
      // saves must not leave a try that was not paid for.
      totalGems -= fee;
      challengeFreeAttempts += 1;
      SaveData::save(true);
      SaveFile::save();
      // Touches come back on below, so the frozen selection is what holds the challenge in place
      // until the tab changes.
      selectionFrozen = true;
      mRequestedMenu = kMenuRequestVehicleTab;
      if (mModal) mModal->removeFromParentAndCleanup(true);
    }
  } else if (totalCoins < stage->price) {
    // First confirm without the coins: the box is swapped for the one that explains the shortfall.
    // A confirm in that second box has the other tag and goes on to the shop.
    if (mModal && mModal->getTag() == kUnlockPromptTag) {
      activateStage();
      // Null if the follow-up could not be created. Otherwise its running actions are stopped and
      // it stands at full size at once, since it replaces a box already on screen.
      if (mModal) {
        mModal->stopAllActions();
        mModal->setScale(1.0f);
      }
      // Leaves before the cleanup, because the new box still needs promptStage, promptIndex and
      // mModal, and touches must stay off.
      return;
    }
    playMenuClick();
    if (mModal) mModal->removeFromParentAndCleanup(true);
    mShopTarget = 0;
    mRequestedMenu = kMenuRequestShop;
  } else {
    playPurchaseSound();
    // The payment and the unlock are both made in memory before the first save call, and the
    // achievement check runs once the stage counts as unlocked.
    totalCoins -= stage->price;
    stage->unlocked = true;
    removeLockOverlay(promptIndex);
    stage->save(false);
    SaveData::save(true);
    checkStageAchievements(false);
    SaveFile::save();
    if (mModal) mModal->removeFromParentAndCleanup(true);
  }
  promptStage = nullptr;
  promptIndex = -1;
  mModal = nullptr;
  setTouchEnabled(true);
}

void MainMenuSelectStageLayer::addLockOverlay(int index) {
  StageInfo* stage = stageAt(index);
  if (!stage || index >= entryCount()) return;
  StageEntry& entry = entries[static_cast<std::size_t>(index)];
  // An existing overlay ends the call, so asking twice does not stack two shades.
  if (!entry.container || entry.lockOverlay) return;
  entry.lockOverlay = CCNode::create();
  entry.lockOverlay->setPosition(CCPoint(0, 50));
  entry.lockOverlay->addChild(UIRect::create(CCRect(0, 0, 512, 256), ccc4f(0, 0, 0, 0.55f)));
  UIRect* band = UIRect::create(CCRect(0, 0, 512, 45), ccc4f(0, 0, 0, 0.5f));
  // The overlay sits 50 up in the container, so -75 here is the container's -25, the height of the
  // price label.
  band->setPosition(CCPoint(0, -75));
  entry.lockOverlay->addChild(band);
  if (QZSprite* lock = QZSprite::create("icon-lock")) {
    lock->setPosition(CCPoint(190, -90));
    lock->setScale(1.0f);
    entry.lockOverlay->addChild(lock);
  }
  entry.container->addChild(entry.lockOverlay, 1);

  float priceX = 0;
  float priceWidth = 0;
  entry.priceLabel = DynamicFont::create(priceText(stage->price).c_str(), 40, kCCTextAlignmentCenter,
                                         kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
  if (entry.priceLabel) {
    entry.priceLabel->setScale(0.6f);
    // Its drawn width, the tier's font scale included: the large windows'
    // font is bigger and scaled down, and 0.6 alone put the coin far left.
    priceWidth = entry.priceLabel->getContentSize().width * entry.priceLabel->getScaleX();
    // Label and coin are centred as a pair. For a drawn width of 100 the label spans -35 to 65 and
    // the coin's middle lies at -55, 20 left of the text. Without a label both values stay 0.
    priceX = 0.15f * priceWidth;
    entry.priceLabel->setPosition(CCPoint(priceX, -25));
    entry.container->addChild(entry.priceLabel, 3);
  }
  if (QZSprite* coin = QZSprite::create("coin-icon")) {
    coin->setScale(0.6f);
    coin->setAnchorPoint(CCPoint(0.5f, 0.5f));
    coin->setPosition(CCPoint(priceX - 0.7f * priceWidth, -75));
    entry.lockOverlay->addChild(coin, 2);
  }
  showEntryTexts(entry, false);
}

// Also works on an entry without an overlay. Shade, band, lock and coin go with the overlay node;
// the price label hangs on the container and has to be removed separately.
void MainMenuSelectStageLayer::removeLockOverlay(int index) {
  if (index < 0 || index >= entryCount()) return;
  StageEntry& entry = entries[static_cast<std::size_t>(index)];
  if (entry.lockOverlay) entry.lockOverlay->removeFromParentAndCleanup(true);
  if (entry.priceLabel) entry.priceLabel->removeFromParentAndCleanup(true);
  // addLockOverlay takes a non-null overlay as already present, so the pointers must be cleared
  // along with the nodes.
  entry.lockOverlay = nullptr;
  entry.priceLabel = nullptr;
  showEntryTexts(entry, true);
  // Runs after the caller has marked the stage unlocked.
  addGiftChest(index, true);
}
