// What the workshop's widgets, buttons and boxes do: choosing parts, the
// panel, tuning, cards, saving, START, BACK and the tutorial.
#include <memory>

#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberFormat.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveFile.h"
#include "foundation/SaveStore.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/ChallengeEngine.h"
#include "garage/GarageCardInfo.h"
#include "garage/GarageChassis.h"
#include "garage/GarageCarDef.h"
#include "garage/GaragePartLibrary.h"
#include "garage/GaragePartMenu.h"
#include "garage/GarageScreenActions.h"
#include "garage/GarageSound.h"
#include "garage/PartSlot.h"
#include "garage/GarageStockBar.h"
#include "garage/GarageWorkshop.h"
#include "garage/MenuGarageMain.h"
#include "menus/FormatString.h"
#include "menus/InAppPurchaseMenu.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MenuFade.h"
#include "world/StageInfo.h"
#include "gameplay/GameLayer.h"

using namespace cocos2d;

namespace {
constexpr int kWorkshopBoxZOrder = 10;
constexpr int kInvalidCarBoxZOrder = 3;
// The message boxes use the same order as this dialog. A box opened over it is added later, and
// cocos2d draws siblings of equal order by arrival, so the box still lands on top.
constexpr int kTuneDialogZOrder = 10;
constexpr int kCardZOrder = 15;
// This order counts only among the children of whatever node placeHighlight is given: the part's
// parent, the panel or the START button.
constexpr int kHighlightZOrder = 1000;
constexpr int kDraggedZOrder = 1000;
constexpr float kTuneDialogRise = 43;
constexpr float kCardDimAlpha = 0.7f;
constexpr float kPartHighlightScale = 0.55f;
constexpr float kUpgradeHighlightScale = 0.3f;
constexpr float kStartHighlightScale = 0.4f;
constexpr std::size_t kTitleBytes = 128;
constexpr std::size_t kTextBytes = 512;
constexpr float kWrenchVolume = 0.5f;

// Any tap on a shown card closes it: the workshop's touch coming back does.
class GarageCardLayer : public CCLayer {
 public:
  static GarageCardLayer* create(MenuGarageWorkshop* owner) {
    auto* layer = new GarageCardLayer();
    // The owner is kept as a plain pointer, without a retain. The layer hangs under the card and
    // the card under the workshop, so the node tree ties their lifetimes together.
    layer->workshop = owner;
    if (!layer->init()) {
      delete layer;
      return nullptr;
    }
    layer->autorelease();
    return layer;
  }
  void ccTouchesEnded(CCSet*, CCEvent*) override {
    if (workshop) workshop->setTouchEnabled(true);
  }
  MenuGarageWorkshop* workshop = nullptr;
};

int tabOfType(int type) {
  switch (type) {
    case PART_CHASSIS: return GaragePartsBar::kBodyTab;
    case PART_ENGINE: return GaragePartsBar::kEnginesTab;
    // Tires land here together with any type that has no case of its own.
    default: return GaragePartsBar::kTiresTab;
  }
}
}  // namespace

// A null part, or one without a library record, counts as no chassis, so callers can pass
// getSelected() unchecked.
bool MenuGarageWorkshop::partIsChassis(const GaragePart* part) const {
  return part && part->libPart && part->libPart->getType() == PART_CHASSIS;
}

// Returns the bar of the panel now active in the catalogue, or null without a catalogue or an
// active panel. The result must be checked before use.
GarageStockBar* MenuGarageWorkshop::shownStockBar() const {
  if (!partMenu || !partMenu->getActivePanel()) return nullptr;
  return partMenu->getActivePanel()->stockBar;
}

GarageStockBar* MenuGarageWorkshop::stockBarOfType(int type) const {
  if (!partMenu) return nullptr;
  if (type == PART_TIRE) return partMenu->tirePanel.stockBar;
  if (type == PART_ENGINE) return partMenu->enginePanel.stockBar;
  // A chassis gets null here, which is why stepping to the next or previous part does nothing for
  // it.
  return nullptr;
}

void MenuGarageWorkshop::followInCatalogue(GaragePart* part) {
  if (!partMenu || !part) return;
  GarageStockBar* bar = shownStockBar();
  if (bar) {
    bar->highlightCard(part);
    // The key focus moves to the card only while menuTouchEnabled is set; marking the card and
    // scrolling to it happen either way.
    if (menuTouchEnabled) bar->setFocusIndex(bar->indexOfPart(part));
  }
  partMenu->scrollToPart(part);
}

// Brings the tab, the car and the right side in line with one part. A chassis ends in its panel,
// while any other kind closes the panel and shows its own catalogue.
void MenuGarageWorkshop::selectPart(GaragePart* part) {
  if (!part || !benchCar) return;
  // A part without a library record is handled as a tire, which also puts it on the tires tab.
  const int type = part->libPart ? part->libPart->getType() : PART_TIRE;
  if (partsBar) {
    const int tab = tabOfType(type);
    // The old tab has to be copied before selectedTab is overwritten on the next line.
    partsBar->previousTab = partsBar->selectedTab;
    partsBar->selectedTab = tab;
    SaveStore::setInt(GaragePartsBar::kSelectedTabKey, tab);
    partsBar->highlightTab(tab);
  }
  benchCar->selectPart(part);
  if (partIsChassis(benchCar->getSelected())) {
    openPartPanel(part);
    return;
  }
  // This has to follow benchCar->selectPart: closePartPanel asks the car what is selected, and
  // with the chassis still selected it would leave the panel open.
  closePartPanel();
  if (!partMenu) return;
  partMenu->showKind(type);
  followInCatalogue(part);
}

void MenuGarageWorkshop::openPartPanel(GaragePart* part) {
  if (!part) return;
  // The stored step moves on as a panel opens. From 0, an upgradable part writes 3 and then 4,
  // with the glow on the upgrade button; any other part goes on to 5 through highlightStartButton.
  // At 4 or above the block is skipped, so opening more panels does not restart the tutorial.
  if (SaveStore::getInt(kTutorialStepKey, 0) < kTutorialUpgradePart) {
    SaveStore::setInt(kTutorialStepKey, kTutorialChoosePart);
    if (part->libPart && part->libPart->canUpgrade()) {
      highlightUpgradeButton();
      SaveStore::setInt(kTutorialStepKey, kTutorialUpgradePart);
    } else {
      highlightStartButton();
    }
  }
  if (!partPanel) return;
  partPanel->showPart(part);
  partPanel->setVisible(true);
  if (partMenu) partMenu->setVisible(false);
}

void MenuGarageWorkshop::closePartPanel() {
  // With the chassis selected the panel stays and the catalogue stays hidden, so a close request
  // then affects only the card and the key focus. A missing car counts as no chassis.
  if (!benchCar || !partIsChassis(benchCar->getSelected())) {
    if (partPanel) partPanel->setVisible(false);
    if (partMenu) partMenu->setVisible(true);
  }
  if (cardPopup) {
    removeCard();
    setTouchEnabled(true);
  }
  if (menuTouchEnabled && partPanel) partPanel->navigationActive = false;
}

// Touch is left as it is. onShowCardInfo calls this to replace a card and turns touch off
// afterwards, while the callers that really close a card turn it on again themselves.
void MenuGarageWorkshop::removeCard() {
  if (!cardPopup) return;
  GarageCardInfo* card = cardPopup;
  // Both pointers are cleared before the node goes. The dim rectangle is a child of the card and
  // leaves with it, so it needs no removal of its own.
  cardPopup = nullptr;
  cardDim = nullptr;
  card->removeFromParentAndCleanup(true);
}

void MenuGarageWorkshop::onTiresTab() {
  if (!benchCar) return;
  GaragePart* selected = benchCar->getSelected();
  const bool rearSelected = selected && selected->libPart && selected->libPart->getType() == PART_TIRE &&
                            selected->getSlot() && selected->getSlot()->index == 0;
  // Pressing the tab again switches between the two tires: with slot 0 selected it picks slot 1,
  // and with slot 1 or another kind of part selected it picks slot 0.
  selectPart(benchCar->getTireAtSlot(rearSelected ? 1 : 0));
}

void MenuGarageWorkshop::onBodyTab() {
  if (!benchCar || !benchCar->getChassis()) return;
  selectPart(benchCar->getChassis());
  // selectPart has already opened the chassis panel. This call is there for the rest of
  // onPartSelected, which takes the key focus away from the catalogue.
  onPartSelected(benchCar->getChassis());
}

void MenuGarageWorkshop::onEnginesTab() {
  if (benchCar) selectPart(benchCar->getEngine());
}

void MenuGarageWorkshop::onPartSelected(GaragePart* part) {
  if (menuTouchEnabled && partMenu) {
    // updateContentNavigation asks the catalogue first whether it holds the key navigation, so it
    // has to give that up before the panel can receive keys.
    partMenu->setNavigationActive(false);
    if (GarageStockBar* bar = shownStockBar()) bar->setFocusIndex(-1);
  }
  openPartPanel(part);
}

// Refreshes each place that shows the part's level: the cards in all three stock bars, the tabs'
// badges and the mounted parts. Only then is the car saved.
void MenuGarageWorkshop::onPartUpgraded(GaragePart* part) {
  if (partMenu && part)
    for (GarageStockBar* bar : {partMenu->tirePanel.stockBar, partMenu->enginePanel.stockBar, partMenu->chassisPanel.stockBar})
      if (bar) bar->refreshCard(part);
  // The body badge follows the chassis mounted on the car, whichever part was upgraded.
  if (partsBar && benchCar && benchCar->getChassis())
    partsBar->refreshBodyBadge(static_cast<LibChassis*>(benchCar->getChassis()->libPart));
  if (partsBar) partsBar->refreshUpgradeBadges();
  if (benchCar) benchCar->refreshPartsOf(part);
  saveCarDraft();
  // highlightStartButton stores kTutorialStart, so later upgrades fail this test and place no new
  // glow.
  if (SaveStore::getInt(kTutorialStepKey, 0) < kTutorialStart) highlightStartButton();
}

GaragePart* MenuGarageWorkshop::clonePart(GaragePart* part) {
  if (!part || !part->libPart) return nullptr;
  if (partIsChassis(part)) {
    // The cast guards against a part whose record says chassis while the object is of another
    // class; the result is then null and nothing is mounted.
    auto* chassis = dynamic_cast<GarageChassis*>(part);
    return chassis ? chassis->copy() : nullptr;
  }
  if (part->libPart->getType() != PART_TIRE && part->libPart->getType() != PART_ENGINE) return nullptr;
  GaragePart* copy = part->createCopy();
  // The flag must survive the copy: dropDraggedPart reads it to decide whether a part that found
  // no place is removed or sent back home.
  if (copy) copy->isFromBar = part->isFromBar;
  return copy;
}

void MenuGarageWorkshop::onEquipPart(GaragePart* part) {
  if (!part || !part->libPart || !benchCar) return;
  GaragePart* selected = benchCar->getSelected();
  const int type = part->libPart->getType();
  // Equipping replaces the selected part, so that one must be of the same type. With an engine
  // selected, equipping a tire only selects the tire in slot 0 and returns; the next request then
  // mounts it.
  if (!selected || !selected->libPart || selected->libPart->getType() != type) {
    if (type == PART_CHASSIS) onBodyTab();
    else if (type == PART_ENGINE) selectPart(benchCar->getEngine());
    else selectPart(benchCar->getTireAtSlot(0));
    return;
  }
  GaragePart* copy = clonePart(part);
  if (!copy) return;
  // A selected part without a slot is treated as sitting in slot 0.
  const int slotIndex = selected->getSlot() ? selected->getSlot()->index : 0;
  if (!benchCar->replacePart(copy, slotIndex)) return;
  // Added only while it has no parent, because cocos2d does not accept a node that already has
  // one.
  if (!copy->getParent()) benchCar->addChild(copy, kDraggedZOrder);
  copy->bringToFront();
  // From here on the copy is a car part. With the flag left set, dragging it would clone it again,
  // and a failed drop would remove it instead of sending it home.
  copy->isFromBar = false;
  copy->rememberPosition();
  copy->refresh(true);
  saveCarDraft();
  benchCar->selectPart(copy);
  // The catalogue is given the part that was asked for, not the copy now on the car.
  followInCatalogue(part);
}

// The argument is ignored: the dialog tunes the part selected on the car, so without a selection
// nothing opens.
void MenuGarageWorkshop::onTunePart(GaragePart*) {
  if (!benchCar || !benchCar->getSelected()) return;
  GaragePartTune* dialog = GaragePartTune::create(benchCar->getSelected(), this);
  if (!dialog) return;
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  dialog->setPosition(CCPoint(win.width * 0.5f, win.height * 0.5f + kTuneDialogRise));
  tuneDialog = dialog;
  addChild(dialog, kTuneDialogZOrder);
  // The dialog takes over the input until onTuneClosed gives touch back to the workshop.
  setTouchEnabled(false);
}

// Steps through owned parts of the same type only. At the end of the bar, or for a chassis, the
// panel keeps its part, but an open card is closed in either case.
void MenuGarageWorkshop::onNextPart(GaragePart* part) {
  if (part && part->libPart)
    if (GarageStockBar* bar = stockBarOfType(part->libPart->getType()))
      if (GaragePart* next = bar->nextOwnedPart(part)) openPartPanel(next);
  if (cardPopup) {
    removeCard();
    setTouchEnabled(true);
  }
}

void MenuGarageWorkshop::onPreviousPart(GaragePart* part) {
  if (part && part->libPart)
    if (GarageStockBar* bar = stockBarOfType(part->libPart->getType()))
      if (GaragePart* previous = bar->previousOwnedPart(part)) openPartPanel(previous);
  if (cardPopup) {
    removeCard();
    setTouchEnabled(true);
  }
}

void MenuGarageWorkshop::onUpgradeClosed() { closePartPanel(); }

void MenuGarageWorkshop::onNotEnoughCoins(int price, GaragePart* part) {
  if (!part || !part->libPart) return;
  char title[kTitleBytes];
  char text[kTextBytes];
  formatString(title, sizeof title, Localization::translate("UPGRADE %s? "), part->libPart->getTitleText());
  // The arguments fill the placeholders in order: description, full price, missing coins. A price
  // of 5000 with 3200 coins held reports 1800 more. A translation has to keep the three %s in this
  // order.
  formatString(text, sizeof text, Localization::translate("%s\n\nUpgrade cost: %s coins\nYou need %s more coins"),
               part->libPart->getShortDescriptionText(), formatThousands(price, 3),
               formatThousands(price - totalCoins, 3));
  UIMessageBox* box = showNotEnoughCoins(title, text, this, callfuncO_selector(MenuGarageWorkshop::onGetCoins),
                                         callfuncO_selector(MenuGarageWorkshop::onDialogCancel));
  if (box) openMessageBox(box, kWorkshopBoxZOrder);
}

void MenuGarageWorkshop::onGetMoreCards() { showNeedMoreParts(); }

// Type and index are ignored. The answer is the library id of the part selected on the car, or 0
// when nothing with a record is selected.
int MenuGarageWorkshop::getSelectedPartId(int, int) {
  GaragePart* selected = benchCar ? benchCar->getSelected() : nullptr;
  return selected && selected->libPart ? selected->libPart->libid : 0;
}

void MenuGarageWorkshop::onShowCardInfo(GaragePart* part) {
  if (!part || !part->libPart) return;
  // A card still open is taken down first, so cardPopup refers to one card at a time.
  removeCard();
  GarageCardInfo* card = GarageCardInfo::create(part->libPart);
  if (!card) return;
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  const float s = card->getZoomScale();
  // The centre is placed half the drawn height plus 2 below the top edge. In a window 480 high, a
  // card of height 400 at scale 0.8 and factor 1 is drawn 320 high and gets y = 480 - 160 - 2 =
  // 318.
  card->setPosition(CCPoint(win.width * 0.5f,
                            win.height - card->getContentSize().height * s * card->resolutionFactor * 0.5f - 2));
  card->setScale(s);
  setTouchEnabled(false);
  cardDim = UIFullScreenRect::create(ccColor4F{0, 0, 0, kCardDimAlpha});
  if (cardDim) {
    // The rectangle is a child of the card, so the window's centre is converted into the card's
    // space. The card's position and scale must be set before this, as the conversion uses both.
    cardDim->setPosition(card->convertToNodeSpace(CCPoint(win.width * 0.5f, win.height * 0.5f)));
    // A negative order draws the rectangle behind the card itself.
    card->addChild(cardDim, -5);
  }
  if (GarageCardLayer* layer = GarageCardLayer::create(this)) {
    // The workshop's own touch is off by now, so this layer has to receive the closing tap.
    layer->setTouchEnabled(true);
    card->addChild(layer, 1);
  }
  cardPopup = card;
  addChild(card, kCardZOrder);
}

void MenuGarageWorkshop::onPartTuned(GaragePart* part) { onPartChanged(part); }

void MenuGarageWorkshop::onTunedPartUpgraded(GaragePart* part) {
  // The panel under the dialog shows the same upgrade state and is brought up to date before the
  // common upgrade steps run.
  if (partPanel) partPanel->refreshUpgradeState();
  onPartUpgraded(part);
}

void MenuGarageWorkshop::onTuneClosed() {
  if (tuneDialog) tuneDialog->removeFromParentAndCleanup(true);
  tuneDialog = nullptr;
  setTouchEnabled(true);
}

void MenuGarageWorkshop::onTuneNeedsCoins(int price, GaragePart* part) {
  // The dialog stops listening while the box is up. onDialogCancel and onGetCoins hand touch back
  // to it rather than to the workshop.
  if (tuneDialog) tuneDialog->setTouchEnabled(false);
  onNotEnoughCoins(price, part);
}

void MenuGarageWorkshop::onPartChanged(GaragePart* part) {
  if (part) part->refresh(true);
  saveCarDraft();
}

void MenuGarageWorkshop::saveCarDraft() {
  if (benchCar && benchCar->getDef()) benchCar->save();
  saveFilePending = true;
}

// Puts the car into the garage store and makes it the selected one by name. START and BACK both go
// through here before they leave.
void MenuGarageWorkshop::storeBenchCar() {
  if (!benchCar) return;
  saveGarageCarToSlot(garageCarStore(), benchCar);
  setGarageCarSelection(benchCar->getName());
}

void MenuGarageWorkshop::switchToScene(CCScene* next) {
  // A null scene changes nothing: the pending mark stays set, and a later switch still writes the
  // file.
  if (!next) return;
  if (saveFilePending) {
    SaveFile::save();
    saveFilePending = false;
  }
  switchScene(CCTransitionFade::create(kMenuFadeSeconds, next));
}

// Buttons and boxes only set mRequestedMenu; the scene is built here, outside their callbacks.
void MenuGarageWorkshop::processMenuRequest(float) {
  CCScene* next = nullptr;
  switch (mRequestedMenu) {
    case kMenuRequestStageTab: next = MainMenuSelectStageLayer::scene(kScreenWorkbench); break;
    case kMenuRequestShop:
      if (InAppPurchaseMenu* shop = InAppPurchaseMenu::create(mShopTarget)) {
        shop->returnTarget = shopReturnTargetFor(kScreenWorkbench);
        next = CCScene::create();
        next->addChild(shop);
      }
      break;
    case kMenuRequestVehicleTab: next = MainMenuSelectCarLayer::scene(); break;
    case kMenuRequestRace: next = GameLayer::scene(); break;
    // A request with no case here is left untouched rather than cleared.
    default: return;
  }
  // Cleared even if no scene could be built. A failed shop leaves next null, the player stays in
  // the workshop and the request is not tried again.
  mRequestedMenu = kMenuRequestNone;
  switchToScene(next);
}

void MenuGarageWorkshop::openMessageBox(CCNode* box, int zOrder) {
  // overlayTakesKeys and keyBackClicked recognise an open box by mModal, so a box added without
  // setting it would get no keys.
  mModal = box;
  addChild(box, zOrder);
  setTouchEnabled(false);
}

void MenuGarageWorkshop::onStart(CCObject*) {
  playMenuClick();
  // A second press is ignored while the first is being carried out. The mark is taken back only
  // when the car turns out to be invalid, since the other paths leave the screen.
  if (startPending) return;
  startPending = true;
  // The car is stored first because the check below parses the file under the car's name and has
  // to see the current build.
  storeBenchCar();
  SaveStore::setInt(kTutorialStepKey, kTutorialStart);
  if (!benchCar || !carFileParses(benchCar->getName())) {
    UIMessageBox* box = UIMessageBox::create(
        Localization::translate("ERROR"),
        Localization::translate("Some of car parts seems to be invalid. You can try to change or tune some parts or "
                                "just build new car on the same slot"),
        nullptr, "icon-accept", Localization::translate("OK"), this,
        callfuncO_selector(MenuGarageWorkshop::onInvalidCarClosed), nullptr, nullptr, nullptr, nullptr, 1.0f, true);
    startPending = false;
    if (box) openMessageBox(box, kInvalidCarBoxZOrder);
    return;
  }
  // With a nonzero menuVariant START goes to the stage list, without looking at the stage
  // selected.
  if (displayFacts().menuVariant != 0) {
    mRequestedMenu = kMenuRequestStageTab;
    return;
  }
  const int index = selectedStageIndex;
  // The index must lie within the list and point to an entry before that entry is read: index 7 in
  // a list of 5 is unknown and leads to the stage list.
  const bool known = index >= 0 && index < static_cast<int>(stageInfoList.size()) && stageInfoList[index];
  bool runs = false;
  if (known && stageInfoList[static_cast<std::size_t>(index)]->unlocked) {
    // An unlocked stage other than 0 starts directly. Stage 0 also needs challenge entries left,
    // so with none it opens the stage list instead.
    if (index != 0) {
      runs = true;
    } else {
      ChallengeEngine::getInstance();
      runs = challengeEntriesLeft > 0;
    }
  }
  if (runs) {
    mRequestedMenu = kMenuRequestRace;
  } else {
    mRequestedMenu = kMenuRequestStageTab;
    stageUnlockPromptRequested = true;
  }
}

void MenuGarageWorkshop::onInvalidCarClosed(CCObject*) {
  if (mModal) mModal->removeFromParentAndCleanup(true);
  mModal = nullptr;
  setTouchEnabled(true);
}

void MenuGarageWorkshop::onDialogCancel(CCObject*) {
  playMenuClick();
  mModal = nullptr;
  // An open tune dialog still covers the workshop, so it alone gets touch back.
  if (tuneDialog) tuneDialog->setTouchEnabled(true);
  else setTouchEnabled(true);
}

void MenuGarageWorkshop::onGetCoins(CCObject*) {
  playMenuClick();
  if (mModal) mModal->removeFromParentAndCleanup(true);
  // The section must be set along with the request, since processMenuRequest passes it to the shop
  // it creates.
  mShopTarget = kShopSectionCoins;
  mRequestedMenu = kMenuRequestShop;
  mModal = nullptr;
  if (tuneDialog) tuneDialog->setTouchEnabled(true);
  else setTouchEnabled(true);
}

void MenuGarageWorkshop::onNeedPartsAccepted(CCObject*) {
  mModal = nullptr;
  requestPartsShop(this);
  setTouchEnabled(true);
}

void MenuGarageWorkshop::showNeedMoreParts() {
  UIMessageBox* box = UIMessageBox::create(
      Localization::translate("NEED MORE CAR PARTS?"),
      Localization::translate("Purchase car part chests to get more car parts"), "garage/icon-get-more-parts",
      "garage/icon_toolbox_gold", Localization::translate("GET PARTS"), this,
      callfuncO_selector(MenuGarageWorkshop::onNeedPartsAccepted), "icon-discard", Localization::translate("CANCEL"),
      this, callfuncO_selector(MenuGarageWorkshop::onDialogCancel), 1.0f, false);
  if (box) openMessageBox(box, kWorkshopBoxZOrder);
}

void MenuGarageWorkshop::onGetParts(CCObject*) { requestPartsShop(this); }

void MenuGarageWorkshop::onBack(CCObject*) { keyBackClicked(); }

// Back undoes one layer per press, from the top down: message box, card, tune dialog, part panel.
// Only with none of them open does it store the car and return to the garage.
void MenuGarageWorkshop::keyBackClicked() {
  playMenuClick();
  if (mModal) {
    mModal->removeFromParentAndCleanup(true);
    mModal = nullptr;
    onDialogCancel(nullptr);
    return;
  }
  if (cardPopup) {
    removeCard();
    setTouchEnabled(true);
    return;
  }
  if (tuneDialog) {
    onTuneClosed();
    return;
  }
  // The chassis panel is left out because closePartPanel keeps it open while the chassis is
  // selected; Back would otherwise end here each time and never leave the screen.
  if (partPanel && partPanel->isVisible() && benchCar && !partIsChassis(benchCar->getSelected())) {
    closePartPanel();
    return;
  }
  storeBenchCar();
  switchToScene(MenuGarageMain::scene());
  // Keys are switched off so that another Back during the fade does not start a second scene
  // change.
  setKeypadEnabled(false);
}

void MenuGarageWorkshop::placeHighlight(CCNode* parent, const CCPoint& position, float scale) {
  // There is one glow at a time, so the old one goes first. A null parent therefore just removes
  // it.
  if (tutorialHighlight) tutorialHighlight->removeFromParentAndCleanup(true);
  tutorialHighlight = nullptr;
  if (!parent) return;
  QZHighlight* glow = QZHighlight::create();
  if (!glow) return;
  glow->setPosition(position);
  glow->setScale(scale);
  glow->baseScale = scale;
  parent->addChild(glow, kHighlightZOrder);
  glow->runPulse();
  tutorialHighlight = glow;
}

void MenuGarageWorkshop::highlightSelectedPart() {
  GaragePart* part = benchCar ? benchCar->getSelected() : nullptr;
  if (!part || partIsChassis(part)) return;
  // The glow shares the part's parent, so the part's position can be used without conversion.
  placeHighlight(part->getParent(), part->getPosition(), kPartHighlightScale);
}

void MenuGarageWorkshop::highlightUpgradeButton() {
  if (!partPanel || !partPanel->upgradeButton) return;
  // The button's position is in its own parent's space. It goes through world space into the
  // panel's, because the glow is added to the panel.
  placeHighlight(partPanel, partPanel->upgradeButton->getParent()
                                ? partPanel->convertToNodeSpace(partPanel->upgradeButton->getParent()->convertToWorldSpace(
                                      partPanel->upgradeButton->getPosition()))
                                : partPanel->upgradeButton->getPosition(),
                 kUpgradeHighlightScale);
}

void MenuGarageWorkshop::highlightStartButton() {
  // The step is stored even without a button to mark, so the tutorial does not repeat.
  SaveStore::setInt(kTutorialStepKey, kTutorialStart);
  if (!startButton) return;
  const CCSize size = startButton->getContentSize();
  // The glow is a child of the button, so half the content size is the button's centre and the
  // glow moves with it.
  placeHighlight(startButton, CCPoint(size.width * 0.5f, size.height * 0.5f), kStartHighlightScale);
}

void MenuGarageWorkshop::updateNavigation() { updateContentNavigation(); }
