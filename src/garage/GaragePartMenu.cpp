/*
 * Builds three scrolling columns on a background sprite, fills two of them with cards from the
 * part library, and then answers the touches and keys handed to it. The columns are made once;
 * later switches only change visibility and move activePanel, through which the touch, scroll and
 * focus code works. A gesture begins with beginTouch, which stores the start point that moveTouch
 * measures from, and finishes with endTouch or stopScrolling. focusIndex is a position in the
 * active column, so it returns to 0 when the kind changes.
 */
#include "garage/GaragePartMenu.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/MenuNavigation.h"
#include "garage/GaragePartLibrary.h"
#include "garage/GarageStockBar.h"
#include "garage/GarageStockCard.h"
#include "garage/ScrollViewParts.h"
#include "platform/DebugOutput.h"

using namespace cocos2d;

namespace {

constexpr const char* kCatalogueImage = "garage/itemboxbackground.png";
constexpr float kCatalogueTireScale = 0.2f;
constexpr float kCatalogueEngineScale = 0.3f;
constexpr float kCatalogueBottomMargin = 6.0f;
constexpr float kCatalogueLeftMargin = 5.0f;
constexpr float kScrollToPartSeconds = 0.1f;
constexpr float kScrollToPartLift = 4.0f;
constexpr int kWobbleTag = 0x6a7b;

// The vector comes in by value, so the sort reorders a copy and leaves the library's list as it
// was. Records with equal orderid keep their library order.
template <class Record>
std::vector<Record*> byOrderId(std::vector<Record*> records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const Record* a, const Record* b) { return a->orderid < b->orderid; });
  return records;
}

// Creates a card sprite only to measure it. A missing image gives 0 by 0, so the layout then
// counts gaps alone. Column height and scroll distance both come from here and so agree with each
// other.
CCSize catalogueCardSize() {
  CCSprite* card = CCSprite::create(kStockCardImage);
  return card ? card->getContentSize() : CCSize(0, 0);
}

}  // namespace

GaragePartMenu* GaragePartMenu::create(GaragePart::Delegate* delegate) {
  auto* menu = new GaragePartMenu();
  if (!menu->initWithFile(kCatalogueImage)) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  menu->setScale(1.0f);
  // The layout reads the content size that initWithFile took from the image, so it cannot run
  // earlier.
  menu->build(delegate);
  menu->setColor(ccc3(45, 49, 51));
  return menu;
}

void GaragePartMenu::build(GaragePart::Delegate* delegate) {
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  const std::vector<LibTire*> tires = byOrderId(library->getTireList());
  // The height allows for every record, so a part that cannot be created leaves spare room in the
  // column. The panel must exist before addCard, because createPanel makes the stock bar.
  createPanel(tirePanel, static_cast<int>(tires.size()));
  for (LibTire* record : tires) {
    if (GarageTire* part = GarageTire::create(record, delegate)) {
      part->setScale(kCatalogueTireScale);
      tirePanel.stockBar->addCard(part);
    } else {
      platform::logWarning("garage: the catalogue cannot show tyre " + std::to_string(record->libid));
    }
    library->reloadNewFlag(record->libid);
  }
  const std::vector<LibEngine*> engines = byOrderId(library->getEngineList());
  createPanel(enginePanel, static_cast<int>(engines.size()));
  for (LibEngine* record : engines) {
    if (GarageEngine* part = GarageEngine::create(record, delegate)) {
      // An engine keeps the scale it was created with as a factor, whereas a tyre's is replaced:
      // an engine created at 0.5 ends at 0.15.
      part->setScale(part->getScale() * kCatalogueEngineScale);
      enginePanel.stockBar->addCard(part);
    } else {
      platform::logWarning("garage: the catalogue cannot show engine " + std::to_string(record->libid));
    }
    library->reloadNewFlag(record->libid);
  }
  // No card is added here, but the column must exist because showKind sets the visibility of all
  // three scroll views.
  createPanel(chassisPanel, 1);
  showKind(PART_TIRE);
}

void GaragePartMenu::createPanel(CataloguePanel& panel, int cardCount) {
  const CCSize card = catalogueCardSize();
  const float panelHeight = getSize().height;
  // With a card height of 100, a gap of 10 and a top margin of 5, four cards would need 445. A
  // shorter column is stretched to the panel's height.
  const float contentHeight = std::max((card.height + kStockCardGap) * cardCount + kStockBarTopMargin, panelHeight);
  createScrollView(panel, contentHeight);
  // The bar takes its height from the container, so createScrollView has to run first.
  panel.stockBar = GarageStockBar::create(panel.container->getContentSize().height);
  // The view starts kCatalogueBottomMargin above the panel's foot, so the
  // column stands on the container's foot.
  panel.stockBar->setPosition(CCPoint(kCatalogueLeftMargin, 0));
  panel.container->addChild(panel.stockBar);
}

void GaragePartMenu::createScrollView(CataloguePanel& panel, float contentHeight) {
  const CCSize size = getSize();
  panel.scrollView = ScrollViewParts::create(size);
  panel.scrollView->setViewSize(CCSize(size.width, size.height - kCatalogueBottomMargin));
  panel.scrollView->setDirection(extension::kCCScrollViewDirectionVertical);
  // The view covers the panel above its foot margin, where its cards are drawn.
  panel.scrollView->setPosition(CCPoint(0, kCatalogueBottomMargin));
  panel.container = CCLayer::create();
  panel.container->setContentSize(CCSize(size.width, contentHeight));
  panel.scrollView->setContainer(panel.container);
  // The first card at the top.
  const float top = panel.scrollView->getViewSize().height * panel.scrollView->getScaleY() - contentHeight;
  // The container's origin is its foot, so the offset is negative: a view 294 high over content
  // 1000 high starts at -706, which brings both top edges together.
  panel.scrollView->setContentOffset(CCPoint(0, top), false, -1.0f);
  addChild(panel.scrollView);
}

// For PART_CHASSIS all columns are hidden, yet activePanel still moves, so touches and keys no
// longer reach the tyres or engines.
void GaragePartMenu::showKind(int type) {
  tirePanel.scrollView->setVisible(type == PART_TIRE);
  enginePanel.scrollView->setVisible(type == PART_ENGINE);
  chassisPanel.scrollView->setVisible(false);
  if (type == PART_TIRE) activePanel = &tirePanel;
  if (type == PART_CHASSIS) activePanel = &chassisPanel;
  if (type == PART_ENGINE) activePanel = &enginePanel;
  focusIndex = 0;
}

void GaragePartMenu::scrollToPart(GaragePart* part) {
  if (!activePanel) return;
  const int index = activePanel->stockBar->indexOfPart(part);
  // A part from another column is not found and causes no scrolling.
  if (index < 0) return;
  const float cardHeight = catalogueCardSize().height;
  // Cards lie a card and a gap apart.
  const float d = index * (cardHeight + kStockCardGap) - cardHeight;
  ScrollViewParts* view = activePanel->scrollView;
  float y = view->minContainerOffset().y + d;
  // The minimum offset shows the top of the column, and adding d moves down it. With cards of 100
  // and gaps of 10, index 3 gives 230, which keeps about one card visible above the target; index
  // 0 gives -100 and stays at the top.
  if (d < 0) {
    y = view->minContainerOffset().y;
  } else {
    y = std::min(view->maxContainerOffset().y, y);
  }
  view->setContentOffsetInDuration(CCPoint(0, y - kScrollToPartLift), kScrollToPartSeconds);
}

// Does nothing without a pressed part, so it may be called repeatedly. Stopping a relative
// rotation midway leaves the card tilted, hence the reset to 0.
void GaragePartMenu::stopWobble() {
  if (!pressedPart) return;
  if (CCNode* card = pressedPart->getParent()) {
    card->stopActionByTag(kWobbleTag);
    card->setRotation(0);
  }
  pressedPart = nullptr;
}

void GaragePartMenu::endTouch() {
  stopWobble();
  isScrolling = false;
}

// Unlike endTouch, this leaves pressedPart and its wobble running.
void GaragePartMenu::stopScrolling() {
  if (activePanel && activePanel->scrollView) activePanel->scrollView->stopTouchTracking();
  isScrolling = false;
}

GaragePart* GaragePartMenu::beginTouch(CCTouch* touch) {
  isScrolling = false;
  // A wobble left from an earlier touch ends with it.
  stopWobble();
  if (!activePanel || !touch) return nullptr;
  GaragePart* part = activePanel->stockBar->partAtTouch(touch);
  touchStart = touch->getLocationInView();
  if (part && part->libPart && part->libPart->isOwned()) {
    pressedPart = part;
    if (part->libPart->getType() != PART_CHASSIS && part->getParent()) {
      // The turns of -5, 10 and -5 add up to 0, so each round of 0.16 seconds ends at the angle
      // where it began.
      auto* wobble = CCSequence::create(CCRotateBy::create(0.04f, -5), CCRotateBy::create(0.08f, 10),
                                        CCRotateBy::create(0.04f, -5), nullptr);
      CCAction* repeat = CCRepeat::create(wobble, 10000);
      repeat->setTag(kWobbleTag);
      part->getParent()->runAction(repeat);
    }
  }
  return part;
}

bool GaragePartMenu::moveTouch(CCTouch* touch, GaragePart* part) {
  // Once scrolling has begun, later moves return false here until the flag is cleared.
  if (isScrolling || !touch || !part || !part->libPart || !part->libPart->isOwned()) return false;
  const CCPoint now = touch->getLocationInView();
  const float dx = now.x - touchStart.x, dy = now.y - touchStart.y;
  // A move of 3 across and 8 down scrolls; 8 across and 3 down drags the part. Exactly 1 straight
  // down is not yet scrolling.
  if (std::fabs(dy) > std::fabs(dx) && std::fabs(dy) > 1) {
    isScrolling = true;
    stopWobble();
  } else {
    // The part is being dragged out: the list stays where it is.
    if (activePanel) activePanel->scrollView->stopTouchTracking();
    isScrolling = false;
  }
  return !isScrolling;
}

void GaragePartMenu::selectPart(GaragePart* part) {
  if (!part || !part->libPart || !activePanel) return;
  for (GarageStockCard* card : activePanel->stockBar->getCards())
    if (isSamePart(card->getPart(), part) && card->newIcon) card->newIcon->setVisible(false);
  GaragePartLibrary::getInstance()->markPartSeen(part->libPart->libid);
}

int GaragePartMenu::updateNavigation() {
  if (!activePanel) return -1;
  GarageStockBar* bar = activePanel->stockBar;
  const int n = static_cast<int>(bar->getCards().size());
  bool moved = false;
  if (takeNavKey(kInputUp)) {
    focusIndex -= 1;
    moved = true;
  }
  if (takeNavKey(kInputDown)) {
    focusIndex += 1;
    moved = true;
    // With five cards, pressing down on index 4 leaves the list. focusIndex stays at 5 until the
    // next call clamps it, and getFocusedPart returns null meanwhile.
    if (focusIndex >= n) {
      navigationActive = false;
      bar->setFocusIndex(-1);
      return 0;
    }
  }
  takeNavKey(kInputGas);  // right: nothing to the right of the list
  // An empty column is handled apart because std::clamp must not get an upper bound of -1.
  focusIndex = n > 0 ? std::clamp(focusIndex, 0, n - 1) : 0;
  bar->setFocusIndex(focusIndex);
  if (moved && focusIndex < n) scrollToPart(bar->getCards()[focusIndex]->getPart());
  if (takeNavKey(kInputBrake)) {
    navigationActive = false;
    bar->setFocusIndex(-1);
    return 2;
  }
  return -1;
}

// focusIndex is kept when the focus leaves. Switching on sets only the flag; the highlight appears
// with the next updateNavigation.
void GaragePartMenu::setNavigationActive(bool active) {
  navigationActive = active;
  if (!active && activePanel) activePanel->stockBar->setFocusIndex(-1);
}

GaragePart* GaragePartMenu::getFocusedPart() const {
  if (!activePanel) return nullptr;
  const auto& cards = activePanel->stockBar->getCards();
  if (focusIndex < 0 || focusIndex >= static_cast<int>(cards.size())) return nullptr;
  return cards[focusIndex]->getPart();
}
