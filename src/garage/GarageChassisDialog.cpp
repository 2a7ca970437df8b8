/*
 * Lists the library's chassis as a scrolling grid of items and opens a details panel for the one
 * picked. A tap on an item or the confirm key leads to onChassisItemSelected, which disables the
 * list and wires the panel's two callbacks back to this dialog. Closing the panel enables the list
 * again, while selecting passes the panel on to selectTarget. The dialog does not remove itself:
 * closing is only reported to the delegate. The details pointer decides who gets the keys, so it
 * must be cleared whenever the panel goes.
 */
#include "garage/GarageChassisDialog.h"

#include <algorithm>

#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/QZSprite.h"
#include "foundation/ScrollViewEx.h"
#include "foundation/StartupTables.h"
#include "garage/ChassisDialogLayout.h"
#include "garage/GarageChassisDetails.h"
#include "garage/GaragePartLibrary.h"

using namespace cocos2d;

namespace {
// Room under each item for its name and rarity, and what the last row's
// labels leave out of the list's height.
constexpr float kRowGap = 70;
constexpr float kLastRowTrim = 65;

}  // namespace

GarageChassisDialog* GarageChassisDialog::create() {
  auto* dialog = new GarageChassisDialog();
  if (!dialog->init()) {
    delete dialog;
    return nullptr;
  }
  dialog->autorelease();
  return dialog;
}

GarageChassisDialog::~GarageChassisDialog() {
  // Gives back the reference buildList took on each item.
  for (GarageChassisItem* item : items) item->release();
}

bool GarageChassisDialog::init() {
  if (!CCNode::init()) return false;
  background = addChassisDialogFrame(this);
  if (!background) return false;
  addChassisDialogTitle(background, Localization::translate("CHOOSE CHASSIS"));
  closeButton = makeChassisDialogCloseButton(background, this, menu_selector(GarageChassisDialog::onClose));
  closeMenu = CCMenu::create();
  closeMenu->setPosition(CCPoint(0, 0));
  closeMenu->addChild(closeButton);
  background->addChild(closeMenu);
  buildList();
  setScale(0.9f);
  runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, 1.0f)));
  return true;
}

void GarageChassisDialog::rowAndColumn(int index, int count, int& row, int& column) {
  // The remainder fills row 0, or three items do when nothing is left over. With 7 items first is
  // 1: index 0 sits alone, index 1 starts row 1 and index 6 ends row 2. With 6 items first is 3.
  const int first = count % kColumns == 0 ? kColumns : count % kColumns;
  if (index < first) {
    row = 0;
    column = index;
  } else {
    row = 1 + (index - first) / kColumns;
    column = (index - first) % kColumns;
  }
}

void GarageChassisDialog::buildList() {
  const std::vector<LibChassis*> list = GaragePartLibrary::getInstance()->getChassisList();
  const int n = static_cast<int>(list.size());
  // An empty library leaves scrollView and listMenu null, which is why setListEnabled tests them.
  if (n == 0) return;
  const float s = chassisDialogScale();
  const CCSize box = background->getContentSize();
  const CCSize view(box.width, box.height - 120 * s);
  scrollView = ScrollViewEx::create(view, false);
  if (!scrollView) return;
  scrollView->setAnchorPoint(CCPoint(0.5f, 0.5f));
  scrollView->setPosition(CCPoint(box.width / 2, 271 * s));
  scrollView->setClippingToBounds(true);
  scrollView->setDirection(extension::kCCScrollViewDirectionVertical);
  scrollView->scrollbarVisible = false;
  background->addChild(scrollView);

  listMenu = CCMenu::create();
  listMenu->setPosition(CCPoint(0, 0));
  scrollView->tapTarget = listMenu;

  float rowHeight = 0, k = 1;
  for (int i = 0; i < n; ++i) {
    LibChassis* chassis = list[static_cast<std::size_t>(i)];
    GarageChassisItem* item =
        GarageChassisItem::create(chassis, chassis->sprite.c_str(), chassis->getTitleText().c_str(),
                                  chassis->getDescriptionText().c_str(), chassis->getRarityText().c_str());
    // Row and column come from i, so a skipped item leaves its cell empty, while focusIndex counts
    // only the items kept.
    if (!item) continue;
    item->itemDelegate = this;
    item->setLocked(chassis->cards == 0 && chassis->level == 0);
    const CCSize size = item->getContentSize();
    if (size.width <= 0) continue;
    rowHeight = size.height + kRowGap;
    // Three items share the frame's width. A frame 900 wide with items 200 wide gives k = 1.5 and
    // columns centred on 150, 450 and 750.
    k = box.width / (kColumns * size.width);
    int row = 0, column = 0;
    rowAndColumn(i, n, row, column);
    item->setScale(k);
    // The container's origin is the view's bottom left: the middle column
    // sits on the view's centre, and the rows stand inside the content.
    item->setPosition(CCPoint(box.width / 2 + (column - 1) * size.width * k,
                              (row + 0.5f) * rowHeight * k - kLastRowTrim / 2 * k));
    listMenu->addChild(item);
    // The extra reference keeps the pointers in items valid for updateNavigation until the
    // destructor, apart from what the menu holds.
    item->retain();
    items.push_back(item);
  }
  const int rows = n / kColumns + (n % kColumns != 0 ? 1 : 0);
  // Row 0 is the lowest on screen, as y grows upwards. Before scaling, its centre is (h + 70) / 2
  // - 32.5 = h / 2 + 2.5 for an item h high, so 2.5 units stay free below it, and the same above
  // the top row.
  const float contentHeight = rows * rowHeight * k - kLastRowTrim * k;
  listMenu->setContentSize(CCSize(box.width, contentHeight));
  scrollView->setContainer(listMenu);
  // Offset 0 would show the bottom of the content. A view 400 high over content 1000 high starts
  // at -600, which lines up their top edges.
  scrollView->setContentOffset(CCPoint(0, view.height - contentHeight), false);
}

void GarageChassisDialog::setListEnabled(bool enabled) {
  if (scrollView) scrollView->setTouchEnabled(enabled);
  if (listMenu) listMenu->setEnabled(enabled);
  if (closeMenu) closeMenu->setEnabled(enabled);
}

void GarageChassisDialog::onChassisItemSelected(int chassisId) {
  LibChassis* chassis = GaragePartLibrary::getInstance()->findChassis(chassisId);
  // Only one panel may be open; a second choice is ignored until details is cleared.
  if (!chassis || details) return;
  GarageChassisDetails* panel = GarageChassisDetails::create(
      chassisId, chassis->sprite.c_str(), chassis->getTitleText().c_str(), chassis->getDescriptionText().c_str());
  if (!panel) return;
  details = panel;
  panel->closeTarget = this;
  panel->closeHandler = menu_selector(GarageChassisDialog::onDetailsClosed);
  panel->selectTarget = this;
  panel->selectHandler = menu_selector(GarageChassisDialog::onDetailsSelected);
  // The panel's frame ends up 0.9 of this frame's width. With frames of equal width k is 0.9, and
  // the panel springs from 0.81 to 0.9.
  const float k = 0.9f * background->getContentSize().width / panel->background->getContentSize().width;
  panel->setScale(0.9f * k);
  panel->runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, k)));
  panel->setPosition(CCPoint(0, 0));
  // Keeps touches from the items and the close button under the panel; onDetailsClosed undoes it.
  setListEnabled(false);
  addChild(panel);
}

void GarageChassisDialog::onDetailsClosed(CCObject*) {
  details = nullptr;
  setListEnabled(true);
}

void GarageChassisDialog::onDetailsSelected(CCObject* sender) {
  // Cleared before the callback, which comes last because the opener may remove this dialog in it.
  // The list stays disabled on this path.
  details = nullptr;
  if (selectTarget && selectHandler) (selectTarget->*selectHandler)(sender);
}

void GarageChassisDialog::onClose(CCObject*) {
  if (delegate) delegate->onChassisDialogClosed();
}

void GarageChassisDialog::updateNavigation() {
  if (details) {
    details->updateNavigation();
    // The panel may just have run a callback that cleared details or removed the dialog, so no
    // member is touched after it.
    return;
  }
  const bool down = takeNavKey(kInputDown);
  const bool up = takeNavKey(kInputUp);
  const bool left = takeNavKey(kInputBrake);
  const bool right = takeNavKey(kInputGas);
  const bool confirm = takeNavKey(kInputSelect);
  const bool back = takeNavKey(kInputBack);
  if (up) {
    --focusIndex;
  } else if (down) {
    ++focusIndex;
  } else if (left) {
    // Left from the close button returns to the item last focused. Inside the list it goes back
    // three, and the clamp below turns 1 - 3 = -2 into 0.
    if (focusArea == kFocusClose)
      focusArea = kFocusList;
    else
      focusIndex -= kColumns;
  } else if (right) {
    if (focusIndex > 1 && focusArea == kFocusList)
      focusArea = kFocusClose;
    else
      focusIndex += 2;
  }
  // Every item is reachable, however long the list.
  const int last = std::max(0, static_cast<int>(items.size()) - 1);
  // With no items last is 0 and focusIndex stays 0, so each use of it as an index needs its own
  // test for an empty list.
  focusIndex = std::clamp(focusIndex, 0, last);

  for (GarageChassisItem* item : items)
    if (item->focusSprite) item->focusSprite->setVisible(false);
  if (focusArea == kFocusList && !items.empty() && items[static_cast<std::size_t>(focusIndex)]->focusSprite)
    items[static_cast<std::size_t>(focusIndex)]->focusSprite->setVisible(true);
  if (closeButton) closeButton->setFocusVisible(focusArea == kFocusClose);

  if (confirm) {
    if (focusArea == kFocusClose) {
      if (delegate) delegate->onChassisDialogClosed();
    } else if (!items.empty()) {
      // This path does not go through the menu, so the item's disabled state would not stop it and
      // locked is tested here.
      GarageChassisItem* item = items[static_cast<std::size_t>(focusIndex)];
      // The keyboard path leaves the new-part mark in place.
      if (!item->locked) onChassisItemSelected(item->chassis->libid);
    }
    return;
  }
  if (back && delegate) delegate->onChassisDialogClosed();
}
