// The workshop's two halves drawn together and saved for review, at both
// window sizes: a loaded car on the bench with its selected tyre's slot and
// arrows, beside the catalogue with locked, upgradable, new and top-level
// cards. The parts sit in their slots and every card's texts fit its card.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/DynamicFont.h"
#include "garage/GarageChassis.h"
#include "garage/GaragePartMenu.h"
#include "garage/GarageStockBar.h"
#include "garage/GarageStockCard.h"
#include "garage/PartSlot.h"
#include "garage/UIFullScreenDim.h"
#include "workbench_fixture.h"

using namespace cocos2d;

namespace {

// boundingBox() is in the parent's coordinates, so the corners are converted through the parent,
// not the node itself. The node must have a parent, and the result fits only if nothing above it
// is rotated.
CCRect worldBox(CCNode* node) {
  const CCRect box = node->boundingBox();
  CCNode* parent = node->getParent();
  const CCPoint low = parent->convertToWorldSpace(CCPoint(box.getMinX(), box.getMinY()));
  const CCPoint high = parent->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
  return CCRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Writes into the shared library record, so the change reaches everyone who uses that part. The
// libid must exist: the result of findPart is not checked.
void setState(int libid, int cards, int level, int newFlag) {
  LibPart* record = GaragePartLibrary::getInstance()->findPart(libid);
  record->cards = cards;
  record->level = level;
  record->newFlag = newFlag;
}

struct WindowSize {
  int width, height;
};

// The window size comes from the parameter while WorkbenchTest fixes it at 800x480, so the test
// does its own setup and cleanup.
class WorkbenchPicture : public ::testing::TestWithParam<WindowSize> {};

TEST_P(WorkbenchPicture, CarAndCatalogueDrawnForReview) {
  const WindowSize size = GetParam();
  garage_test::clearGarageFiles();
  PixelHarness harness(size.width, size.height);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  CCPoolManager::sharedPoolManager()->push();
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  setState(10, 1, 0, 2);
  setState(11, 0, 0, 0);                                                // locked
  setState(12, 0, 0, 0);                                                // locked
  setState(13, 40, 0, 1);                                               // upgradable and new
  // The level is worked out from tyre 14's own rarity, so the card stays at the top if that rarity
  // changes.
  setState(14, 3, topLevelOfRarity(library->findTire(14)->rarity), 2);  // at the top
  setState(15, 1, 2, 1);                                                // level 3, new
  // Both tyres are number 13, so the tyre selected below is also the one whose card is upgradable
  // and new.
  garage_test::putCarFile("GARAGE_CAR_1", R"({"chassis":{"lib":3,"type":0},"parts":[)"
                                          R"({"lib":13,"type":1,"px":-0.85,"py":-0.3,"slot":0},)"
                                          R"({"lib":13,"type":1,"px":0.9,"py":-0.3,"slot":1},)"
                                          R"({"lib":25,"type":2,"px":0.8,"py":0.08,"slot":0}]})"
                                          "\n");
  garage_test::RecordingPartDelegate delegate;

  harness.scene()->addChild(UIFullScreenDim::create(ccColor4F{0.38f, 0.41f, 0.44f, 1.0f}));
  GarageCar* car = GarageCar::create("GARAGE_CAR_1", &delegate, false);
  ASSERT_NE(car, nullptr);
  GaragePartMenu* catalogue = GaragePartMenu::create(&delegate);
  ASSERT_NE(catalogue, nullptr);
  const CCSize panel = catalogue->getSize();
  // Shrinks the panel to leave 10 above and below but never enlarges it: in a window 480 high, a
  // panel 920 high gets 460 / 920 = 0.5.
  const float panelScale = std::min(1.0f, (size.height - 20.0f) / panel.height);
  catalogue->setScale(panelScale);
  catalogue->setPosition(CCPoint(size.width - panel.width * panelScale / 2 - 10, size.height / 2.0f));
  harness.scene()->addChild(catalogue);
  // The 30 is three gaps of 10: left of the bench, between bench and panel, and right of the
  // panel. With a window 800 wide and a scaled panel of 400, the bench is 370 wide and runs from
  // 10 to 380, the panel from 390 to 790.
  const float benchWidth = size.width - panel.width * panelScale - 30;
  car->setAnchorPoint(CCPoint(0.5f, 0.5f));
  // The smaller ratio wins, so the whole car fits the bench in both directions without being
  // stretched.
  car->setScale(std::min(benchWidth / car->getContentSize().width, size.height / car->getContentSize().height));
  car->setPosition(CCPoint(10 + benchWidth / 2, size.height / 2.0f));
  harness.scene()->addChild(car);

  GaragePart* rear = car->getTireAtSlot(0);
  ASSERT_NE(rear, nullptr);
  car->selectPart(rear);
  car->showMoveArrows(true);
  GarageStockBar* bar = catalogue->getTirePanel().stockBar;
  bar->highlightCard(rear);
  bar->setFocusIndex(bar->indexOfPart(rear) + 1);
  // Half a second of game time, so that movement started by the selection and the focus change can
  // run before the picture is taken.
  for (int i = 0; i < 30; ++i) harness.updateFrame(1.0 / 60);
  harness.drawFrame();

  // The pictures go under the directory the test is started from; the test checks that they were
  // saved, not how they look.
  const std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);
  const std::string name = "workbench_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
  EXPECT_TRUE(harness.saveFrame((folder / name).string()));

  // Every mounted part's centre lies in its slot's box.
  for (GaragePart* part : car->getMountedParts()) {
    // A part's position is in the car's space but its slot's box is in the chassis's, so the point
    // goes through world space to get from one to the other.
    const CCPoint centre = car->getChassis()->convertToNodeSpace(car->convertToWorldSpace(part->getPosition()));
    EXPECT_TRUE(part->getSlot()->holds(centre)) << part->libPart->libid;
  }
  // The selected slot's outline is drawn in black round its box (under the
  // tyre, which covers it: the tyre is taken away to look).
  rear->setVisible(false);
  // Drawn again so that the pixels read below come from a frame without the tyre.
  harness.drawFrame();
  EXPECT_TRUE(harness.saveFrame((folder / ("slot_" + name)).string()));
  const CCRect slot = PartSlot::getRect(rear->getSlot());
  // The middle of each of the four sides is tested, in the chassis's space, and then turned into
  // window pixels.
  for (const CCPoint& onEdge : {CCPoint(slot.getMinX(), slot.getMidY()), CCPoint(slot.getMaxX(), slot.getMidY()),
                                CCPoint(slot.getMidX(), slot.getMinY()), CCPoint(slot.getMidX(), slot.getMaxY())}) {
    const CCPoint at = car->getChassis()->convertToWorldSpace(onEdge);
    const ccColor4B outline = harness.pixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
    // The channels add up as ints, so they can't wrap; a sum below 180 means an average under 60
    // of 255, dark enough to count as black. The middle of the box must lie above the same limit.
    EXPECT_LT(outline.r + outline.g + outline.b, 3 * 60) << "at " << at.x << "," << at.y;
  }
  const CCPoint middle = car->getChassis()->convertToWorldSpace(CCPoint(slot.getMidX(), slot.getMidY()));
  const ccColor4B box = harness.pixelAt(static_cast<int>(middle.x), static_cast<int>(middle.y));
  EXPECT_GT(box.r + box.g + box.b, 3 * 60);  // the translucent white box over the car
  rear->setVisible(true);
  // The texts stay on their cards.
  for (GarageStockCard* card : bar->getCards()) {
    const CCRect cardBox = worldBox(card);
    for (DynamicFont* label : {card->titleLabel, card->levelLabel}) {
      const CCRect text = worldBox(label);
      // The margin of 80 is in the panel's own units, so it is scaled like the panel: at scale 0.5
      // a text must start at least 40 pixels from the card's left edge. On the right it may reach
      // the edge itself.
      EXPECT_GE(text.getMinX(), cardBox.getMinX() + 80 * panelScale) << card->getPart()->libPart->title;
      EXPECT_LE(text.getMaxX(), cardBox.getMaxX()) << card->getPart()->libPart->title;
    }
  }
  // The delegate is declared after the harness and so is destroyed before it; emptying the scene
  // here makes the car and catalogue leave it while their delegate still exists.
  harness.scene()->removeAllChildrenWithCleanup(true);
  CCPoolManager::sharedPoolManager()->pop();
}

INSTANTIATE_TEST_SUITE_P(Garage, WorkbenchPicture, ::testing::Values(WindowSize{1280, 720}, WindowSize{800, 480}),
                         [](const auto& info) {
                           // Gives names such as 800x480, which hold only letters and digits as
                           // GoogleTest requires.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
